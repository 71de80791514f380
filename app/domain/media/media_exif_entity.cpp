/*
 * Builds the texts that say where a file was taken, with the place name preferred over
 * coordinates.
 */
#include "domain/media/media_exif_entity.h"

#include <QStringList>

namespace {
// An empty text counts as missing, the same as an absent one.
bool filled(const std::optional<QString>& text) { return text && !text->isEmpty(); }
} // namespace

bool MediaExifEntity::hasPlaceName() const { return filled(city) || filled(country); }

QString MediaExifEntity::coordinatesLabel() const {
    if (!latitude || !longitude)
        return {};
    // 48.85661 and 2.35222 become "48.8566, 2.3522".
    return QString::number(*latitude, 'f', 4) + QStringLiteral(", ") + QString::number(*longitude, 'f', 4);
}

QString MediaExifEntity::locationLabel() const {
    if (!hasPlaceName())
        return coordinatesLabel();
    QStringList parts;
    if (filled(city))
        parts.append(*city);
    if (filled(country))
        parts.append(*country);
    return parts.join(QStringLiteral(" · "));
}
