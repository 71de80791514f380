/*
 * Carries out the invitation, membership and ownership use cases as QCoro coroutines. Each call
 * copies the repository pointer, awaits one repository operation and returns its Result unchanged,
 * so a Failure reaches the caller as it came. Nothing is checked or cached here: zero ids and
 * empty texts go through as they are. Only invite creation departs from its input, by fixing the
 * kind.
 */
#include "domain/families/families_membership_usecases.h"

// Each call keeps its repository alive in a local, so a use case dropped by its caller mid-call is safe.

QCoro::Task<Result<AcceptInviteResultEntity>> AcceptInviteUsecase::operator()(QString token) {
    // The copy must be taken before the first suspension, since afterwards this object may be gone
    // and m_repository with it.
    auto repository = m_repository;
    co_return co_await repository->acceptInvite(token);
}

// The token is taken by value, so the coroutine frame owns it until the answer arrives, even if
// the caller's string is gone.
QCoro::Task<Result<InvitePreviewEntity>> PreviewInviteUsecase::operator()(QString token) {
    auto repository = m_repository;
    co_return co_await repository->previewInvite(token);
}

QCoro::Task<Result<QList<FamilyInviteEntity>>> FetchInvitesUsecase::operator()(qint64 familyId) {
    auto repository = m_repository;
    co_return co_await repository->getInvites(familyId);
}

QCoro::Task<Result<FamilyInviteEntity>> CreateInviteUsecase::operator()(CreateInviteParams params) {
    auto repository = m_repository;
    // Every invite is a single-use one, whatever kind was asked for.
    const QString kind = QStringLiteral("single");
    // An absent email or phone stays an empty optional, so the repository can tell it from one
    // that was given but blank.
    co_return co_await repository->createInvite(params.familyId, params.roleId, params.email, params.phone, kind);
}

QCoro::Task<Result<void>> DeleteInviteUsecase::operator()(DeleteInviteParams params) {
    auto repository = m_repository;
    co_return co_await repository->deleteInvite(params.familyId, params.inviteId);
}

QCoro::Task<Result<void>> RemoveMemberUsecase::operator()(RemoveMemberParams params) {
    auto repository = m_repository;
    co_return co_await repository->removeMember(params.familyId, params.userId);
}

QCoro::Task<Result<void>> UpdateMemberRoleUsecase::operator()(UpdateMemberRoleParams params) {
    auto repository = m_repository;
    co_return co_await repository->updateMemberRole(params.familyId, params.userId, params.roleCode);
}

QCoro::Task<Result<OwnershipStateEntity>> TransferOwnershipUsecase::operator()(TransferOwnershipParams params) {
    auto repository = m_repository;
    co_return co_await repository->transferOwnership(params.familyId, params.successorUserId);
}

QCoro::Task<Result<OwnershipStateEntity>> AcceptOwnershipUsecase::operator()(qint64 familyId) {
    auto repository = m_repository;
    co_return co_await repository->acceptOwnership(familyId);
}

QCoro::Task<Result<OwnershipStateEntity>> DeclineOwnershipUsecase::operator()(DeclineOwnershipParams params) {
    auto repository = m_repository;
    co_return co_await repository->declineOwnership(params.familyId, params.nextSuccessorUserId);
}

QCoro::Task<Result<QList<FamilyMemberEntity>>> FetchSuccessorsUsecase::operator()(qint64 familyId) {
    auto repository = m_repository;
    co_return co_await repository->getSuccessors(familyId);
}

QCoro::Task<Result<FamilyEntity>> CreateFamilyUsecase::operator()(QString name) {
    auto repository = m_repository;
    co_return co_await repository->createFamily(name);
}
