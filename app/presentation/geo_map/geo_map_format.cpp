/*
 * Turns cluster counts into marker kinds, sizes and texts, builds thumbnail addresses and puts
 * together the summary line. The functions keep no state, and GeoMapFormat passes QML calls on to
 * the same summary function that C++ uses.
 */
#include "presentation/geo_map/geo_map_format.h"

#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

namespace GeoMapMarkers {

Kind kindOf(const GeoClusterEntity& cluster) {
    // A single photo whose sample can't be opened falls back to the count marker.
    return cluster.count == 1 && cluster.canOpenSample() ? Kind::singlePhoto : Kind::count;
}

int circleSize(qint64 count) {
    return count < 10 ? 36 : count < 100 ? 44 : 54;
}

int labelPixelSize(qint64 count) {
    return count < 100 ? 13 : 12;
}

QString countLabel(qint64 count) {
    if (count < 1000)
        return QString::number(count);
    // Thousands are the largest unit, so 1250000 gives 1250.0k.
    return QString::number(double(count) / 1000.0, 'f', 1) + QLatin1Char('k');
}

QString thumbUrl(const QUrl& base, const QString& fileHash) {
    QString text = base.toString(QUrl::FullyEncoded);
    // All trailing slashes go, so the path added below starts with exactly one.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text + QStringLiteral("/gallery/thumb/") + QString::fromLatin1(QUrl::toPercentEncoding(fileHash));
}

} // namespace GeoMapMarkers

QString geoMapSummaryLine(const AppLocalizations& l10n, qint64 photos, qint64 places) {
    return (l10n.geoMapPhotosCount(int(photos)) + QStringLiteral(" · ") + l10n.geoMapPlacesCount(int(places)))
        .toUpper();
}

QString GeoMapFormat::summaryLine(AppLocalizations* l10n, double photos, double places) const {
    return geoMapSummaryLine(l10n ? *l10n : *currentLocalizationsOrEnglish(), qint64(photos), qint64(places));
}
