/*
 * Holds the current workspace scope and passes each real change on to views. Every selection goes
 * through announce(), which stores the scope, raises the generation when the family id differs,
 * and then emits. WorkspaceScopedBuilderState listens to that signal and turns it into either a
 * subtree reset or an in-place update.
 */
#include "presentation/workspace/workspace_cubit.h"

#include "core/di/service_locator.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/family_roles_cache.h"

#include <QJSEngine>

WorkspaceCubit::WorkspaceCubit(std::shared_ptr<FamilyRolesCache> roles, std::shared_ptr<AiAccessCache> ai,
                               QObject* parent)
    : QObject(parent)
    , m_roles(std::move(roles))
    , m_ai(std::move(ai)) {
    // Permission answers change with the catalog and the AI flags as well as with the scope.
    if (m_roles)
        connect(m_roles.get(), &FamilyRolesCache::catalogChanged, this, &WorkspaceCubit::permissionsChanged);
    if (m_ai)
        connect(m_ai.get(), &AiAccessCache::changed, this, &WorkspaceCubit::permissionsChanged);
}

WorkspaceCubit::~WorkspaceCubit() = default;

WorkspaceCubit* WorkspaceCubit::create(QQmlEngine*, QJSEngine*) {
    WorkspaceCubit* cubit = sl().get<WorkspaceCubit>().get();
    // The instance belongs to the service locator; without this mark the QML engine could take
    // ownership and delete it.
    QJSEngine::setObjectOwnership(cubit, QJSEngine::CppOwnership);
    return cubit;
}

WorkspacePermissions WorkspaceCubit::permissions() const {
    // Points into the cache's own catalog rather than copying it, so the result is meant to be
    // used at once and not kept.
    const FamilyRolesCatalogEntity* catalog = m_roles && m_roles->catalog() ? &*m_roles->catalog() : nullptr;
    return WorkspacePermissions(m_scope, catalog, m_ai.get());
}

void WorkspaceCubit::selectFamily(qint64 familyId, const QString& familyName, bool isOwner, FamilyRole role) {
    announce(WorkspaceScope::family(familyId, familyName, isOwner, role));
}

void WorkspaceCubit::selectFamily(const FamilyEntity& family) {
    selectFamily(family.id, family.name, family.isOwner, family.role);
}

void WorkspaceCubit::selectFamilyByCode(qint64 familyId, const QString& familyName, bool isOwner,
                                        const QString& roleCode) {
    selectFamily(familyId, familyName, isOwner, familyRoleFromCode(roleCode));
}

void WorkspaceCubit::selectPersonal() {
    announce(WorkspaceScope::personal());
}

void WorkspaceCubit::onFamilyDeparted(qint64 familyId) {
    // In the personal space the id is absent and equals no number, so nothing happens.
    if (m_scope.familyId == familyId)
        selectPersonal();
}

// From personal, choosing family 7 makes the generation 1; renaming family 7 leaves it at 1;
// returning to personal makes it 2. Scope and generation are both updated before the first signal,
// so a slot that calls isCurrent() already sees the new space.
void WorkspaceCubit::announce(const WorkspaceScope& next) {
    if (next == m_scope)
        return;
    const bool newSpace = next.familyId != m_scope.familyId;
    m_scope = next;
    if (newSpace)
        ++m_generation;
    emit stateChanged(m_scope);
    if (newSpace)
        emit scopeGenerationChanged();
    emit permissionsChanged();
}

WorkspaceScopedBuilderState::WorkspaceScopedBuilderState(QObject* parent)
    : QObject(parent) {
    m_owned = sl().get<WorkspaceCubit>();
    attach(m_owned.get());
}

WorkspaceScopedBuilderState::WorkspaceScopedBuilderState(WorkspaceCubit* cubit, QObject* parent)
    : QObject(parent) {
    // m_owned stays empty here, so the caller must keep the cubit alive as long as this object
    // uses it.
    attach(cubit);
}

void WorkspaceScopedBuilderState::attach(WorkspaceCubit* cubit) {
    m_cubit = cubit;
    if (!m_cubit)
        return;
    // Taking the current id first means a later change of name or role alone does not count as a
    // new space.
    m_familyId = m_cubit->scope().familyId;
    connect(m_cubit, &WorkspaceCubit::stateChanged, this, &WorkspaceScopedBuilderState::onScope);
}

QVariant WorkspaceScopedBuilderState::familyId() const {
    return m_familyId ? QVariant::fromValue(*m_familyId) : QVariant();
}

WorkspaceScope WorkspaceScopedBuilderState::scope() const {
    return m_cubit ? m_cubit->scope() : WorkspaceScope();
}

void WorkspaceScopedBuilderState::onScope(const WorkspaceScope& scope) {
    // The new id and key are in place before subtreeReset, and scopeUpdated follows in both cases
    // because familyId and scope notify through it.
    if (scope.familyId != m_familyId) {
        m_familyId = scope.familyId;
        ++m_key;
        emit subtreeReset();
    }
    emit scopeUpdated();
}
