#pragma once

#include "core/error/result.h"
#include "domain/families/family_entities.h"
#include "domain/families/family_roles_catalog.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

#include <memory>

class HttpCancelToken;

// The families of the calling user on the server. Every operation yields a Failure or its value.
class IFamiliesRepository {
public:
    virtual ~IFamiliesRepository() = default;

    virtual QCoro::Task<Result<QList<FamilyEntity>>> getFamilies() = 0;
    virtual QCoro::Task<Result<FamilyRolesCatalogEntity>> getRoles() = 0;
    virtual QCoro::Task<Result<FamilyDetailEntity>> getFamily(qint64 familyId) = 0;
    virtual QCoro::Task<Result<FamilyEntity>> setFamilyAi(qint64 familyId, bool enabled) = 0;
    virtual QCoro::Task<Result<OwnershipStateEntity>> deleteFamily(qint64 familyId) = 0;
    virtual QCoro::Task<Result<void>> leaveFamily(qint64 familyId) = 0;
    virtual QCoro::Task<Result<QList<FamilyMemberEntity>>> getMembers(qint64 familyId) = 0;
    virtual QCoro::Task<Result<OwnershipStateEntity>> cancelLiquidation(qint64 familyId) = 0;
    virtual QCoro::Task<Result<ExportPlanEntity>> getExportPlan(qint64 familyId) = 0;
    // Streams one export archive into `targetPath`: written beside it under a hidden name and moved
    // over it only when whole (the announced length, and `expectedBytes` when known); an empty or
    // short answer leaves any file already at `targetPath` as it was. `cancel` stops it in flight.
    virtual QCoro::Task<Result<void>> getExportChunk(qint64 familyId, qint64 chunkIndex, QString targetPath,
                                                     std::optional<qint64> expectedBytes,
                                                     std::shared_ptr<HttpCancelToken> cancel) = 0;
    virtual QCoro::Task<Result<EvacuationResultEntity>> evacuateToPersonal(qint64 familyId,
                                                                           QList<qint64> mediaFileIds) = 0;

    virtual QCoro::Task<Result<AcceptInviteResultEntity>> acceptInvite(QString token) = 0;
    virtual QCoro::Task<Result<InvitePreviewEntity>> previewInvite(QString token) = 0;
    virtual QCoro::Task<Result<QList<FamilyInviteEntity>>> getInvites(qint64 familyId) = 0;
    // The invite kind is taken but every invite is sent as "single".
    virtual QCoro::Task<Result<FamilyInviteEntity>> createInvite(qint64 familyId, qint64 roleId,
                                                                 std::optional<QString> email,
                                                                 std::optional<QString> phone,
                                                                 QString kind) = 0;
    virtual QCoro::Task<Result<void>> deleteInvite(qint64 familyId, qint64 inviteId) = 0;
    virtual QCoro::Task<Result<void>> removeMember(qint64 familyId, qint64 userId) = 0;
    virtual QCoro::Task<Result<void>> updateMemberRole(qint64 familyId, qint64 userId, QString roleCode) = 0;
    virtual QCoro::Task<Result<OwnershipStateEntity>> transferOwnership(qint64 familyId,
                                                                        qint64 successorUserId) = 0;
    virtual QCoro::Task<Result<OwnershipStateEntity>> acceptOwnership(qint64 familyId) = 0;
    virtual QCoro::Task<Result<OwnershipStateEntity>> declineOwnership(qint64 familyId,
                                                                       qint64 nextSuccessorUserId) = 0;
    // The members who may receive the family, in the server's order of successors.
    virtual QCoro::Task<Result<QList<FamilyMemberEntity>>> getSuccessors(qint64 familyId) = 0;
    // The name is sent as given.
    virtual QCoro::Task<Result<FamilyEntity>> createFamily(QString name) = 0;
};

// Told when the user is no longer a member of a family (left it or deleted it), so that nothing keeps
// working inside it.
class IFamilyDepartureListener {
public:
    virtual ~IFamilyDepartureListener() = default;
    virtual void onFamilyDeparted(qint64 familyId) = 0;
};
