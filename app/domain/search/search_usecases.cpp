#include "domain/search/search_usecases.h"

QCoro::Task<Result<SearchResultEntity>> SearchMetaUsecase::operator()(SearchQueryEntity params) {
    // The repository stays alive while the call runs, also when the use case goes first.
    auto repository = m_repository;
    co_return co_await repository->searchMeta(std::move(params));
}
