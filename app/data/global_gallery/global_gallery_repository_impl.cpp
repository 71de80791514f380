/*
 * Answers the domain's gallery calls by turning a request into a wire body, awaiting the server
 * interface, and mapping the answer to entities. Each method passes its work as a coroutine lambda
 * to makeRequest, which delivers the Result; the lambdas catch nothing themselves. Where a family
 * id can be given, its presence picks the family route over the general one. refreshUsedCategories
 * also fills the category cache that getCachedCategories later reads without asking the server.
 */
#include "data/global_gallery/global_gallery_repository_impl.h"

#include "core/error/make_request.h"

// Each call captures the api and the store by value: the task may outlive the caller's frame. The
// methods are plain functions handing on makeRequest's task: GCC 12 destroys temporaries of a co_await
// expression twice (a lambda converted to std::function there is one), so none is made inside one.

QCoro::Task<Result<GlobalGalleryResponseEntity>>
GlobalGalleryRepositoryImpl::getGalleryList(GlobalGalleryListRequestEntity request) {
    auto api = m_api;
    return makeRequest<GlobalGalleryResponseEntity>(
        [api, request]() -> QCoro::Task<GlobalGalleryResponseEntity> {
            const GalleryListRequest body = GalleryListRequest::fromEntity(request);
            GalleryResponse response;
            // The test is for presence, not value: an id of 0 still takes the family route, and
            // only an empty optional takes the general one.
            if (request.familyId)
                response = co_await api->getFamilyGalleryList(*request.familyId, body);
            else
                response = co_await api->getGalleryList(body);
            co_return response.toEntity();
        });
}

// Takes the same request entity as getGalleryList, so one set of filters can drive both, but
// builds its own wire body from it and returns the skeleton instead of the records.
QCoro::Task<Result<GalleryTimelineSkeletonEntity>>
GlobalGalleryRepositoryImpl::getGalleryTimeline(GlobalGalleryListRequestEntity request) {
    auto api = m_api;
    return makeRequest<GalleryTimelineSkeletonEntity>(
        [api, request]() -> QCoro::Task<GalleryTimelineSkeletonEntity> {
            const GalleryTimelineRequest body = GalleryTimelineRequest::fromEntity(request);
            GalleryTimelineResponse response;
            if (request.familyId)
                response = co_await api->getFamilyGalleryTimeline(*request.familyId, body);
            else
                response = co_await api->getGalleryTimeline(body);
            co_return response.toEntity();
        });
}

QCoro::Task<Result<GalleryStatisticsEntity>>
GlobalGalleryRepositoryImpl::getGalleryStatistics(std::optional<qint64> familyId, bool includeHidden,
                                                  bool myCollectionOnly) {
    auto api = m_api;
    return makeRequest<GalleryStatisticsEntity>(
        [api, familyId, includeHidden, myCollectionOnly]() -> QCoro::Task<GalleryStatisticsEntity> {
            // Filled by position with two bools in the reverse order of the method's parameters.
            // Swapping them would still compile and would silently exchange the two filters.
            const GalleryStatisticsRequest body{myCollectionOnly, includeHidden};
            GalleryStatisticsResponse response;
            if (familyId)
                response = co_await api->getFamilyGalleryStatistics(*familyId, body);
            else
                response = co_await api->getGalleryStatistics(body);
            co_return response.toEntity();
        });
}

