/*
 * Formats coordinates, wraps longitudes and filters countries by name, all without any state. The
 * QML class only converts between variants and entities around the shared filter.
 */
#include "presentation/location_editor/location_editor_rules.h"

#include <cmath>

namespace LocationEditorRules {

QString coordinatesText(double latitude, double longitude) {
    // The %1 and %2 places format in the C locale, so the decimal sign is a dot whatever the
    // user's language.
    return QStringLiteral("%1, %2").arg(latitude, 0, 'f', 4).arg(longitude, 0, 'f', 4);
}

double wrapLongitude(double longitude) {
    if (!std::isfinite(longitude) || (longitude >= -180.0 && longitude <= 180.0))
        return longitude;
    // Shifts the range to start at 0 and takes the remainder. 190 gives 370, then 10, then -170.
    // fmod keeps the sign of its input, so -190 gives -10, which needs the extra turn to 350 and
    // ends at 170.
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

QList<GeoCountryEntity> filterCountries(const QList<GeoCountryEntity>& countries, const QString& text) {
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty())
        return countries;
    QList<GeoCountryEntity> out;
    for (const GeoCountryEntity& country : countries)
        if (country.name.toLower().contains(wanted))
            out.append(country);
    return out;
}

} // namespace LocationEditorRules

QVariantList LocationEditorRulesQml::filterCountries(const QVariantList& countries, const QString& text) const {
    QList<GeoCountryEntity> list;
    for (const QVariant& value : countries)
        list.append(value.value<GeoCountryEntity>());
    return LocationEditorRules::variantsOf(LocationEditorRules::filterCountries(list, text));
}
