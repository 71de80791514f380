#pragma once

#include "data/global_gallery/media_file_model.h"
#include "data/media/location_models.h"
#include "domain/albums/album_entities.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

// Wire records of the "/albums" endpoints and the one reader of album objects that every answer
// holding albums uses (the family album endpoints and the media copy and move answers too).
// fromJson throws DecodeError when a required key is missing or any key holds another JSON kind, so
// the whole answer fails; a null counts as missing; numbers are truncated toward zero.

struct Album {
    qint64 id = 0;
    QString name;
    bool isDefault = false;
    std::optional<qint64> familyId;
    QStringList coverThumbUrls;
    qint64 itemCount = 0;
    qint64 sizeBytes = 0;
    qint64 updatedAt = 0; // seconds since the epoch
    qint64 createdAt = 0;

    static Album fromJson(const QJsonObject& json);
    // Reads an element of a list; a non-object fails.
    static Album fromJsonValue(const QJsonValue& value);
    QJsonObject toJson() const;
    AlbumEntity toEntity() const;
};

struct AlbumListResponse {
    QList<Album> albums;
    qint64 totalItems = 0;
    qint64 totalSizeBytes = 0;
    static AlbumListResponse fromJson(const QJsonObject& json);
    QList<AlbumEntity> toEntities() const;
};

struct AlbumMediaResponse {
    QList<MediaFile> files;
    qint64 page = 1;
    qint64 perPage = 0;
    bool hasMore = false;
    qint64 itemCount = 0;
    std::optional<QString> dateFrom;
    std::optional<QString> dateTo;
    static AlbumMediaResponse fromJson(const QJsonObject& json);
    AlbumMediaEntity toEntity() const;
};

struct CreateAlbumRequest {
    QString name;
    QJsonObject toJson() const { return {{QStringLiteral("name"), name}}; }
};

struct UpdateAlbumRequest {
    QString name;
    QJsonObject toJson() const { return {{QStringLiteral("name"), name}}; }
};

struct DeleteAlbumMediaRequest {
    QList<qint64> mediaIds;
    bool expandStacks = false;
    QJsonObject toJson() const;
};

struct AlbumTransferRequest {
    std::optional<qint64> familyId; // absent: the personal space (empty body)
    QJsonObject toJson() const;
};

struct DeleteAlbumMediaResponse {
    qint64 albumId = 0;
    qint64 files = 0;
    QStringList applied;
    std::optional<Album> album;
    static DeleteAlbumMediaResponse fromJson(const QJsonObject& json);
};

struct AlbumLocationResponse {
    qint64 updated = 0;
    std::optional<MediaLocationResponse> location;
    static AlbumLocationResponse fromJson(const QJsonObject& json);
};

struct AlbumCopyPlanResponse {
    bool exists = false;
    qint64 newFiles = 0;
    qint64 alreadyPresent = 0;
    qint64 sourceTotal = 0;
    bool fitsQuota = true;
    static AlbumCopyPlanResponse fromJson(const QJsonObject& json);
};

struct AlbumTransferItemResult {
    qint64 mediaId = 0;
    QString status = QStringLiteral("error");
    std::optional<QString> reason;
    static AlbumTransferItemResult fromJson(const QJsonObject& json);
};

struct AlbumTransferResponse {
    std::optional<Album> album;
    std::optional<qint64> sourceAlbumId;
    bool sourceAlbumDeleted = false;
    QList<AlbumTransferItemResult> results;
    qint64 moved = 0;
    qint64 copied = 0;
    static AlbumTransferResponse fromJson(const QJsonObject& json);
};
