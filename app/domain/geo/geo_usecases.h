/*
 * Declares the geo queries as callable use cases, each macro line tying a parameter struct to its
 * result type and the repository interface. A struct without a family id addresses the personal
 * store, and paging starts at 1.
 */
#pragma once

#include "core/di/repository_usecase.h"
#include "domain/geo/geo_repository.h"

struct GetGeoClustersParams {
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
    qint64 zoom = 0;
    std::optional<qint64> familyId;
};

struct GetGeoClusterPhotosParams {
    static constexpr qint64 kPageSize = 60;
    double latitude = 0.0;
    double longitude = 0.0;
    qint64 zoom = 0;
    qint64 page = 1;
    qint64 pageSize = kPageSize;
    std::optional<qint64> familyId;
};

// The first page of a country's places matching the text (every place of it for an empty text).
struct GetGeoPlacesParams {
    QString countryCode;
    // The text stands before the page here, while getPlaces takes the page first; positional
    // initialisers must follow this order.
    QString query;
    qint64 page = 1;
};

struct GetGeoCountriesParams {};

QUILLANE_REPOSITORY_USECASE(GetGeoClustersUsecase, IGeoRepository, GeoClustersResultEntity, GetGeoClustersParams)
QUILLANE_REPOSITORY_USECASE(GetGeoClusterPhotosUsecase, IGeoRepository, GeoClusterPhotosResultEntity,
                            GetGeoClusterPhotosParams)
QUILLANE_REPOSITORY_USECASE(GetGeoPlacesUsecase, IGeoRepository, GeoPlacesResultEntity, GetGeoPlacesParams)
QUILLANE_REPOSITORY_USECASE(GetGeoCountriesUsecase, IGeoRepository, QList<GeoCountryEntity>,
                            GetGeoCountriesParams)
