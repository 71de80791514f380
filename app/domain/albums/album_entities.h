#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One album of the personal space or of a family.
struct AlbumEntity {
    Q_GADGET
    QML_VALUE_TYPE(albumEntity)
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool isDefault MEMBER isDefault CONSTANT)
    Q_PROPERTY(bool hasFamilyId READ hasFamilyId CONSTANT)
    Q_PROPERTY(qint64 familyIdOrZero READ familyIdOrZero CONSTANT)
    Q_PROPERTY(QStringList coverThumbUrls MEMBER coverThumbUrls CONSTANT)
    Q_PROPERTY(qint64 itemCount MEMBER itemCount CONSTANT)
    Q_PROPERTY(qint64 sizeBytes MEMBER sizeBytes CONSTANT)
public:
    qint64 id = 0;
    QString name;
    bool isDefault = false;         // each space has one default album
    std::optional<qint64> familyId; // absent for a personal album
    QStringList coverThumbUrls;     // in server order; the cover shows the first four
    qint64 itemCount = 0;
    qint64 sizeBytes = 0;

    bool hasFamilyId() const { return familyId.has_value(); }
    qint64 familyIdOrZero() const { return familyId.value_or(0); }
    bool operator==(const AlbumEntity&) const = default;
};

// One page of an album's media.
struct AlbumMediaEntity {
    QList<MediaFilePtr> files;
    qint64 page = 1;
    bool hasMore = false;
    std::optional<QDateTime> dateFrom;
    std::optional<QDateTime> dateTo;
};

struct AlbumCopyPlanEntity {
    bool exists = false; // an album of that name already lies in the target space
    qint64 newFiles = 0;
    bool fitsQuota = true;
    bool operator==(const AlbumCopyPlanEntity&) const = default;
};

struct AlbumTransferResultEntity {
    qint64 transferred = 0; // files moved plus files copied
    bool operator==(const AlbumTransferResultEntity&) const = default;
};

struct AlbumMediaDeleteResultEntity {
    qint64 files = 0; // files removed from the album
    std::optional<AlbumEntity> album;
    bool operator==(const AlbumMediaDeleteResultEntity&) const = default;
};
