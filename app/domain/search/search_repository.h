#pragma once

#include "core/error/result.h"
#include "domain/search/search_entities.h"

#include <QCoroTask>

// The server's full-text search of media.
class ISearchRepository {
public:
    virtual ~ISearchRepository() = default;
    virtual QCoro::Task<Result<SearchResultEntity>> searchMeta(SearchQueryEntity query) = 0;
};
