/*
 * Wraps family operations in small callable classes, each built with a shared repository and
 * awaited through operator(). The constructors only store pointers, so no request starts before
 * the call. Several inputs are bundled into a params struct passed by value, which gives the
 * coroutine its own copy. Deleting and leaving also hold a listener for the departure. The export
 * pair works in order: the plan lists the chunks, then one call per chunk fetches its archive.
 */
#pragma once

#include "domain/families/families_repository.h"

#include <memory>

// One use case per repository operation; each forwards its single call.

class FetchFamiliesUsecase {
public:
    explicit FetchFamiliesUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~FetchFamiliesUsecase() = default;
    // Virtual, so a subclass can supply the list of families in its own way.
    virtual QCoro::Task<Result<QList<FamilyEntity>>> operator()();

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

// FamilyRolesCache shares this object and awaits it in ensureLoaded; the virtual call lets a
// subclass supply the catalog instead.
class FetchFamilyRolesUsecase {
public:
    explicit FetchFamilyRolesUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    virtual ~FetchFamilyRolesUsecase() = default;
    virtual QCoro::Task<Result<FamilyRolesCatalogEntity>> operator()();

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

class FetchFamilyDetailUsecase {
public:
    explicit FetchFamilyDetailUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<FamilyDetailEntity>> operator()(qint64 familyId);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct SetFamilyAiParams {
    qint64 familyId = 0;
    // The wanted state, not a toggle, so sending the same value again asks for the same outcome.
    bool enabled = false;
};

class SetFamilyAiUsecase {
public:
    explicit SetFamilyAiUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<FamilyEntity>> operator()(SetFamilyAiParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct DeleteFamilyParams {
    qint64 familyId = 0;
};

// On success the departure listener hears of it, so a scope inside the deleted family ends.
class DeleteFamilyUsecase {
public:
    // The empty default is a null pointer: without a listener the deletion still runs and simply
    // tells nobody.
    DeleteFamilyUsecase(std::shared_ptr<IFamiliesRepository> repository,
                        std::shared_ptr<IFamilyDepartureListener> departures = {})
        : m_repository(std::move(repository))
        , m_departures(std::move(departures)) {}
    QCoro::Task<Result<OwnershipStateEntity>> operator()(DeleteFamilyParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
    // Shared ownership lets a call under way keep the listener alive through its own copy until it
    // has notified.
    std::shared_ptr<IFamilyDepartureListener> m_departures;
};

// On success the departure listener hears of it, so a scope inside the family left ends.
class LeaveFamilyUsecase {
public:
    LeaveFamilyUsecase(std::shared_ptr<IFamiliesRepository> repository,
                       std::shared_ptr<IFamilyDepartureListener> departures = {})
        : m_repository(std::move(repository))
        , m_departures(std::move(departures)) {}
    QCoro::Task<Result<void>> operator()(qint64 familyId);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
    std::shared_ptr<IFamilyDepartureListener> m_departures;
};

class FetchFamilyMembersUsecase {
public:
    explicit FetchFamilyMembersUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<QList<FamilyMemberEntity>>> operator()(qint64 familyId);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

class CancelLiquidationUsecase {
public:
    explicit CancelLiquidationUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<OwnershipStateEntity>> operator()(qint64 familyId);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

class FetchExportPlanUsecase {
public:
    explicit FetchExportPlanUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<ExportPlanEntity>> operator()(qint64 familyId);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct FetchExportChunkParams {
    qint64 familyId = 0;
    qint64 chunkIndex = 0;
    QString targetPath;                   // the archive's file
    // When absent, only the length announced with the answer is left to judge whether the archive
    // is whole.
    std::optional<qint64> expectedBytes;  // the plan's size of the chunk
    // Shared with the caller, which keeps its own pointer so that it can stop the transfer while
    // this call is suspended.
    std::shared_ptr<HttpCancelToken> cancel;
};

// Fetches one archive per call; a caller wanting the entire export repeats it for each chunk of
// the plan.
class FetchExportChunkUsecase {
public:
    explicit FetchExportChunkUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> operator()(FetchExportChunkParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};

struct EvacuateToPersonalParams {
    qint64 familyId = 0;
    // Outcomes come back item by item in EvacuationResultEntity, so even a successful Result has
    // to be read per file.
    QList<qint64> mediaFileIds;
};

class EvacuateToPersonalUsecase {
public:
    explicit EvacuateToPersonalUsecase(std::shared_ptr<IFamiliesRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<Result<EvacuationResultEntity>> operator()(EvacuateToPersonalParams params);

private:
    std::shared_ptr<IFamiliesRepository> m_repository;
};
