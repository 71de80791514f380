/*
 * Declares the families repository that implements the domain interface on top of FamiliesApi.
 * Requests are coroutines that end in a Result, and the static converters translate reply models
 * into entities without needing an instance. The object holds two shared pointers and no other
 * state, so its calls do not depend on one another or on their order.
 */
#pragma once

#include "data/families/families_api.h"
#include "domain/families/families_repository.h"

#include <memory>

// A forward declaration is enough here: a shared_ptr to an incomplete type can be stored and
// copied, and just the .cpp calls the logger.
class IAppLogger;

class FamiliesRepositoryImpl : public IFamiliesRepository {
public:
    // The logger hears when an archive's length differs from the export plan's (none: not told).
    explicit FamiliesRepositoryImpl(std::shared_ptr<FamiliesApi> api, std::shared_ptr<IAppLogger> logger = nullptr)
        : m_api(std::move(api))
        , m_logger(std::move(logger)) {}

    // Failures are meant to be read from the Result after awaiting, not from the task itself.
    QCoro::Task<Result<QList<FamilyEntity>>> getFamilies() override;
    QCoro::Task<Result<FamilyRolesCatalogEntity>> getRoles() override;
    QCoro::Task<Result<FamilyDetailEntity>> getFamily(qint64 familyId) override;
    QCoro::Task<Result<FamilyEntity>> setFamilyAi(qint64 familyId, bool enabled) override;
    QCoro::Task<Result<OwnershipStateEntity>> deleteFamily(qint64 familyId) override;
    QCoro::Task<Result<void>> leaveFamily(qint64 familyId) override;
    QCoro::Task<Result<QList<FamilyMemberEntity>>> getMembers(qint64 familyId) override;
    QCoro::Task<Result<OwnershipStateEntity>> cancelLiquidation(qint64 familyId) override;
    QCoro::Task<Result<ExportPlanEntity>> getExportPlan(qint64 familyId) override;
    // Strings, lists and the token are taken by value across these coroutines: the copy lives in
    // the coroutine frame, while a reference could dangle once the caller's expression has ended.
    QCoro::Task<Result<void>> getExportChunk(qint64 familyId, qint64 chunkIndex, QString targetPath,
                                             std::optional<qint64> expectedBytes,
                                             std::shared_ptr<HttpCancelToken> cancel) override;
    QCoro::Task<Result<EvacuationResultEntity>> evacuateToPersonal(qint64 familyId,
                                                                   QList<qint64> mediaFileIds) override;
    QCoro::Task<Result<AcceptInviteResultEntity>> acceptInvite(QString token) override;
    QCoro::Task<Result<InvitePreviewEntity>> previewInvite(QString token) override;
    QCoro::Task<Result<QList<FamilyInviteEntity>>> getInvites(qint64 familyId) override;
    QCoro::Task<Result<FamilyInviteEntity>> createInvite(qint64 familyId, qint64 roleId,
                                                         std::optional<QString> email,
                                                         std::optional<QString> phone, QString kind) override;
    QCoro::Task<Result<void>> deleteInvite(qint64 familyId, qint64 inviteId) override;
    QCoro::Task<Result<void>> removeMember(qint64 familyId, qint64 userId) override;
    QCoro::Task<Result<void>> updateMemberRole(qint64 familyId, qint64 userId, QString roleCode) override;
    QCoro::Task<Result<OwnershipStateEntity>> transferOwnership(qint64 familyId, qint64 successorUserId) override;
    QCoro::Task<Result<OwnershipStateEntity>> acceptOwnership(qint64 familyId) override;
    QCoro::Task<Result<OwnershipStateEntity>> declineOwnership(qint64 familyId,
                                                               qint64 nextSuccessorUserId) override;
    // Can issue two requests, so it takes longer than its siblings and fails if either of them
    // fails.
    QCoro::Task<Result<QList<FamilyMemberEntity>>> getSuccessors(qint64 familyId) override;
    QCoro::Task<Result<FamilyEntity>> createFamily(QString name) override;

    // The conversions, public for the tests of the readers.
    static FamilyEntity toEntity(const FamilyModel& model);
    // Has its own name because it takes the same FamilyModel as a toEntity overload, and overloads
    // cannot differ by return type alone.
    static FamilyDetailEntity toDetailEntity(const FamilyModel& model);
    static FamilyMemberEntity toEntity(const FamilyMemberModel& model);
    static FamilyRolesCatalogEntity toEntity(const FamilyRolesResponse& response);
    static ExportPlanEntity toEntity(const ExportPlanResponse& response);
    static EvacuationResultEntity toEntity(const EvacuateToPersonalResponse& response);
    static FamilyInviteEntity toEntity(const FamilyInviteModel& model);
    static InvitePreviewEntity toEntity(const InvitePreviewResponse& response);
    // The members named by the successor ids, in their order; an id without a member is dropped.
    static QList<FamilyMemberEntity> successorMembers(const QList<qint64>& successorIds,
                                                      const QList<FamilyMemberModel>& members);

private:
    // Must not be null: the request methods dereference it without a test. Shared ownership lets a
    // running request outlast this object.
    std::shared_ptr<FamiliesApi> m_api;
    // May be null, in which case a length mismatch goes unreported and the download behaves the
    // same.
    std::shared_ptr<IAppLogger> m_logger;
};
