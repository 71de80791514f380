#pragma once

#include "domain/families/families_usecases.h"
#include "domain/families/family_roles_catalog.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

// The process-wide holder of the server's roles catalog. It loads the catalog once; callers read
// catalog() and fall back to the built-in default while it is absent, so nothing waits on the network.
class FamilyRolesCache : public QObject {
    Q_OBJECT
public:
    explicit FamilyRolesCache(std::shared_ptr<FetchFamilyRolesUsecase> fetchRoles, QObject* parent = nullptr)
        : QObject(parent)
        , m_fetchRoles(std::move(fetchRoles)) {}

    // Absent until a catalog with at least one role has arrived; never dropped afterwards.
    const std::optional<FamilyRolesCatalogEntity>& catalog() const { return m_catalog; }
    // The held catalog, else the built-in default.
    const FamilyRolesCatalogEntity& effectiveCatalog() const {
        return m_catalog ? *m_catalog : defaultFamilyRolesCatalog();
    }

    // Completes at once when a catalog is held; concurrent calls share one request. Never fails: a failed
    // or empty answer keeps nothing, and the next call asks again.
    QCoro::Task<void> ensureLoaded();
    bool isLoading() const { return m_loading; }
    void clear() { m_catalog.reset(); emit catalogChanged(); } // another account signed in

signals:
    void catalogChanged();
    void loadFinished();

private:
    std::shared_ptr<FetchFamilyRolesUsecase> m_fetchRoles;
    std::optional<FamilyRolesCatalogEntity> m_catalog;
    bool m_loading = false;
};
