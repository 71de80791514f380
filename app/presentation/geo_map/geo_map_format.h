#pragma once

#include "domain/geo/geo_entities.h"
#include "l10n/app_localizations.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// How the map of places shows its clusters.
namespace GeoMapMarkers {

// A cluster of exactly one photo whose sample can be opened shows that photo; every other one its count.
enum class Kind { count, singlePhoto };
Kind kindOf(const GeoClusterEntity& cluster);
// The count marker's circle: 36 px below 10, 44 px below 100, 54 px otherwise.
int circleSize(qint64 count);
// Its label: 13 px below 100, 12 px otherwise.
int labelPixelSize(qint64 count);
// The count below 1000; from 1000 on thousands with exactly one decimal and "k" (1234 gives 1.2k).
QString countLabel(qint64 count);
// The sample's thumbnail: the server's base address + "/gallery/thumb/" + the hash as one path
// segment (a hash holding "/", "?", "#" or "%" cannot change the request).
QString thumbUrl(const QUrl& base, const QString& fileHash);

} // namespace GeoMapMarkers

// The line under the title and in the pill: "3 PHOTOS · 1 PLACE".
QString geoMapSummaryLine(const AppLocalizations& l10n, qint64 photos, qint64 places);

// geoMapSummaryLine for QML, as the singleton "GeoMapFormat".
class GeoMapFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString summaryLine(AppLocalizations* l10n, double photos, double places) const;
};
