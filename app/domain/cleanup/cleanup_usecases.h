/*
 * Declares the clean-up use cases and their parameters. In each macro line the third argument is
 * the type inside the awaited Result and the fourth is the struct the operator takes; the
 * operators are defined in cleanup_usecases.cpp.
 */
#pragma once

#include "core/di/repository_usecase.h"
#include "domain/cleanup/cleanup_repository.h"

struct GetCleanupStatsParams {
    std::optional<qint64> familyId;
};
struct GetCleanupStackParams {
    std::optional<qint64> familyId;
    qint64 limit = 30;
};
struct DecideCleanupParams {
    qint64 mediaId = 0;
    /* A decision left unset keeps the file, so trashing has to be requested explicitly. */
    CleanupDecision decision = CleanupDecision::keep;
    std::optional<qint64> familyId;
};
struct UndoCleanupParams {
    qint64 mediaId = 0;
    std::optional<qint64> familyId;
};

QUILLANE_REPOSITORY_USECASE(GetCleanupStatsUsecase, ICleanupRepository, CleanupStatsEntity, GetCleanupStatsParams)
QUILLANE_REPOSITORY_USECASE(GetCleanupStackUsecase, ICleanupRepository, CleanupStackEntity, GetCleanupStackParams)
QUILLANE_REPOSITORY_USECASE(DecideCleanupUsecase, ICleanupRepository, std::optional<CleanupStatsEntity>,
                            DecideCleanupParams)
QUILLANE_REPOSITORY_USECASE(UndoCleanupUsecase, ICleanupRepository, std::optional<CleanupStatsEntity>,
                            UndoCleanupParams)
