/*
 * Turns a domain query into a wire request, picks the family or the personal search and gives back
 * the hits as domain entities inside a Result.
 */
#include "data/search/search_repository_impl.h"

#include "core/error/make_request.h"

QCoro::Task<Result<SearchResultEntity>> SearchRepositoryImpl::searchMeta(SearchQueryEntity query) {
    auto api = m_api;
    const SearchRequest request = SearchRequest::of(query);
    const std::optional<qint64> familyId = query.familyId;
    // Named before the co_await, since GCC 12 destroys a temporary std::function there twice; the
    // copies it captures do not depend on this object.
    std::function<QCoro::Task<SearchResultEntity>()> call = [api, request,
                                                             familyId]() -> QCoro::Task<SearchResultEntity> {
        if (familyId) {
            const SearchResponse response = co_await api->familySearch(*familyId, request);
            co_return response.toEntity();
        }
        const SearchResponse response = co_await api->search(request);
        co_return response.toEntity();
    };
    co_return co_await makeRequest<SearchResultEntity>(std::move(call));
}
