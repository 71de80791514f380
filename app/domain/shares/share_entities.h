#pragma once

#include "domain/albums/album_entities.h"
#include "domain/global_gallery/media_file_entity.h"
#include "domain/timeline/memory_entities.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What a public link points at, in this order; on the wire "album", "file" and "memory".
enum class ShareTargetType { album, file, memory };
QString shareTargetTypeText(ShareTargetType type);
// "file" and "memory" are their kinds; every other text is an album.
ShareTargetType shareTargetTypeFromText(const QString& text);

// One public link of a space.
struct ShareEntity {
    Q_GADGET
    QML_VALUE_TYPE(shareEntity)
    Q_PROPERTY(double id READ idNumber CONSTANT)
    Q_PROPERTY(QString publicId MEMBER publicId CONSTANT)
    Q_PROPERTY(QString kind READ kindText CONSTANT)
    Q_PROPERTY(bool hasPassword MEMBER hasPassword CONSTANT)
    Q_PROPERTY(bool hasExpiry READ hasExpiry CONSTANT)
    Q_PROPERTY(QString expiryDate READ expiryDate CONSTANT)
    Q_PROPERTY(bool allowDownload MEMBER allowDownload CONSTANT)
    Q_PROPERTY(int viewCount READ viewCountNumber CONSTANT)
    Q_PROPERTY(QString shareUrl MEMBER shareUrl CONSTANT)
    Q_PROPERTY(QString title READ titleText CONSTANT)
    Q_PROPERTY(QString coverThumbUrl READ coverText CONSTANT)
public:
    qint64 id = 0;
    QString publicId;
    ShareTargetType kind = ShareTargetType::album;
    bool hasPassword = false;
    std::optional<QDateTime> expiresAt; // local time; absent: never expires
    bool allowDownload = true;
    qint64 viewCount = 0;
    QString shareUrl; // the link the user copies and sends
    std::optional<QString> title;
    std::optional<QString> coverThumbUrl;

    double idNumber() const { return double(id); }
    QString kindText() const { return shareTargetTypeText(kind); }
    bool hasExpiry() const { return expiresAt.has_value(); }
    // The expiry's local day as "dd.MM.yy"; empty without one.
    QString expiryDate() const;
    int viewCountNumber() const { return int(viewCount); }
    QString titleText() const { return title.value_or(QString()); }
    QString coverText() const { return coverThumbUrl.value_or(QString()); }
    bool operator==(const ShareEntity&) const = default;
};

// What a caller asks the server to create.
struct CreateShareParams {
    ShareTargetType kind = ShareTargetType::album;
    qint64 targetId = 0; // album, media file or memory id
    QString password;    // exactly as typed; empty: none
    std::optional<QDateTime> expiresAt;
    bool allowDownload = true;
    std::optional<qint64> familyId;
};

// What a new link is to point at, built before the create-link sheet opens. Only a file carries a
// family id (the space it is shared from); albums and memories are shared without one.
struct ShareTarget {
    Q_GADGET
    QML_VALUE_TYPE(shareTarget)
    Q_PROPERTY(QString kind READ kindText CONSTANT)
    Q_PROPERTY(double targetId READ targetIdNumber CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString coverThumbUrl READ coverText CONSTANT)
    Q_PROPERTY(bool hasItemCount READ hasItemCount CONSTANT)
    Q_PROPERTY(int itemCount READ itemCountNumber CONSTANT)
public:
    ShareTargetType kind = ShareTargetType::album;
    qint64 targetId = 0;
    QString title;
    std::optional<QString> coverThumbUrl;
    std::optional<qint64> itemCount;
    std::optional<qint64> familyId;

    static ShareTarget album(const AlbumEntity& album);
    static ShareTarget file(const MediaFileEntity& file, const QString& title, std::optional<qint64> familyId);
    static ShareTarget memory(const MemoryEntity& memory, const QString& title);

    QString kindText() const { return shareTargetTypeText(kind); }
    double targetIdNumber() const { return double(targetId); }
    QString coverText() const { return coverThumbUrl.value_or(QString()); }
    bool hasItemCount() const { return itemCount.has_value(); }
    int itemCountNumber() const { return int(itemCount.value_or(0)); }
    bool operator==(const ShareTarget&) const = default;
};
