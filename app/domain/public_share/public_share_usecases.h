/*
 * Declares the use case that looks up one public share through its repository.
 */
#pragma once

#include "core/di/repository_usecase.h"
#include "domain/public_share/public_share_repository.h"

QUILLANE_REPOSITORY_USECASE(GetPublicShareUsecase, IPublicShareRepository, PublicShareEntity, GetPublicShareParams)
