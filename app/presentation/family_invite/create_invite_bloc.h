#pragma once

#include "domain/families/families_membership_usecases.h"
#include "domain/families/family_roles_catalog.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class FamilyRolesCache;

enum class CreateInviteStatus { loadingList, form, submitting, result, failure };

// What the invite sheet shows. Equal when the status, the role codes, the selected code, the contact,
// the invites, the active invite and the message are equal.
struct CreateInviteState {
    Q_GADGET
    QML_VALUE_TYPE(createInviteState)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(bool isLoadingList READ isLoadingList CONSTANT)
    Q_PROPERTY(bool isSubmitting READ isSubmitting CONSTANT)
    Q_PROPERTY(bool showsResult READ showsResult CONSTANT)
    Q_PROPERTY(QVariantList roles READ rolesValue CONSTANT)
    Q_PROPERTY(QString selectedRoleCode READ selectedRoleCode CONSTANT)
    Q_PROPERTY(QString contact MEMBER contact CONSTANT)
    Q_PROPERTY(QVariantList invites READ invitesValue CONSTANT)
    Q_PROPERTY(QVariantMap activeInvite READ activeInviteValue CONSTANT)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage CONSTANT)
public:
    CreateInviteStatus status = CreateInviteStatus::loadingList;
    QList<FamilyRoleDefEntity> roles; // the roles an invite may grant
    std::optional<FamilyRoleDefEntity> selectedRole;
    QString contact; // as typed
    QList<FamilyInviteEntity> invites; // pending, newest first after a creation
    std::optional<FamilyInviteEntity> activeInvite;
    QString errorMessage;

    QString statusName() const;
    bool isLoadingList() const { return status == CreateInviteStatus::loadingList; }
    bool isSubmitting() const { return status == CreateInviteStatus::submitting; }
    // The result view, else (but while loading) the form.
    bool showsResult() const { return status == CreateInviteStatus::result && activeInvite.has_value(); }
    QString selectedRoleCode() const { return selectedRole ? selectedRole->code : QString(); }
    QVariantList rolesValue() const;
    QVariantList invitesValue() const;
    QVariantMap activeInviteValue() const;

    bool operator==(const CreateInviteState& other) const;
};

// An invite as the sheet's views read it: id, token, shortToken, inviteUrl, hasUrl, roleId,
// createdAt, expiresAt, validityHours.
QVariantMap inviteValue(const FamilyInviteEntity& invite);

// The invite sheet of one family: its selectable roles, the form, the pending invites and the one
// shown as the result. A state equal to the current one is not emitted.
class CreateInviteBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 familyId READ familyId WRITE setFamilyId NOTIFY familyIdChanged)
    Q_PROPERTY(CreateInviteState state READ state NOTIFY stateChanged)
public:
    explicit CreateInviteBloc(QObject* parent = nullptr);
    CreateInviteBloc(qint64 familyId, std::shared_ptr<FetchInvitesUsecase> fetchInvites,
                     std::shared_ptr<CreateInviteUsecase> createInvite,
                     std::shared_ptr<DeleteInviteUsecase> deleteInvite, std::shared_ptr<FamilyRolesCache> rolesCache,
                     QObject* parent = nullptr);

    qint64 familyId() const { return m_familyId; }
    void setFamilyId(qint64 familyId);
    const CreateInviteState& state() const { return m_state; }

    // Each starts its handler and returns at once.
    Q_INVOKABLE void start();
    Q_INVOKABLE void changeRole(const QString& roleCode);
    Q_INVOKABLE void changeContact(const QString& contact);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void revoke(qint64 inviteId);
    Q_INVOKABLE void requestForm();

    QCoro::Task<void> handleStart();
    QCoro::Task<void> handleSubmit();
    QCoro::Task<void> handleRevoke(qint64 inviteId);

signals:
    void familyIdChanged();
    void stateChanged();

private:
    void emitState(CreateInviteState next);

    qint64 m_familyId = 0;
    std::shared_ptr<FetchInvitesUsecase> m_fetchInvites;
    std::shared_ptr<CreateInviteUsecase> m_createInvite;
    std::shared_ptr<DeleteInviteUsecase> m_deleteInvite;
    std::shared_ptr<FamilyRolesCache> m_rolesCache;
    CreateInviteState m_state;
};
