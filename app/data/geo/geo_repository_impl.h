/*
 * Declares the repository that answers the domain's geo queries through a shared client and wraps
 * each outcome in a Result. The client pointer is its only state and is set once, in the
 * constructor, so calls don't depend on one another.
 */
#pragma once

#include "data/geo/geo_api.h"
#include "domain/geo/geo_repository.h"

#include <memory>

// The places feature over GeoApi: every call through the request wrapper; with a family id the
// family's paths.
class GeoRepositoryImpl : public IGeoRepository {
public:
    // The pointer must not be null, as the methods use it without a check.
    explicit GeoRepositoryImpl(std::shared_ptr<GeoApi> api)
        : m_api(std::move(api)) {}

    QCoro::Task<Result<GeoClustersResultEntity>> getClusters(double west, double south, double east, double north,
                                                             qint64 zoom, std::optional<qint64> familyId) override;
    QCoro::Task<Result<GeoClusterPhotosResultEntity>> getClusterPhotos(double latitude, double longitude,
                                                                       qint64 zoom, qint64 page, qint64 pageSize,
                                                                       std::optional<qint64> familyId) override;
    QCoro::Task<Result<GeoPlacesResultEntity>> getPlaces(QString countryCode, qint64 page, QString query) override;
    QCoro::Task<Result<QList<GeoCountryEntity>>> getCountries() override;

private:
    // Shared because each running call keeps its own copy.
    std::shared_ptr<GeoApi> m_api;
};
