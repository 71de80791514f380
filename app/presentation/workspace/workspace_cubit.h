#pragma once

#include "domain/families/families_repository.h"
#include "presentation/workspace/workspace_permissions.h"
#include "presentation/workspace/workspace_scope.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AiAccessCache;
class FamilyRolesCache;
class QJSEngine;
class QQmlEngine;

// Identifies the scope a load started in; compare it with isCurrent() before applying a late
// answer, so nothing loaded for a space the user has left is shown or acted on.
struct ScopeTicket {
    quint64 generation = 0;
    bool operator==(const ScopeTicket&) const = default;
};

// The one holder of the current workspace scope per process. It starts in the personal space and
// announces a scope only when it differs from the last one. scopeGeneration grows each time the family
// id changes (a family to another, or to or from the personal space): scoped views dispose their subtree
// then, and rebuild it in place when only the name, role or owner flag changed.
class WorkspaceCubit : public QObject, public IFamilyDepartureListener {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(WorkspaceScope state READ scope NOTIFY stateChanged)
    Q_PROPERTY(WorkspacePermissions permissions READ permissions NOTIFY permissionsChanged)
    Q_PROPERTY(quint64 scopeGeneration READ scopeGeneration NOTIFY scopeGenerationChanged)
public:
    // Either cache may be null; then the default catalog answers and AI counts as on. Not
    // default-constructible, so QML always takes the process-wide instance through create().
    WorkspaceCubit(std::shared_ptr<FamilyRolesCache> roles, std::shared_ptr<AiAccessCache> ai,
                   QObject* parent = nullptr);
    ~WorkspaceCubit() override;

    // The process-wide instance from the service locator (owned by C++).
    static WorkspaceCubit* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    const WorkspaceScope& scope() const { return m_scope; }
    quint64 scopeGeneration() const { return m_generation; }
    // A fresh view of the permissions in the current scope.
    WorkspacePermissions permissions() const;

    void selectFamily(qint64 familyId, const QString& familyName, bool isOwner, FamilyRole role);
    void selectFamily(const FamilyEntity& family);
    Q_INVOKABLE void selectFamilyByCode(qint64 familyId, const QString& familyName, bool isOwner,
                                        const QString& roleCode);
    Q_INVOKABLE void selectFamilyEntity(const FamilyEntity& family) { selectFamily(family); }
    Q_INVOKABLE void selectPersonal();

    ScopeTicket ticket() const { return {m_generation}; }
    bool isCurrent(const ScopeTicket& ticket) const { return ticket.generation == m_generation; }
    Q_INVOKABLE bool isCurrentGeneration(quint64 generation) const { return generation == m_generation; }

    // Leaving or deleting the current family returns to the personal space; other families change nothing.
    void onFamilyDeparted(qint64 familyId) override;

signals:
    void stateChanged(const WorkspaceScope& scope);
    void scopeGenerationChanged();
    void permissionsChanged();

private:
    void announce(const WorkspaceScope& next);

    std::shared_ptr<FamilyRolesCache> m_roles;
    std::shared_ptr<AiAccessCache> m_ai;
    WorkspaceScope m_scope;
    quint64 m_generation = 0;
};

// The state behind a workspace-scoped view: it follows the cubit and tells the view when to replace
// its whole subtree (subtreeReset, on a change of family id) and when to rebuild it in place
// (scopeUpdated, on any other change of scope).
class WorkspaceScopedBuilderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant familyId READ familyId NOTIFY scopeUpdated) // null in the personal space
    Q_PROPERTY(quint64 subtreeKey READ subtreeKey NOTIFY subtreeReset)
    Q_PROPERTY(WorkspaceScope scope READ scope NOTIFY scopeUpdated)
public:
    // The default constructor (QML) follows the process-wide cubit.
    explicit WorkspaceScopedBuilderState(QObject* parent = nullptr);
    explicit WorkspaceScopedBuilderState(WorkspaceCubit* cubit, QObject* parent = nullptr);

    QVariant familyId() const;
    quint64 subtreeKey() const { return m_key; }
    WorkspaceScope scope() const;

signals:
    void subtreeReset();
    void scopeUpdated();

private:
    void attach(WorkspaceCubit* cubit);
    void onScope(const WorkspaceScope& scope);

    std::shared_ptr<WorkspaceCubit> m_owned; // keeps the process-wide cubit alive
    WorkspaceCubit* m_cubit = nullptr;
    std::optional<qint64> m_familyId;
    quint64 m_key = 0;
};
