#pragma once

#include "domain/global_gallery/compact_optional.h"
#include "domain/global_gallery/media_file_type.h"
#include "domain/global_gallery/media_hash.h"
#include "domain/global_gallery/media_url.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One media file held by the server, as every layer above the wire works with it. Entities are shared
// immutable values (the gallery tree holds up to a million of them): identity is the object, so code
// that looks for a file compares ids. What is the same for many records is held once: the URLs made
// from the id share their pattern (MediaUrl), the file types are shared texts, a fingerprint is held as
// its bytes (MediaHash), and the optional values take a word each (absent ones hold nothing else).
struct MediaFileEntity {
    qint64 id = 0;
    OptionalNumber albumId;
    MediaHash fileHash;
    MediaFileType fileType;
    qint64 width = 0;
    qint64 height = 0;
    qint64 durationSec = 0;
    std::optional<QDateTime> shotAt; // absent: undated
    MediaUrl thumbUrl;
    MediaUrl fileUrl;
    OptionalMediaUrl hlsUrl;
    OptionalMediaUrl clipUrl;
    OptionalMediaUrl photoUrl;
    bool isFavorite = false;
    bool isHidden = false;
    bool canEdit = false;
    bool canEditLocation = false;
    bool hasEdits = false;
    bool isArchived = false; // beside the other flags: one word for all six
    qint64 editCount = 0;
    OptionalNumber stackId;
    qint64 stackCount = 1;
    OptionalText publicId;
    OptionalNumber livePairId;
    OptionalText description;

    bool isVideo() const { return fileType == QLatin1String("video"); }
    // The one shared text of a file type ("image", "video"), so that records hold no copy of it.
    static QString sharedFileType(const QString& type);
    // Minutes, ":" and two-digit seconds; minutes are never padded nor split into hours (3725 → 62:05).
    QString formattedDuration() const;
    // The photo rendition sized for a screen of the given logical size, or nothing without a photo URL.
    std::optional<QString> photoUrlForScreen(double devicePixelRatio, double logicalWidth,
                                             double logicalHeight) const;

    struct Changes {
        std::optional<QString> thumbUrl;
        std::optional<QString> fileUrl;
        std::optional<QString> photoUrl;
        std::optional<bool> isFavorite;
        std::optional<bool> isHidden;
    };
    // A new record with the given values replaced; everything else is copied.
    std::shared_ptr<const MediaFileEntity> copyWith(const Changes& changes) const;
};

// With its shared pointer's count a record takes 224 bytes of heap; a field added here costs a
// million-media library that many bytes again.
static_assert(sizeof(MediaFileEntity) <= 192, "a media record grew");

using MediaFilePtr = std::shared_ptr<const MediaFileEntity>;
using MediaFileList = QList<MediaFilePtr>;

// The dpr text of a sized photo URL: shortest exact decimal, always with a point (2.0, 2.625).
QString formatPixelRatio(double ratio);
