#pragma once

#include "core/error/result.h"
#include "domain/geo/geo_entities.h"

#include <QCoroTask>

#include <optional>

// Clusters of the geotagged media of a space (no family id: the personal store) and the photos of
// one cluster; the countries and the named places, the same for everybody.
class IGeoRepository {
public:
    virtual ~IGeoRepository() = default;
    virtual QCoro::Task<Result<GeoClustersResultEntity>> getClusters(double west, double south, double east,
                                                                     double north, qint64 zoom,
                                                                     std::optional<qint64> familyId) = 0;
    virtual QCoro::Task<Result<GeoClusterPhotosResultEntity>>
    getClusterPhotos(double latitude, double longitude, qint64 zoom, qint64 page, qint64 pageSize,
                     std::optional<qint64> familyId) = 0;
    // An empty query text asks for the country's places without a text.
    virtual QCoro::Task<Result<GeoPlacesResultEntity>> getPlaces(QString countryCode, qint64 page,
                                                                 QString query) = 0;
    virtual QCoro::Task<Result<QList<GeoCountryEntity>>> getCountries() = 0;
};
