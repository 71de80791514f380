#pragma once

#include "domain/families/families_membership_usecases.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

enum class FamilyMemberActionsStatus { idle, submitting, roleUpdated, removed, failure };

// What the member sheet shows. No value equality: every emitted state is new.
struct FamilyMemberActionsState {
    Q_GADGET
    QML_VALUE_TYPE(familyMemberActionsState)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(bool isSubmitting READ isSubmitting CONSTANT)
    Q_PROPERTY(QString selectedRoleCode MEMBER selectedRoleCode CONSTANT)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage CONSTANT)
public:
    FamilyMemberActionsStatus status = FamilyMemberActionsStatus::idle;
    QString selectedRoleCode;
    QString errorMessage;

    QString statusName() const;
    bool isSubmitting() const { return status == FamilyMemberActionsStatus::submitting; }
};

// Changing one member's role or removing the member. A request while one runs is dropped, and so is
// the role already selected; after a refused change the requested role stays selected.
class FamilyMemberActionsBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 familyId MEMBER m_familyId NOTIFY membersChanged)
    Q_PROPERTY(qint64 userId MEMBER m_userId NOTIFY membersChanged)
    // The member's role when the sheet opens: the first selection.
    Q_PROPERTY(QString initialRoleCode READ initialRoleCode WRITE setInitialRoleCode NOTIFY membersChanged)
    Q_PROPERTY(FamilyMemberActionsState state READ state NOTIFY stateChanged)
public:
    explicit FamilyMemberActionsBloc(QObject* parent = nullptr);
    FamilyMemberActionsBloc(qint64 familyId, qint64 userId, const QString& initialRoleCode,
                            std::shared_ptr<UpdateMemberRoleUsecase> updateRole,
                            std::shared_ptr<RemoveMemberUsecase> removeMember, QObject* parent = nullptr);

    const FamilyMemberActionsState& state() const { return m_state; }
    QString initialRoleCode() const { return m_initialRoleCode; }
    void setInitialRoleCode(const QString& code);

    Q_INVOKABLE void changeRole(const QString& roleCode);
    Q_INVOKABLE void remove();
    QCoro::Task<void> handleRoleChange(QString roleCode);
    QCoro::Task<void> handleRemove();

signals:
    void membersChanged();
    void stateChanged();

private:
    void emitState(FamilyMemberActionsState next);

    qint64 m_familyId = 0;
    qint64 m_userId = 0;
    QString m_initialRoleCode;
    std::shared_ptr<UpdateMemberRoleUsecase> m_updateRole;
    std::shared_ptr<RemoveMemberUsecase> m_removeMember;
    FamilyMemberActionsState m_state;
};
