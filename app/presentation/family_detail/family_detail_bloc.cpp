/*
 * Loads one family's record, then its members and albums, and derives permissions, deadlines and
 * display rows from that state on each read. The load, the AI switch, leaving and deleting are
 * coroutines that copy the state, change the copy and hand it to emitState, the one place where
 * m_state is replaced and the notice and close signals are sent. After each wait they check that
 * the object still exists; a load also checks that no newer one has started.
 */
#include "presentation/family_detail/family_detail_bloc.h"

#include "core/design/form_validators.h"
#include "core/di/service_locator.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/family_shared/family_member_rules.h"
#include "presentation/family_shared/family_view_format.h"

#include <QPointer>

#include <algorithm>

FamilyDetailBloc::FamilyDetailBloc(Deps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {
    // A caller may pass its own clock; without one the day counts use the system time.
    if (!m_deps.now)
        m_deps.now = [] { return QDateTime::currentDateTime(); };
    // Permissions depend on the catalog as well as on m_state, so a catalog change is forwarded as
    // stateChanged directly; emitState would drop it because the state itself is equal.
    if (m_deps.roles)
        connect(m_deps.roles.get(), &FamilyRolesCache::catalogChanged, this, &FamilyDetailBloc::stateChanged);
}

FamilyDetailBloc::FamilyDetailBloc(QObject* parent)
    : FamilyDetailBloc(depsFromLocator(), parent) {}

FamilyDetailBloc::Deps FamilyDetailBloc::depsFromLocator() {
    Deps deps;
    deps.fetchDetail = sl().get<FetchFamilyDetailUsecase>();
    deps.fetchMembers = sl().get<FetchFamilyMembersUsecase>();
    deps.fetchAlbums = sl().get<FetchFamilyAlbumsUsecase>();
    deps.leave = sl().get<LeaveFamilyUsecase>();
    deps.deleteFamily = sl().get<DeleteFamilyUsecase>();
    deps.setAi = sl().get<SetFamilyAiUsecase>();
    deps.roles = sl().get<FamilyRolesCache>();
    deps.ai = sl().get<AiAccessCache>();
    return deps;
}

void FamilyDetailBloc::setFamilyId(qint64 familyId) {
    if (familyId == m_familyId)
        return;
    // Only the id changes here: the held detail, members and albums stay until a load replaces
    // them, which is why open calls load right after.
    m_familyId = familyId;
    emit familyIdChanged();
}

QString FamilyDetailBloc::statusName() const {
    switch (m_state.status) {
    case FamilyDetailStatus::initial:
        return QStringLiteral("initial");
    case FamilyDetailStatus::loading:
        return QStringLiteral("loading");
    case FamilyDetailStatus::loaded:
        return QStringLiteral("loaded");
    case FamilyDetailStatus::failure:
        return QStringLiteral("failure");
    }
    return {};
}

bool FamilyDetailBloc::isLoading() const {
    // The initial status counts as loading, so the moment before the first load does not look like
    // a finished load without a detail.
    return m_state.status == FamilyDetailStatus::initial || m_state.status == FamilyDetailStatus::loading;
}

const FamilyRolesCatalogEntity& FamilyDetailBloc::catalog() const {
    return m_deps.roles ? m_deps.roles->effectiveCatalog() : defaultFamilyRolesCatalog();
}

bool FamilyDetailBloc::canInvite() const {
    return catalog().hasFunction(codeOf(role()), QStringLiteral("add_member"));
}

bool FamilyDetailBloc::canRemoveMembers() const {
    return FamilyMemberRules::canRemove(role(), catalog());
}

bool FamilyDetailBloc::isLiquidating() const {
    return m_state.detail && m_state.detail->family.status == FamilyStatus::liquidating;
}

bool FamilyDetailBloc::isTransferPending() const {
    return m_state.detail && m_state.detail->family.status == FamilyStatus::ownershipTransferPending;
}

bool FamilyDetailBloc::canRespondToTransfer() const {
    // isTransferPending is true only while a detail is held, so the second test may read through
    // it.
    if (!isTransferPending() || !m_state.detail->pendingOwnerId)
        return false;
    for (const auto& member : m_state.members)
        if (member.isMe)
            return member.userId == *m_state.detail->pendingOwnerId;
    // Without the user's own row, for instance after the member list failed to load, nobody is
    // matched and the answer is no.
    return false;
}

int FamilyDetailBloc::liquidationDaysLeft() const {
    if (!m_state.detail || !m_state.detail->liquidationEndsAt)
        return -1;
    // The count is worked out against the clock on each read and not stored, so a binding sees a
    // new number only when stateChanged makes it read again.
    return int(FamilyViewFormat::wholeDaysLeft(m_state.detail->liquidationEndsAt, m_deps.now()));
}

int FamilyDetailBloc::transferDaysLeft() const {
    if (!m_state.detail || !m_state.detail->transferDeadline)
        return -1;
    return int(FamilyViewFormat::wholeDaysLeft(m_state.detail->transferDeadline, m_deps.now()));
}

std::optional<QString> FamilyDetailBloc::pendingOwnerName() const {
    if (!m_state.detail || !m_state.detail->pendingOwnerId)
        return std::nullopt;
    for (const auto& member : m_state.members)
        if (member.userId == *m_state.detail->pendingOwnerId)
            return member.username;
    // A pending owner who is not in the member list has no name here; pendingOwnerNameText turns
    // that into an empty string for QML.
    return std::nullopt;
}

bool FamilyDetailBloc::isManageable(qint64 userId) const {
    for (const auto& member : m_state.members)
        if (member.userId == userId)
            return FamilyMemberRules::canManage(member, role(), catalog());
    return false;
}

QVariantList FamilyDetailBloc::crownCandidates() const {
    QVariantList list;
    const std::optional<qint64> pending = m_state.detail ? m_state.detail->pendingOwnerId : std::nullopt;
    // With no pending owner the optional is empty and differs from every id, so only owners are
    // left out.
    for (const auto& member : m_state.members)
        if (!member.isOwner && member.userId != pending)
            list.append(QVariant::fromValue(member));
    return list;
}

QVariant FamilyDetailBloc::memberById(qint64 userId) const {
    for (const auto& member : m_state.members)
        if (member.userId == userId)
            return QVariant::fromValue(member);
    return {};
}

QVariantList FamilyDetailBloc::albumList() const {
    QVariantList list;
    for (const auto& album : m_state.albums)
        list.append(QVariant::fromValue(album));
    return list;
}

QVariantList FamilyDetailBloc::memberRows() const {
    // Starting at 1 keeps the division below defined when nobody has used any space: each share is
    // then 0 / 1 = 0. With usages of 2 and 8 GB the shares are 0.25 and 1.
    qint64 largest = 1;
    for (const auto& member : m_state.members)
        largest = std::max(largest, member.usedBytes);
    QVariantList rows;
    for (const auto& member : m_state.members) {
        // Trimming comes before the initial is taken: " anna" gives "A", and a name made of blanks
        // gives "?".
        const QString trimmed = member.username.trimmed();
        rows.append(QVariantMap{
            {QStringLiteral("member"), QVariant::fromValue(member)},
            {QStringLiteral("manageable"), FamilyMemberRules::canManage(member, role(), catalog())},
            {QStringLiteral("usage"), std::clamp(double(member.usedBytes) / double(largest), 0.0, 1.0)},
            {QStringLiteral("usedGb"), ByteFormat::gbRounded(member.usedBytes)},
            {QStringLiteral("initial"), trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper()},
        });
    }
    return rows;
}

void FamilyDetailBloc::emitState(FamilyDetailState next) {
    if (next == m_state)
        return;
    const FamilyDetailState previous = m_state;
    m_state = std::move(next);
    emit stateChanged();
    // The signals below belong to a change of status or action status. Flipping the AI switch on a
    // loaded family first changes just the record, so it sends stateChanged alone.
    if (previous.status == m_state.status && previous.actionStatus == m_state.actionStatus)
        return;
    // A receiver of noticeRequested may delete this object, so the guard is tested before m_state
    // is read again.
    QPointer<FamilyDetailBloc> self(this);
    if (m_state.status == FamilyDetailStatus::failure && !m_state.errorMessage.isEmpty())
        emit noticeRequested(m_state.errorMessage);
    if (self && (m_state.actionStatus == FamilyDetailActionStatus::leftFamily ||
                 m_state.actionStatus == FamilyDetailActionStatus::deletedFamily))
        emit closeRequested();
}

QCoro::Task<void> FamilyDetailBloc::handleLoad() {
    QPointer<FamilyDetailBloc> self(this);
    // A load overtaken by a later one is dropped, so an old member list never comes back.
    const quint64 generation = ++m_loadGeneration;
    const qint64 familyId = m_familyId;
    // The copied shared pointers keep the use cases and caches alive across the waits, whatever
    // happens to this object.
    auto deps = m_deps;
    // Starting from the current state keeps the old detail, members and albums on show during a
    // reload.
    FamilyDetailState loading = m_state;
    loading.status = FamilyDetailStatus::loading;
    loading.errorMessage.clear();
    emitState(std::move(loading));
    // The role catalog loads alongside and is not waited for; until it arrives the permissions
    // follow the cache's effective catalog, and catalogChanged refreshes them.
    if (deps.roles)
        QCoro::connect(deps.roles->ensureLoaded(), this, [] {});

    // This must be asked again after every co_await, since the object may be gone or a newer load
    // begun during each of them.
    const auto current = [&self, generation] { return self && generation == self->m_loadGeneration; };
    const auto detail = co_await (*deps.fetchDetail)(familyId);
    if (!current())
        co_return;
    if (!detail.ok()) {
        // Only the status and message change, so a failed reload leaves the earlier detail in
        // place.
        FamilyDetailState failed = self->m_state;
        failed.status = FamilyDetailStatus::failure;
        failed.errorMessage = detail.failure().message;
        self->emitState(std::move(failed));
        co_return;
    }
    // The AI cache learns the fresh record at once, before the members and albums are fetched.
    if (deps.ai)
        deps.ai->setFamily(detail.value().family);
    const auto members = co_await (*deps.fetchMembers)(familyId);
    if (!current())
        co_return;
    const std::optional<qint64> family = familyId;
    const auto albums = co_await (*deps.fetchAlbums)(family);
    if (!current())
        co_return;
    // The state is read anew after the waits, so an action status set meanwhile by leaving or
    // deleting is not overwritten.
    FamilyDetailState loaded = self->m_state;
    loaded.status = FamilyDetailStatus::loaded;
    loaded.detail = detail.value();
    // Members and albums are secondary: if either request fails its list becomes empty, and the
    // load still counts as loaded.
    loaded.members = members.ok() ? members.value() : QList<FamilyMemberEntity>();
    loaded.albums = albums.ok() ? albums.value() : QList<AlbumEntity>();
    self->emitState(std::move(loaded));
}

QCoro::Task<void> FamilyDetailBloc::handleAiToggled(bool enabled) {
    if (!m_state.detail)
        co_return;
    QPointer<FamilyDetailBloc> self(this);
    auto deps = m_deps;
    // The record is kept from before the switch, so a failed request can put the old value back.
    const FamilyDetailEntity kept = *m_state.detail;
    const FamilyEntity old = kept.family;
    const FamilyEntity wanted = old.copyWith(enabled);
    // The new value goes to the cache and the state before the request is sent, so the switch
    // moves without waiting for the server.
    if (deps.ai)
        deps.ai->setFamily(wanted);
    FamilyDetailState moved = m_state;
    moved.detail->family = wanted;
    emitState(std::move(moved));

    SetFamilyAiParams params{m_familyId, enabled};
    auto request = (*deps.setAi)(params);
    const auto result = co_await std::move(request);
    if (!self)
        co_return;
    FamilyDetailState next = self->m_state;
    next.detail = kept;
    if (result.ok()) {
        if (deps.ai)
            deps.ai->setFamily(result.value());
        // The server's record replaces the assumed one, since it may differ in more than the
        // switch.
        next.detail->family = result.value();
        next.status = FamilyDetailStatus::loaded;
    } else {
        // The cache was changed ahead of the answer too, so both it and the state go back to the
        // old record.
        if (deps.ai)
            deps.ai->setFamily(old);
        next.detail->family = old;
        next.status = FamilyDetailStatus::failure;
        next.errorMessage = result.failure().message;
    }
    self->emitState(std::move(next));
}

QCoro::Task<void> FamilyDetailBloc::handleLeave() {
    QPointer<FamilyDetailBloc> self(this);
    auto leave = m_deps.leave;
    FamilyDetailState busy = m_state;
    // actionInProgress is true from here until the answer sets another action status.
    busy.actionStatus = FamilyDetailActionStatus::inProgress;
    emitState(std::move(busy));
    const auto result = co_await (*leave)(m_familyId);
    if (!self)
        co_return;
    FamilyDetailState next = self->m_state;
    if (result.ok()) {
        // This status makes emitState send closeRequested, which ends the screen.
        next.actionStatus = FamilyDetailActionStatus::leftFamily;
    } else {
        // Back to idle, so the user can try again; the failure status and message make emitState
        // send the notice.
        next.actionStatus = FamilyDetailActionStatus::idle;
        next.status = FamilyDetailStatus::failure;
        next.errorMessage = result.failure().message;
    }
    self->emitState(std::move(next));
}

QCoro::Task<void> FamilyDetailBloc::handleDelete() {
    QPointer<FamilyDetailBloc> self(this);
    auto deleteFamily = m_deps.deleteFamily;
    FamilyDetailState busy = m_state;
    busy.actionStatus = FamilyDetailActionStatus::inProgress;
    emitState(std::move(busy));
    DeleteFamilyParams params{m_familyId};
    auto request = (*deleteFamily)(params);
    const auto result = co_await std::move(request);
    if (!self)
        co_return;
    FamilyDetailState next = self->m_state;
    if (result.ok()) {
        // As with leaving, emitState answers this status with closeRequested; the separate value
        // records which of the two actions ended the screen.
        next.actionStatus = FamilyDetailActionStatus::deletedFamily;
    } else {
        // The family is still there after a failure, so the held detail stays and only the action
        // ends.
        next.actionStatus = FamilyDetailActionStatus::idle;
        next.status = FamilyDetailStatus::failure;
        next.errorMessage = result.failure().message;
    }
    self->emitState(std::move(next));
}
