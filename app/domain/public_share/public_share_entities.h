#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One medium of a public link, as a visitor sees it. Both URLs already carry the link's password.
struct PublicShareItemEntity {
    qint64 id = 0;
    QString fileType = QStringLiteral("image");
    qint64 width = 0;
    qint64 height = 0;
    qint64 durationSec = 0;
    std::optional<QDateTime> shotAt;
    QString thumbUrl; // empty when the server sent none
    std::optional<QString> originalUrl;

    bool isVideo() const { return fileType == QLatin1String("video"); }
    // The shared media record of the grid tiles and the viewer: the original is the file, else the
    // thumbnail; nothing of it can be edited, liked or moved.
    MediaFilePtr toMediaFileEntity() const;
    bool operator==(const PublicShareItemEntity&) const = default;
};

// What a public link shows, in server order.
struct PublicShareEntity {
    bool allowDownload = false;
    QList<PublicShareItemEntity> items;

    int photoCount() const;
    int videoCount() const;
    bool operator==(const PublicShareEntity&) const = default;
};

struct GetPublicShareParams {
    QString publicId;
    std::optional<QString> password;
};
