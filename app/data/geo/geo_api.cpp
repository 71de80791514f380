/*
 * Turns map and place queries into GET requests and decodes the JSON that comes back. The personal
 * and family forms of a query differ in their path alone, so each public pair builds its path and
 * passes it to one shared private coroutine, which fills the query, awaits the send and decodes
 * the answer. Places and countries have a single form and do all of this themselves. No call
 * leaves state behind in this class, so the methods can be called in any order.
 */
#include "data/geo/geo_api.h"

#include "core/network/wire_text.h"

#include <QUrlQuery>

namespace {
// QString::number(value) would keep only six significant digits by default and turn 52.520008 into
// 52.52, moving the point on the map.
QString real(double value) {
    return QString::fromLatin1(WireText::realNumber(value));
}

// The path must bring its own leading slash: family 7 with "/geo/clusters" gives
// "/families/7/geo/clusters".
QString familyPath(qint64 familyId, const QString& path) {
    return QStringLiteral("/families/") + QString::number(familyId) + path;
}

HttpRequest get(const QString& path, QUrlQuery query = {}) {
    HttpRequest r = HttpRequest::to("GET", path);
    r.responseType = HttpResponseType::Json;
    r.query = std::move(query);
    return r;
}
} // namespace

// Longitude comes first in each corner: 13.1, 52.3, 13.8, 52.7 gives "13.1,52.3,13.8,52.7". The
// edges are neither sorted nor clamped, so a west greater than east is written as given.
QString GeoApi::bboxText(double west, double south, double east, double north) {
    return real(west) + QLatin1Char(',') + real(south) + QLatin1Char(',') + real(east) + QLatin1Char(',') +
           real(north);
}

// The texts are taken by value so that they live in the coroutine's own frame; references could
// dangle once the call is suspended.
QCoro::Task<GeoClustersResponse> GeoApi::clustersAt(QString path, QString bbox, qint64 zoom) {
    QUrlQuery query;
    WireText::addEncoded(query, QStringLiteral("bbox"), bbox);
    WireText::addEncoded(query, QStringLiteral("zoom"), QString::number(zoom));
    HttpRequest request = get(path, query);
    const QJsonObject json = co_await sendForObject(std::move(request));
    co_return GeoClustersResponse::fromJson(json);
}

QCoro::Task<GeoClustersResponse> GeoApi::getClusters(QString bbox, qint64 zoom) {
    auto task = clustersAt(QStringLiteral("/geo/clusters"), std::move(bbox), zoom);
    co_return co_await std::move(task);
}

QCoro::Task<GeoClustersResponse> GeoApi::getFamilyClusters(qint64 familyId, QString bbox, qint64 zoom) {
    auto task = clustersAt(familyPath(familyId, QStringLiteral("/geo/clusters")), std::move(bbox), zoom);
    co_return co_await std::move(task);
}

// Latitude comes before longitude here, the reverse of the bounding box. Both are doubles, so
// swapped arguments would still compile.
QCoro::Task<GeoClusterPhotosResponse> GeoApi::photosAt(QString path, double latitude, double longitude,
                                                       qint64 zoom, qint64 page, qint64 pageSize) {
    QUrlQuery query;
    WireText::addEncoded(query, QStringLiteral("lat"), real(latitude));
    WireText::addEncoded(query, QStringLiteral("lon"), real(longitude));
    WireText::addEncoded(query, QStringLiteral("zoom"), QString::number(zoom));
    WireText::addEncoded(query, QStringLiteral("page"), QString::number(page));
    WireText::addEncoded(query, QStringLiteral("per_page"), QString::number(pageSize));
    HttpRequest request = get(path, query);
    const QJsonObject json = co_await sendForObject(std::move(request));
    co_return GeoClusterPhotosResponse::fromJson(json);
}

QCoro::Task<GeoClusterPhotosResponse> GeoApi::getClusterPhotos(double latitude, double longitude, qint64 zoom,
                                                               qint64 page, qint64 pageSize) {
    auto task = photosAt(QStringLiteral("/geo/clusters/photos"), latitude, longitude, zoom, page, pageSize);
    co_return co_await std::move(task);
}

QCoro::Task<GeoClusterPhotosResponse> GeoApi::getFamilyClusterPhotos(qint64 familyId, double latitude,
                                                                     double longitude, qint64 zoom, qint64 page,
                                                                     qint64 pageSize) {
    auto task = photosAt(familyPath(familyId, QStringLiteral("/geo/clusters/photos")), latitude, longitude, zoom,
                         page, pageSize);
    co_return co_await std::move(task);
}

// The tests ask whether a value is present and not whether it is empty, so a set but empty text
// still adds its key. With country "DE", no text and page 2, the query holds country and page
// only.
QCoro::Task<GeoPlacesResponse> GeoApi::getPlaces(std::optional<QString> countryCode,
                                                 std::optional<QString> query, std::optional<qint64> page) {
    QUrlQuery q;
    if (countryCode)
        WireText::addEncoded(q, QStringLiteral("country"), *countryCode);
    if (query)
        WireText::addEncoded(q, QStringLiteral("q"), *query);
    if (page)
        WireText::addEncoded(q, QStringLiteral("page"), QString::number(*page));
    HttpRequest request = get(QStringLiteral("/geo/places"), q);
    const QJsonObject json = co_await sendForObject(std::move(request));
    co_return GeoPlacesResponse::fromJson(json);
}

QCoro::Task<QList<GeoCountry>> GeoApi::getCountries() {
    HttpRequest request = get(QStringLiteral("/geo/countries"));
    // This answer is a bare JSON array, so it goes through sendForArray and not through
    // sendForObject as the other calls do.
    const QJsonArray json = co_await sendForArray(std::move(request));
    co_return GeoCountry::listFromJson(json);
}
