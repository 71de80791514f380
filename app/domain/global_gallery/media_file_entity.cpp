/*
 * Turns a media record into display texts and sized photo URLs, and makes changed copies of it,
 * since shared records are not edited in place.
 */
#include "domain/global_gallery/media_file_entity.h"

#include <algorithm>
#include <cmath>

QString MediaFileEntity::formattedDuration() const {
    const qint64 minutes = durationSec / 60;
    const qint64 seconds = durationSec % 60;
    return QString::number(minutes) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

QString formatPixelRatio(double ratio) {
    // QString::number(.., 'g', QLocale::FloatingPointShortest) gives the shortest exact form.
    QString text = QString::number(ratio, 'f', QLocale::FloatingPointShortest);
    // A whole ratio comes out as "2" and becomes "2.0"; 2.625 already has its point.
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// Known types return the static text, so equal types share one buffer; an unknown type passes
// through as it came.
QString MediaFileEntity::sharedFileType(const QString& type) {
    static const QString image = QStringLiteral("image");
    static const QString video = QStringLiteral("video");
    if (type == image)
        return image;
    if (type == video)
        return video;
    return type;
}

// An absent and an empty photo URL both give nothing. Example: "p?x=1" at ratio 2 and 390.4 by 844
// gives "p?x=1&w=390&h=844&dpr=2.0".
std::optional<QString> MediaFileEntity::photoUrlForScreen(double devicePixelRatio, double logicalWidth,
                                                          double logicalHeight) const {
    const QString photo = photoUrl.value_or(QString());
    if (photo.isEmpty())
        return std::nullopt;
    const QString separator = photo.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?");
    // NaN is tested first because clamp would let it through; infinity ends at 4.
    double dpr = std::isnan(devicePixelRatio) ? 1.0 : std::clamp(devicePixelRatio, 1.0, 4.0);
    // Never a size below one pixel (a layout not yet sized reports 0 or less), nor one out of range.
    const auto rounded = [](double v) {
        // Clamped before the cast, since converting a double outside the integer's range is
        // undefined.
        return std::isfinite(v) ? static_cast<qint64>(std::round(std::clamp(v, 1.0, 1e6))) : qint64(1);
    };
    return photo + separator + QStringLiteral("w=") + QString::number(rounded(logicalWidth)) +
           QStringLiteral("&h=") + QString::number(rounded(logicalHeight)) + QStringLiteral("&dpr=") +
           formatPixelRatio(dpr);
}

// The copy can be changed only in here and leaves as const. An unset change means keep the old
// value.
std::shared_ptr<const MediaFileEntity> MediaFileEntity::copyWith(const Changes& changes) const {
    auto copy = std::make_shared<MediaFileEntity>(*this);
    if (changes.thumbUrl)
        copy->thumbUrl = *changes.thumbUrl;
    if (changes.fileUrl)
        copy->fileUrl = *changes.fileUrl;
    if (changes.photoUrl)
        copy->photoUrl = *changes.photoUrl;
    if (changes.isFavorite)
        copy->isFavorite = *changes.isFavorite;
    if (changes.isHidden)
        copy->isHidden = *changes.isHidden;
    return copy;
}
