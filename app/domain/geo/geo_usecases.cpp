/*
 * Forwards each geo query to the repository, unpacking the parameter struct into positional
 * arguments and handing back the repository's result unchanged, errors included.
 */
#include "domain/geo/geo_usecases.h"

QCoro::Task<Result<GeoClustersResultEntity>> GetGeoClustersUsecase::operator()(GetGeoClustersParams params) {
    // This local and the by-value params live in the coroutine frame, so nothing after the
    // suspension reads the use case object, whose member is touched only before the call.
    auto repository = m_repository;
    auto task = repository->getClusters(params.west, params.south, params.east, params.north, params.zoom,
                                        params.familyId);
    co_return co_await std::move(task);
}

QCoro::Task<Result<GeoClusterPhotosResultEntity>>
GetGeoClusterPhotosUsecase::operator()(GetGeoClusterPhotosParams params) {
    auto repository = m_repository;
    auto task = repository->getClusterPhotos(params.latitude, params.longitude, params.zoom, params.page,
                                             params.pageSize, params.familyId);
    co_return co_await std::move(task);
}

QCoro::Task<Result<GeoPlacesResultEntity>> GetGeoPlacesUsecase::operator()(GetGeoPlacesParams params) {
    auto repository = m_repository;
    auto task = repository->getPlaces(params.countryCode, params.page, params.query);
    co_return co_await std::move(task);
}

QCoro::Task<Result<QList<GeoCountryEntity>>> GetGeoCountriesUsecase::operator()(GetGeoCountriesParams) {
    auto repository = m_repository;
    auto task = repository->getCountries();
    co_return co_await std::move(task);
}
