#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct MediaDimensions {
    qint64 width = 0;
    qint64 height = 0;
    bool operator==(const MediaDimensions&) const = default;
};

// Capture time, pixel size and duration of one file, read from its header bytes only.
// Stateless and thread-safe; every operation opens and closes the file itself and never throws.
class MediaMetadataReader {
public:
    static std::optional<QDateTime> imageCaptureDate(const QString& path);
    static std::optional<MediaDimensions> imageDimensions(const QString& path);
    static std::optional<QDateTime> videoCreationDate(const QString& path);
    static qint64 videoDurationSeconds(const QString& path);
};
