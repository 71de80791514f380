/*
 * The first caller fetches while later ones wait for loadFinished; the flag and the catalog are
 * settled before either signal goes out, so woken waiters see the final state.
 */
#include "domain/families/family_roles_cache.h"

#include <QCoroSignal>
#include <QPointer>

QCoro::Task<void> FamilyRolesCache::ensureLoaded() {
    if (m_catalog)
        co_return;
    QPointer<FamilyRolesCache> self(this);
    if (m_loading) {
        co_await qCoro(this, &FamilyRolesCache::loadFinished);
        co_return;
    }
    m_loading = true;
    auto fetch = m_fetchRoles;
    auto result = co_await (*fetch)();
    // If the cache was destroyed during the fetch, self is null and no member may be touched.
    if (!self)
        co_return;
    m_loading = false;
    const bool kept = result.ok() && !result.value().roles.isEmpty();
    if (kept && !m_catalog)
        m_catalog = result.value();
    emit loadFinished();
    if (kept)
        emit catalogChanged();
}