// Works in a fixed order: ask the server, build the rows and the entities, replace the cache,
// return the entities. If the request throws, replaceAll is not reached and the previously cached
// categories stay as they were.
QCoro::Task<Result<QList<GalleryCategoryEntity>>>
GlobalGalleryRepositoryImpl::refreshUsedCategories(std::optional<qint64> familyId, int mediaType) {
    auto api = m_api;
    auto cache = m_cache;
    return makeRequest<QList<GalleryCategoryEntity>>(
        [api, cache, familyId, mediaType]() -> QCoro::Task<QList<GalleryCategoryEntity>> {
            // The first field is the opposite of having a family: no id gives {true, mediaType},
            // while id 7 gives {false, mediaType}.
            const UsedCategoriesRequest body{!familyId.has_value(), mediaType};
            QList<UsedCategoryResponse> answer;
            if (familyId)
                answer = co_await api->getFamilyUsedCategories(*familyId, body);
            else
                answer = co_await api->getUsedCategories(body);
            QList<GalleryCategoryCacheRow> rows;
            QList<GalleryCategoryEntity> categories;
            rows.reserve(answer.size());
            categories.reserve(answer.size());
            // One pass builds both lists from the same answer so they cannot drift apart. The
            // index goes into the row as its position, which preserves the server's order in the
            // store: the third category gets 2. Entries are not deduplicated, and an empty answer
            // leaves both lists empty.
            for (qsizetype i = 0; i < answer.size(); ++i) {
                const UsedCategoryResponse& c = answer.at(i);
                rows.append(GalleryCategoryCacheRow{c.id, c.slug, c.name, c.parentId, c.fileCount, i});
                // The last member stays empty here and in getCachedCategories, so fresh and cached
                // categories have the same shape.
                categories.append(GalleryCategoryEntity{c.id, c.slug, c.name, c.parentId, c.fileCount, {}});
            }
            // Without a store the call fails as a whole instead of returning categories that were
            // never cached.
            if (!cache)
                throw std::runtime_error("category cache unavailable");
            // The rows are not needed afterwards and can be moved; the caller's copy is the
            // separate categories list. Awaiting the write means a caller that receives the
            // categories can expect the replacement to have finished, and a throw from it fails
            // the call. An empty answer is passed on too, as an empty replacement.
            co_await cache->replaceAll(std::move(rows));
            co_return categories;
        });
}

// Reads the store alone, so it needs no server answer, and returns whatever the last replacement
// left there.
QCoro::Task<Result<QList<GalleryCategoryEntity>>> GlobalGalleryRepositoryImpl::getCachedCategories() {
    auto cache = m_cache;
    return makeRequest<QList<GalleryCategoryEntity>>([cache]() -> QCoro::Task<QList<GalleryCategoryEntity>> {
        if (!cache)
            throw std::runtime_error("category cache unavailable");
        // The order is the one getAll delivers; the position saved in each row is neither checked
        // nor used for sorting here.
        const QList<GalleryCategoryCacheRow> rows = co_await cache->getAll();
        QList<GalleryCategoryEntity> categories;
        categories.reserve(rows.size());
        for (const auto& row : rows)
            categories.append(
                GalleryCategoryEntity{row.id, row.slug, row.name, row.parentId, row.fileCount, {}});
        co_return categories;
    });
}

// The result is built from the server's answer, not from the isFavorite passed in, so callers
// should take the state from the returned entity.
QCoro::Task<Result<MediaFlagEntity>> GlobalGalleryRepositoryImpl::setFavorite(qint64 fileId,
                                                                              bool isFavorite) {
    auto api = m_api;
    return makeRequest<MediaFlagEntity>([api, fileId, isFavorite]() -> QCoro::Task<MediaFlagEntity> {
        const MediaFlagResponse response = co_await api->setFavorite(SetFavoriteRequest{fileId, isFavorite});
        co_return response.toEntity();
    });
}

// Follows the same path as setFavorite with its own request type: the returned entity reflects
// what the server answered, and no local state is changed here.
QCoro::Task<Result<MediaFlagEntity>> GlobalGalleryRepositoryImpl::setHidden(qint64 fileId, bool isHidden) {
    auto api = m_api;
    return makeRequest<MediaFlagEntity>([api, fileId, isHidden]() -> QCoro::Task<MediaFlagEntity> {
        const MediaFlagResponse response = co_await api->setHidden(SetHiddenRequest{fileId, isHidden});
        co_return response.toEntity();
    });
}

QCoro::Task<Result<VideoInfoEntity>> GlobalGalleryRepositoryImpl::getVideoInfo(qint64 fileId) {
    auto api = m_api;
    return makeRequest<VideoInfoEntity>([api, fileId]() -> QCoro::Task<VideoInfoEntity> {
        const VideoInfoResponse response = co_await api->getVideoInfo(fileId);
        co_return response.toEntity();
    });
}

QCoro::Task<Result<VideoQualityRequestResult>> GlobalGalleryRepositoryImpl::requestVideoQuality(qint64 fileId,
                                                                                                int height) {
    auto api = m_api;
    return makeRequest<VideoQualityRequestResult>(
        [api, fileId, height]() -> QCoro::Task<VideoQualityRequestResult> {
            const RequestQualityResponse response =
                co_await api->requestVideoQuality(fileId, RequestQualityRequest{height});
            // Only the status text of the answer is used; videoQualityResultFromText turns it into
            // the domain value.
            co_return videoQualityResultFromText(response.status);
        });
}
