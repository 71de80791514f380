#pragma once

#include "data/search/search_api.h"
#include "domain/search/search_repository.h"

#include <memory>

// The search over SearchApi, each call through the request wrapper: the family form of the path when
// the query names a family.
class SearchRepositoryImpl : public ISearchRepository {
public:
    explicit SearchRepositoryImpl(std::shared_ptr<SearchApi> api)
        : m_api(std::move(api)) {}

    QCoro::Task<Result<SearchResultEntity>> searchMeta(SearchQueryEntity query) override;

private:
    std::shared_ptr<SearchApi> m_api;
};
