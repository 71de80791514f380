#pragma once

#include "domain/geo/geo_entities.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace LocationEditorRules {
// "48.8566, 2.3522": each coordinate with exactly four decimals.
QString coordinatesText(double latitude, double longitude);
// The same meridian within −180…180: the map's camera may be panned round the world and beyond.
double wrapLongitude(double longitude);
// The countries whose name holds the trimmed text, ignoring case, in the given order; all of them for
// an empty text. Codes are not searched.
QList<GeoCountryEntity> filterCountries(const QList<GeoCountryEntity>& countries, const QString& text);

// Value records as QML lists them.
template <typename T> QVariantList variantsOf(const QList<T>& values) {
    QVariantList out;
    out.reserve(values.size());
    for (const T& value : values)
        out.append(QVariant::fromValue(value));
    return out;
}
} // namespace LocationEditorRules

// The rules for QML, as the singleton "LocationEditorRules".
class LocationEditorRulesQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LocationEditorRules)
    QML_SINGLETON
public:
    using QObject::QObject;
    // countries: geoCountry values; answers those that match, as geoCountry values.
    Q_INVOKABLE QVariantList filterCountries(const QVariantList& countries, const QString& text) const;
};
