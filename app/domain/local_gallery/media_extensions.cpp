/*
 * Recognises photos and videos by the extension in their path alone; the file's content is not
 * looked at.
 */
#include "domain/local_gallery/media_extensions.h"

namespace MediaExtensions {

const QSet<QString>& images() {
    static const QSet<QString> set{"jpg", "jpeg", "png", "gif", "webp", "bmp", "heic", "heif", "tiff", "tif"};
    return set;
}

const QSet<QString>& videos() {
    static const QSet<QString> set{"mp4", "mov", "avi", "mkv",  "webm", "m4v",
                                   "wmv", "flv", "3gp", "mpeg", "mpg"};
    return set;
}

std::optional<QString> normalized(const QString& path) {
    // Either separator ends the folder part. With neither, -1 + 1 is 0 and the whole path is the
    // base name.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QStringView base = QStringView(path).mid(slash + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // Covers no dot (-1) and a leading dot (0): ".jpg" yields nothing, "trip.old.JPG" yields
    // "jpg".
    if (dot <= 0)
        return std::nullopt;
    const QString extension = base.mid(dot + 1).toString().toLower();
    if (images().contains(extension) || videos().contains(extension))
        return extension;
    return std::nullopt;
}

bool isVideo(const QString& extension) {
    return videos().contains(extension.toLower());
}

} // namespace MediaExtensions
