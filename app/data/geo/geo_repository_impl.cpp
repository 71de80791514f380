/*
 * Runs each geo query as a deferred call and returns its outcome as a Result of domain entities. A
 * method packs its arguments into a lambda that calls the client, awaits the typed response and
 * maps it, then hands that lambda to makeRequest. Decoding and mapping happen inside the lambda,
 * so what they throw arises within the wrapped call and not in the method itself.
 */
#include "data/geo/geo_repository_impl.h"

#include "core/error/make_request.h"

QCoro::Task<Result<GeoClustersResultEntity>> GeoRepositoryImpl::getClusters(double west, double south, double east,
                                                                            double north, qint64 zoom,
                                                                            std::optional<qint64> familyId) {
    // The lambda captures this copy of the shared pointer and not `this`, so the client stays
    // alive through suspension even if the repository goes away.
    auto api = m_api;
    const QString bbox = GeoApi::bboxText(west, south, east, north);
    // A lambda coroutine reads its captures from the closure object and not from its own frame, so
    // the closure has to outlive the task it returns.
    std::function<QCoro::Task<GeoClustersResultEntity>()> call =
        [api, bbox, zoom, familyId]() -> QCoro::Task<GeoClustersResultEntity> {
        // The test is for presence and not for value: a family id of 0 still takes the family
        // path. Only the chosen branch is called.
        auto task = familyId ? api->getFamilyClusters(*familyId, bbox, zoom) : api->getClusters(bbox, zoom);
        const GeoClustersResponse response = co_await std::move(task);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<GeoClustersResultEntity>(std::move(call));
}

QCoro::Task<Result<GeoClusterPhotosResultEntity>>
GeoRepositoryImpl::getClusterPhotos(double latitude, double longitude, qint64 zoom, qint64 page, qint64 pageSize,
                                    std::optional<qint64> familyId) {
    auto api = m_api;
    std::function<QCoro::Task<GeoClusterPhotosResultEntity>()> call =
        [api, latitude, longitude, zoom, page, pageSize,
         familyId]() -> QCoro::Task<GeoClusterPhotosResultEntity> {
        auto task = familyId ? api->getFamilyClusterPhotos(*familyId, latitude, longitude, zoom, page, pageSize)
                             : api->getClusterPhotos(latitude, longitude, zoom, page, pageSize);
        const GeoClusterPhotosResponse response = co_await std::move(task);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<GeoClusterPhotosResultEntity>(std::move(call));
}

QCoro::Task<Result<GeoPlacesResultEntity>> GeoRepositoryImpl::getPlaces(QString countryCode, qint64 page,
                                                                        QString query) {
    auto api = m_api;
    // An empty text is no "q" at all.
    const std::optional<QString> text = query.isEmpty() ? std::nullopt : std::optional<QString>(query);
    std::function<QCoro::Task<GeoPlacesResultEntity>()> call = [api, countryCode, text,
                                                                page]() -> QCoro::Task<GeoPlacesResultEntity> {
        // countryCode and page convert to set optionals, so both always go into the query, an
        // empty country code included; only the text can be left out.
        auto task = api->getPlaces(countryCode, text, page);
        const GeoPlacesResponse response = co_await std::move(task);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<GeoPlacesResultEntity>(std::move(call));
}

QCoro::Task<Result<QList<GeoCountryEntity>>> GeoRepositoryImpl::getCountries() {
    auto api = m_api;
    std::function<QCoro::Task<QList<GeoCountryEntity>>()> call = [api]() -> QCoro::Task<QList<GeoCountryEntity>> {
        auto task = api->getCountries();
        const QList<GeoCountry> countries = co_await std::move(task);
        // The client returns a plain QList with no toEntity of its own, so the mapping is done
        // item by item here, still inside the wrapped call.
        QList<GeoCountryEntity> out;
        out.reserve(countries.size());
        for (const GeoCountry& c : countries)
            out.append(c.toEntity());
        co_return out;
    };
    co_return co_await makeRequest<QList<GeoCountryEntity>>(std::move(call));
}
