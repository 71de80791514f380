/*
 * Declares the use case that runs one media search through its repository.
 */
#pragma once

#include "core/di/repository_usecase.h"
#include "domain/search/search_repository.h"

QUILLANE_REPOSITORY_USECASE(SearchMetaUsecase, ISearchRepository, SearchResultEntity, SearchQueryEntity)
