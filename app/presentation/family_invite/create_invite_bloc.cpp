/*
 * Drives the invite form of one family: it loads roles and pending invites, creates and revokes
 * invites, and converts the state into values QML can read. The invokable methods start coroutines
 * that copy the use case and ids they need before awaiting, check afterwards that the bloc still
 * exists, and build the next state from the one current at that moment. All state changes pass
 * through emitState(). handleStart() supplies the roles and the selection without which
 * handleSubmit() does nothing.
 */
#include "presentation/family_invite/create_invite_bloc.h"

#include "core/di/service_locator.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/family_invite/invite_format.h"

#include <QPointer>

namespace {
// Reduces roles to their codes for the state comparison. Order counts: the codes a, b differ from
// b, a.
QStringList codesOf(const QList<FamilyRoleDefEntity>& roles) {
    QStringList codes;
    for (const auto& role : roles)
        codes << role.code;
    return codes;
}
} // namespace

QString CreateInviteState::statusName() const {
    switch (status) {
    case CreateInviteStatus::loadingList:
        return QStringLiteral("loadingList");
    case CreateInviteStatus::form:
        return QStringLiteral("form");
    case CreateInviteStatus::submitting:
        return QStringLiteral("submitting");
    case CreateInviteStatus::result:
        return QStringLiteral("result");
    case CreateInviteStatus::failure:
        return QStringLiteral("failure");
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new status has no case here.
    return {};
}

QVariantList CreateInviteState::rolesValue() const {
    QVariantList out;
    for (const auto& role : roles)
        out << QVariant::fromValue(role);
    return out;
}

// hasUrl applies the same blank test as InviteLinks, so a view can hide actions that would be
// refused. The URL itself is passed on untrimmed.
QVariantMap inviteValue(const FamilyInviteEntity& invite) {
    return {{QStringLiteral("id"), invite.id},
            {QStringLiteral("token"), invite.token},
            {QStringLiteral("shortToken"), InviteFormat::shortToken(invite.token)},
            {QStringLiteral("inviteUrl"), invite.inviteUrl},
            {QStringLiteral("hasUrl"), !invite.inviteUrl.trimmed().isEmpty()},
            {QStringLiteral("roleId"), invite.roleId},
            {QStringLiteral("createdAt"), invite.createdAt},
            {QStringLiteral("expiresAt"), invite.expiresAt},
            {QStringLiteral("validityHours"), InviteFormat::validityHours(invite)}};
}

QVariantList CreateInviteState::invitesValue() const {
    QVariantList out;
    for (const auto& invite : invites)
        out << inviteValue(invite);
    return out;
}

// An empty map stands for no active invite, so its keys read as undefined in QML.
QVariantMap CreateInviteState::activeInviteValue() const {
    return activeInvite ? inviteValue(*activeInvite) : QVariantMap();
}

bool CreateInviteState::operator==(const CreateInviteState& other) const {
    return status == other.status && codesOf(roles) == codesOf(other.roles) &&
           selectedRoleCode() == other.selectedRoleCode() && contact == other.contact && invites == other.invites &&
           activeInvite == other.activeInvite && errorMessage == other.errorMessage;
}

CreateInviteBloc::CreateInviteBloc(qint64 familyId, std::shared_ptr<FetchInvitesUsecase> fetchInvites,
                                   std::shared_ptr<CreateInviteUsecase> createInvite,
                                   std::shared_ptr<DeleteInviteUsecase> deleteInvite,
                                   std::shared_ptr<FamilyRolesCache> rolesCache, QObject* parent)
    : QObject(parent)
    , m_familyId(familyId)
    , m_fetchInvites(std::move(fetchInvites))
    , m_createInvite(std::move(createInvite))
    , m_deleteInvite(std::move(deleteInvite))
    , m_rolesCache(std::move(rolesCache)) {}

// For creation from QML: the family id is 0 until the familyId property is set, which has to
// happen before start().
CreateInviteBloc::CreateInviteBloc(QObject* parent)
    : CreateInviteBloc(0, sl().get<FetchInvitesUsecase>(), sl().get<CreateInviteUsecase>(),
                       sl().get<DeleteInviteUsecase>(), sl().get<FamilyRolesCache>(), parent) {}

// Stores and announces the id but loads nothing; the new family's list needs a call to start(). A
// handler already running keeps the id it copied.
void CreateInviteBloc::setFamilyId(qint64 familyId) {
    if (familyId == m_familyId)
        return;
    m_familyId = familyId;
    emit familyIdChanged();
}

void CreateInviteBloc::emitState(CreateInviteState next) {
    if (next == m_state)
        return;
    // The member is replaced before the signal, so a slot that reads state() gets the new value.
    m_state = std::move(next);
    emit stateChanged();
}

void CreateInviteBloc::start() {
    // A QCoro task runs at once up to its first suspension, so the loadingList state is already
    // set when start() returns. The context object covers only the empty callback; the coroutine
    // itself can outlive the bloc, hence the QPointer checks in the handlers.
    QCoro::connect(handleStart(), this, [] {});
}

void CreateInviteBloc::submit() {
    QCoro::connect(handleSubmit(), this, [] {});
}

void CreateInviteBloc::revoke(qint64 inviteId) {
    QCoro::connect(handleRevoke(inviteId), this, [] {});
}

// Stores the whole role, not just its code, because handleSubmit() sends the role's id. A code
// that is not in the list leaves the selection as it is.
void CreateInviteBloc::changeRole(const QString& roleCode) {
    for (const auto& role : m_state.roles) {
        if (role.code == roleCode) {
            CreateInviteState next = m_state;
            next.selectedRole = role;
            emitState(std::move(next));
            // emitState() has just replaced m_state, whose roles this loop walks, so the loop must
            // end here.
            return;
        }
    }
}

void CreateInviteBloc::changeContact(const QString& contact) {
    CreateInviteState next = m_state;
    next.contact = contact;
    emitState(std::move(next));
}

// Role, contact and invites stay. The active invite stays too, but showsResult() also requires the
// result status, so the form appears.
void CreateInviteBloc::requestForm() {
    CreateInviteState next = m_state;
    next.status = CreateInviteStatus::form;
    next.errorMessage.clear();
    emitState(std::move(next));
}

QCoro::Task<void> CreateInviteBloc::handleStart() {
    // Turns null when the bloc is destroyed during an await; after each await it must be tested
    // before a member is touched.
    QPointer<CreateInviteBloc> self(this);
    // The shared pointers are copied into the coroutine's frame, which keeps the cache and the use
    // case alive if the bloc goes away meanwhile.
    auto rolesCache = m_rolesCache;
    auto fetchInvites = m_fetchInvites;
    const qint64 familyId = m_familyId;
    {
        CreateInviteState loading = m_state;
        loading.status = CreateInviteStatus::loadingList;
        emitState(std::move(loading));
    }
    co_await rolesCache->ensureLoaded();
    if (!self)
        co_return;
    const FamilyRolesCatalogEntity catalog = rolesCache->effectiveCatalog();
    const QList<FamilyRoleDefEntity> roles = catalog.selectableRoles();
    std::optional<FamilyRoleDefEntity> preselected = catalog.roleByCode(QStringLiteral("member_full"));
    // With neither the preferred code nor a selectable role, the selection stays empty and
    // handleSubmit() returns at once.
    if (!preselected && !roles.isEmpty())
        preselected = roles.first();

    auto request = (*fetchInvites)(familyId);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    // Read again after the awaits, so a contact typed during loading survives.
    CreateInviteState next = self->m_state;
    next.roles = roles;
    next.selectedRole = preselected;
    // The roles were set above, so the form is usable even though the list failed.
    if (!result.ok()) {
        // Without the list the sheet simply offers the form; the message is not shown.
        next.status = CreateInviteStatus::form;
        self->emitState(std::move(next));
        co_return;
    }
    // Invites that are not pending are dropped and the order is kept: from 7 (not pending), 8 and
    // 9 (both pending) the state holds 8 and 9 and shows 8.
    QList<FamilyInviteEntity> pending;
    for (const auto& invite : result.value())
        if (invite.status == FamilyInviteStatus::pending)
            pending << invite;
    next.invites = pending;
    if (pending.isEmpty()) {
        next.status = CreateInviteStatus::form;
        next.activeInvite.reset();
    } else {
        next.status = CreateInviteStatus::result;
        next.activeInvite = pending.first();
    }
    self->emitState(std::move(next));
}

QCoro::Task<void> CreateInviteBloc::handleSubmit() {
    // Ignores a second submit while one is running. Emitting the submitting state before the
    // request is what makes this check work.
    if (m_state.isSubmitting() || !m_state.selectedRole)
        co_return;
    QPointer<CreateInviteBloc> self(this);
    auto createInvite = m_createInvite;
    // Split only now, since the state keeps the contact as typed. A blank contact leaves both
    // e-mail and phone unset, and the invite is still requested.
    const InviteFormat::Contact contact = InviteFormat::splitContact(m_state.contact);
    CreateInviteParams params;
    params.familyId = m_familyId;
    params.roleId = m_state.selectedRole->id;
    params.email = contact.email;
    params.phone = contact.phone;
    {
        CreateInviteState submitting = m_state;
        submitting.status = CreateInviteStatus::submitting;
        submitting.errorMessage.clear();
        emitState(std::move(submitting));
    }

    auto request = (*createInvite)(params);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    // Role and contact changes made meanwhile are kept.
    CreateInviteState next = self->m_state;
    if (result.ok()) {
        next.status = CreateInviteStatus::result;
        // Put in front, so the newest invite is also the first candidate when handleRevoke() needs
        // a replacement.
        next.invites.prepend(result.value());
        next.activeInvite = result.value();
        next.contact.clear();
    } else {
        // The contact and the role are kept, so the user can submit again without retyping.
        next.status = CreateInviteStatus::failure;
        next.errorMessage = result.failure().message;
    }
    self->emitState(std::move(next));
}

// Has no busy check, so several revocations may run side by side; each removes only its own id.
QCoro::Task<void> CreateInviteBloc::handleRevoke(qint64 inviteId) {
    QPointer<CreateInviteBloc> self(this);
    auto deleteInvite = m_deleteInvite;
    const DeleteInviteParams params{m_familyId, inviteId};
    auto request = (*deleteInvite)(params);
    auto result = co_await std::move(request);
    if (!self)
        co_return;
    // Applied to the list as it is now: another revocation may have finished meanwhile.
    CreateInviteState next = self->m_state;
    if (!result.ok()) {
        // Only the message changes: the invite stays in the list and the current view stays open.
        next.errorMessage = result.failure().message;
        self->emitState(std::move(next));
        co_return;
    }
    next.invites.removeIf([inviteId](const FamilyInviteEntity& invite) { return invite.id == inviteId; });
    // Revoking an invite that is not shown keeps the shown one. With invites 5, 4, 3 and 5 active,
    // revoking 5 shows 4, while revoking 3 still shows 5. When the last one goes, the form
    // returns.
    if (next.activeInvite && next.activeInvite->id == inviteId) {
        if (next.invites.isEmpty())
            next.activeInvite.reset();
        else
            next.activeInvite = next.invites.first();
    }
    next.status = next.activeInvite ? CreateInviteStatus::result : CreateInviteStatus::form;
    self->emitState(std::move(next));
}
