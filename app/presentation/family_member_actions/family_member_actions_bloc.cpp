/*
 * Changes the role of one family member or removes the member, and reports progress through a
 * single state. Both actions follow the same path: refuse while submitting, emit submitting, await
 * the use case, then emit success or failure. They share the submitting status, so a role change
 * and a removal cannot overlap.
 */
#include "presentation/family_member_actions/family_member_actions_bloc.h"

#include "core/di/service_locator.h"

#include <QPointer>

QString FamilyMemberActionsState::statusName() const {
    switch (status) {
    case FamilyMemberActionsStatus::idle:
        return QStringLiteral("idle");
    case FamilyMemberActionsStatus::submitting:
        return QStringLiteral("submitting");
    case FamilyMemberActionsStatus::roleUpdated:
        return QStringLiteral("roleUpdated");
    case FamilyMemberActionsStatus::removed:
        return QStringLiteral("removed");
    case FamilyMemberActionsStatus::failure:
        return QStringLiteral("failure");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

FamilyMemberActionsBloc::FamilyMemberActionsBloc(qint64 familyId, qint64 userId, const QString& initialRoleCode,
                                                 std::shared_ptr<UpdateMemberRoleUsecase> updateRole,
                                                 std::shared_ptr<RemoveMemberUsecase> removeMember, QObject* parent)
    : QObject(parent)
    , m_familyId(familyId)
    , m_userId(userId)
    , m_initialRoleCode(initialRoleCode)
    , m_updateRole(std::move(updateRole))
    , m_removeMember(std::move(removeMember)) {
    // Set directly, without a signal, since nothing can be connected during construction.
    m_state.selectedRoleCode = initialRoleCode;
}

// The ids start at 0, and the handlers copy them on entry, so the real ids must be in place before
// an action starts.
FamilyMemberActionsBloc::FamilyMemberActionsBloc(QObject* parent)
    : FamilyMemberActionsBloc(0, 0, QString(), sl().get<UpdateMemberRoleUsecase>(), sl().get<RemoveMemberUsecase>(),
                              parent) {}

void FamilyMemberActionsBloc::setInitialRoleCode(const QString& code) {
    if (code == m_initialRoleCode)
        return;
    m_initialRoleCode = code;
    emit membersChanged();
    // The code follows into the selection only while idle, so a late value cannot replace a role
    // the user has already picked. The property itself changes in every status.
    if (m_state.status == FamilyMemberActionsStatus::idle) {
        FamilyMemberActionsState next = m_state;
        next.selectedRoleCode = code;
        emitState(std::move(next));
    }
}

// Compares nothing: every call signals, even for an equal state.
void FamilyMemberActionsBloc::emitState(FamilyMemberActionsState next) {
    m_state = std::move(next);
    emit stateChanged();
}

void FamilyMemberActionsBloc::changeRole(const QString& roleCode) {
    // The coroutine runs up to its first suspension within this call, so the submitting state is
    // normally visible when it returns.
    QCoro::connect(handleRoleChange(roleCode), this, [] {});
}

void FamilyMemberActionsBloc::remove() {
    QCoro::connect(handleRemove(), this, [] {});
}

QCoro::Task<void> FamilyMemberActionsBloc::handleRoleChange(QString roleCode) {
    // Choosing the role already selected sends no request; at first that is the initial role.
    if (m_state.isSubmitting() || roleCode == m_state.selectedRoleCode)
        co_return;
    // The coroutine can outlive the bloc, for example when the view closes; this pointer then
    // turns null and the answer is dropped.
    QPointer<FamilyMemberActionsBloc> self(this);
    auto updateRole = m_updateRole;
    const UpdateMemberRoleParams params{m_familyId, m_userId, roleCode};
    FamilyMemberActionsState submitting = m_state;
    submitting.status = FamilyMemberActionsStatus::submitting;
    // The new role is shown as selected at once, before the answer arrives.
    submitting.selectedRoleCode = roleCode;
    submitting.errorMessage.clear();
    emitState(std::move(submitting));

    auto request = (*updateRole)(params);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    FamilyMemberActionsState next = self->m_state;
    if (result.ok()) {
        next.status = FamilyMemberActionsStatus::roleUpdated;
    } else {
        next.status = FamilyMemberActionsStatus::failure;
        next.errorMessage = result.failure().message;
    }
    self->emitState(std::move(next));
}

QCoro::Task<void> FamilyMemberActionsBloc::handleRemove() {
    if (m_state.isSubmitting())
        co_return;
    QPointer<FamilyMemberActionsBloc> self(this);
    // Held by the frame, so the use case lives until the request ends even if the bloc does not.
    auto removeMember = m_removeMember;
    const RemoveMemberParams params{m_familyId, m_userId};
    FamilyMemberActionsState submitting = m_state;
    submitting.status = FamilyMemberActionsStatus::submitting;
    // Clears the message of an earlier failure, so it does not linger beside the new attempt.
    submitting.errorMessage.clear();
    emitState(std::move(submitting));

    auto request = (*removeMember)(params);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    FamilyMemberActionsState next = self->m_state;
    if (result.ok()) {
        // Only the status tells of the removal; ids and selected role stay as they were.
        next.status = FamilyMemberActionsStatus::removed;
    } else {
        next.status = FamilyMemberActionsStatus::failure;
        next.errorMessage = result.failure().message;
    }
    self->emitState(std::move(next));
}
