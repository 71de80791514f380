/*
 * Implements the clean-up use cases as coroutines that pass their parameters to the repository,
 * and turns a decision into its wire word. A local copy of the repository pointer keeps the
 * repository alive across the wait, even if the use case goes first.
 */
#include "domain/cleanup/cleanup_usecases.h"

QString cleanupDecisionWire(CleanupDecision decision) {
    // Anything other than trash is sent as "keep", so a newly added decision would go out as
    // "keep" until it is handled here.
    return decision == CleanupDecision::trash ? QStringLiteral("trash") : QStringLiteral("keep");
}

QCoro::Task<Result<CleanupStatsEntity>> GetCleanupStatsUsecase::operator()(GetCleanupStatsParams params) {
    auto repository = m_repository;
    co_return co_await repository->getStats(params.familyId);
}

QCoro::Task<Result<CleanupStackEntity>> GetCleanupStackUsecase::operator()(GetCleanupStackParams params) {
    auto repository = m_repository;
    co_return co_await repository->getStack(params.familyId, params.limit);
}

QCoro::Task<Result<std::optional<CleanupStatsEntity>>> DecideCleanupUsecase::operator()(DecideCleanupParams params) {
    auto repository = m_repository;
    co_return co_await repository->decide(params.mediaId, params.decision, params.familyId);
}

QCoro::Task<Result<std::optional<CleanupStatsEntity>>> UndoCleanupUsecase::operator()(UndoCleanupParams params) {
    auto repository = m_repository;
    co_return co_await repository->undo(params.mediaId, params.familyId);
}
