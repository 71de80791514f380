#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// Where a face lies in the image its thumbnail address names: left, top, width and height as
// fractions (0 to 1) of that image's width and height.
struct FaceBboxEntity {
    Q_GADGET
    QML_VALUE_TYPE(faceBbox)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double w MEMBER w CONSTANT)
    Q_PROPERTY(double h MEMBER h CONSTANT)
public:
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    bool operator==(const FaceBboxEntity&) const = default;
};

// One person found by face recognition. Shared and never changed: two values are equal only when
// they are the same person object, so a list read again never equals the one it replaces.
class PersonEntity {
    Q_GADGET
    QML_VALUE_TYPE(personEntity)
    Q_PROPERTY(double id READ idValue CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int facesCount READ facesCountValue CONSTANT)
    Q_PROPERTY(QString thumbUrl READ thumbUrlText CONSTANT)
    Q_PROPERTY(bool hasThumbBbox READ hasThumbBbox CONSTANT)
    // Null without a box, so a face crop shows the whole image.
    Q_PROPERTY(QVariant thumbBbox READ thumbBboxValue CONSTANT)
public:
    PersonEntity();
    PersonEntity(qint64 id, QString name, qint64 facesCount, std::optional<QString> thumbUrl,
                 std::optional<FaceBboxEntity> thumbBbox);

    qint64 id() const { return m_data->id; }
    const QString& name() const { return m_data->name; }
    qint64 facesCount() const { return m_data->facesCount; }
    const std::optional<QString>& thumbUrl() const { return m_data->thumbUrl; }
    const std::optional<FaceBboxEntity>& thumbBbox() const { return m_data->thumbBbox; }

    double idValue() const { return double(m_data->id); }
    int facesCountValue() const { return int(m_data->facesCount); }
    QString thumbUrlText() const { return m_data->thumbUrl.value_or(QString()); }
    bool hasThumbBbox() const { return m_data->thumbBbox.has_value(); }
    QVariant thumbBboxValue() const;

    bool operator==(const PersonEntity& other) const { return m_data == other.m_data; }

private:
    struct Data {
        qint64 id = 0;
        QString name;
        qint64 facesCount = 0;
        std::optional<QString> thumbUrl;
        std::optional<FaceBboxEntity> thumbBbox;
    };
    std::shared_ptr<const Data> m_data;
};

// One face of a person: the image that holds it and where it lies there.
struct FaceEntity {
    Q_GADGET
    QML_VALUE_TYPE(faceEntity)
    Q_PROPERTY(double faceId READ faceIdValue CONSTANT)
    Q_PROPERTY(QString thumbUrl READ thumbUrlText CONSTANT)
    Q_PROPERTY(QVariant bbox READ bboxValue CONSTANT)
public:
    qint64 faceId = 0;
    std::optional<QString> thumbUrl;
    std::optional<FaceBboxEntity> bbox;

    double faceIdValue() const { return double(faceId); }
    QString thumbUrlText() const { return thumbUrl.value_or(QString()); }
    QVariant bboxValue() const;
    bool operator==(const FaceEntity&) const = default;
};

// One page of a person's faces. More pages exist while page × page size < total, and only after a
// page that brought faces: an answer without a page size reads 0 and would otherwise promise more
// pages for ever.
struct FacesPageEntity {
    qint64 total = 0;
    qint64 page = 1;
    qint64 perPage = 0;
    QList<FaceEntity> items; // in answer order

    bool hasMore() const { return !items.isEmpty() && page * perPage < total; }
    bool operator==(const FacesPageEntity&) const = default;
};

Q_DECLARE_METATYPE(FaceBboxEntity)
Q_DECLARE_METATYPE(PersonEntity)
Q_DECLARE_METATYPE(FaceEntity)
