#pragma once

#include "core/network/api_base.h"
#include "data/geo/geo_models.h"

#include <QCoroTask>

#include <optional>

// The typed client of "/geo/…": the clusters of a viewport and a cluster's photos (each also under
// "/families/{id}"), the countries and the named places. Query values are written as the server
// reads them: integers in decimal, floating numbers in their shortest form (whole ones with ".0"),
// every value percent-encoded in full. Throws TransportError and DecodeError; catches nothing.
class GeoApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~GeoApi() = default;

    // `bbox`: west, south, east, north joined by commas.
    QCoro::Task<GeoClustersResponse> getClusters(QString bbox, qint64 zoom);
    QCoro::Task<GeoClustersResponse> getFamilyClusters(qint64 familyId, QString bbox, qint64 zoom);
    QCoro::Task<GeoClusterPhotosResponse> getClusterPhotos(double latitude, double longitude, qint64 zoom,
                                                           qint64 page, qint64 pageSize);
    QCoro::Task<GeoClusterPhotosResponse> getFamilyClusterPhotos(qint64 familyId, double latitude,
                                                                 double longitude, qint64 zoom, qint64 page,
                                                                 qint64 pageSize);
    // Absent values are left out of the query.
    QCoro::Task<GeoPlacesResponse> getPlaces(std::optional<QString> countryCode, std::optional<QString> query,
                                             std::optional<qint64> page);
    QCoro::Task<QList<GeoCountry>> getCountries();

    // The bounding box text: west,south,east,north.
    static QString bboxText(double west, double south, double east, double north);

private:
    QCoro::Task<GeoClustersResponse> clustersAt(QString path, QString bbox, qint64 zoom);
    QCoro::Task<GeoClusterPhotosResponse> photosAt(QString path, double latitude, double longitude, qint64 zoom,
                                                   qint64 page, qint64 pageSize);
};
