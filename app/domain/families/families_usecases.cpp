/*
 * Runs the family use cases as coroutines that await one repository operation and pass its Result
 * on, failure included. Deleting and leaving a family add a step: when the operation succeeded and
 * a listener was supplied, it is told of the departure. Those two copy the listener as well as the
 * repository before the await, and no member is read after it, because the use case may be gone by
 * then.
 */
#include "domain/families/families_usecases.h"

// Each call keeps its repository alive in a local, so a use case dropped by its caller mid-call is safe.

QCoro::Task<Result<QList<FamilyEntity>>> FetchFamiliesUsecase::operator()() {
    auto repository = m_repository;
    co_return co_await repository->getFamilies();
}

QCoro::Task<Result<FamilyRolesCatalogEntity>> FetchFamilyRolesUsecase::operator()() {
    auto repository = m_repository;
    co_return co_await repository->getRoles();
}

QCoro::Task<Result<FamilyDetailEntity>> FetchFamilyDetailUsecase::operator()(qint64 familyId) {
    auto repository = m_repository;
    co_return co_await repository->getFamily(familyId);
}

QCoro::Task<Result<FamilyEntity>> SetFamilyAiUsecase::operator()(SetFamilyAiParams params) {
    auto repository = m_repository;
    co_return co_await repository->setFamilyAi(params.familyId, params.enabled);
}

QCoro::Task<Result<OwnershipStateEntity>> DeleteFamilyUsecase::operator()(DeleteFamilyParams params) {
    auto repository = m_repository;
    auto departures = m_departures;
    auto result = co_await repository->deleteFamily(params.familyId);
    // A Failure is returned without a notification, and the null test covers use cases built
    // without a listener.
    if (result.ok() && departures)
        departures->onFamilyDeparted(params.familyId);
    co_return result;
}

QCoro::Task<Result<void>> LeaveFamilyUsecase::operator()(qint64 familyId) {
    auto repository = m_repository;
    auto departures = m_departures;
    auto result = co_await repository->leaveFamily(familyId);
    // The notification comes before co_return, so by the time the caller resumes the listener has
    // already run for this family.
    if (result.ok() && departures)
        departures->onFamilyDeparted(familyId);
    co_return result;
}

QCoro::Task<Result<QList<FamilyMemberEntity>>> FetchFamilyMembersUsecase::operator()(qint64 familyId) {
    auto repository = m_repository;
    co_return co_await repository->getMembers(familyId);
}

QCoro::Task<Result<OwnershipStateEntity>> CancelLiquidationUsecase::operator()(qint64 familyId) {
    auto repository = m_repository;
    co_return co_await repository->cancelLiquidation(familyId);
}

QCoro::Task<Result<ExportPlanEntity>> FetchExportPlanUsecase::operator()(qint64 familyId) {
    auto repository = m_repository;
    co_return co_await repository->getExportPlan(familyId);
}

QCoro::Task<Result<void>> FetchExportChunkUsecase::operator()(FetchExportChunkParams params) {
    auto repository = m_repository;
    // The task is kept in a named local and moved into the await, since QCoro tasks can be moved
    // but not copied.
    auto task = repository->getExportChunk(params.familyId, params.chunkIndex, params.targetPath,
                                           params.expectedBytes, params.cancel);
    co_return co_await std::move(task);
}

QCoro::Task<Result<EvacuationResultEntity>>
EvacuateToPersonalUsecase::operator()(EvacuateToPersonalParams params) {
    auto repository = m_repository;
    // The id list can be moved because params belongs to this coroutine's frame and is not read
    // again.
    co_return co_await repository->evacuateToPersonal(params.familyId, std::move(params.mediaFileIds));
}
