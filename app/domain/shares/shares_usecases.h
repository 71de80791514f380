#pragma once

#include "core/di/repository_usecase.h"
#include "domain/shares/shares_repository.h"

// The family id of GetSharesUsecase: none for the personal store.
QUILLANE_REPOSITORY_USECASE(GetSharesUsecase, ISharesRepository, QList<ShareEntity>, std::optional<qint64>)
QUILLANE_REPOSITORY_USECASE(CreateShareUsecase, ISharesRepository, ShareEntity, CreateShareParams)
// The share id.
QUILLANE_REPOSITORY_USECASE(DeleteShareUsecase, ISharesRepository, void, qint64)
