#pragma once

#include "domain/people/people_entities.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// The wire records of the people client. Readers are strict: a missing or non-numeric "id",
// "face_id" or "media_file_id", or any value of the wrong JSON kind, throws DecodeError, so the
// whole answer fails. Missing optional values take their defaults.

struct FaceBbox {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    static FaceBbox fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    FaceBboxEntity toEntity() const { return {x, y, w, h}; }
};

struct Person {
    qint64 id = 0;
    QString name; // what every screen shows
    std::optional<QString> nameRu;
    std::optional<QString> nameEn;
    bool isHidden = false;
    qint64 facesCount = 0;
    std::optional<QString> thumbUrl;
    std::optional<FaceBbox> thumbBbox;
    static Person fromJson(const QJsonObject& json);
    // The people answer: an array of Person objects.
    static QList<Person> listFromJson(const QJsonArray& json);
    QJsonObject toJson() const;
    PersonEntity toEntity() const;
};

struct Face {
    qint64 faceId = 0;
    qint64 mediaFileId = 0;
    std::optional<QString> thumbUrl;
    std::optional<FaceBbox> bbox;
    double confidence = 0;
    static Face fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    FaceEntity toEntity() const;
};

struct PeopleFacesResponse {
    qint64 total = 0;
    qint64 page = 1;
    qint64 perPage = 0;
    QList<Face> items;
    static PeopleFacesResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    FacesPageEntity toEntity() const;
};

// The answer of a rename, hide, cover or merge. "success" is read and never consulted.
struct PersonActionResponse {
    bool success = false;
    std::optional<Person> person;
    static PersonActionResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // The answer's person; an answer without one throws DecodeError.
    PersonEntity personEntity() const;
};

// Each key only when its value is given: a rename sends "name_ru" alone (an empty text too), a hide
// or unhide "is_hidden" alone.
struct PersonUpdateRequest {
    std::optional<QString> nameRu;
    std::optional<bool> isHidden;
    QJsonObject toJson() const;
};

struct SetCoverRequest {
    qint64 faceId = 0;
    QJsonObject toJson() const { return {{QStringLiteral("face_id"), faceId}}; }
};

struct MergeRequest {
    qint64 sourceId = 0;
    qint64 targetId = 0;
    QJsonObject toJson() const {
        return {{QStringLiteral("source_id"), sourceId}, {QStringLiteral("target_id"), targetId}};
    }
};
