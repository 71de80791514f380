/*
 * Holds the personal and per-family AI flags in memory and emits changed() on each write, even
 * when the value stays the same. ensurePersonalLoaded() fills the personal flag from the profile
 * source, and the generation raised by reset() ties a reply to the state it was requested for.
 */
#include "data/profile/ai_access_cache.h"

#include <QCoroSignal>
#include <QPointer>

bool AiAccessCache::familyAiEnabled(qint64 familyId) const {
    const auto it = m_families.constFind(familyId);
    return it == m_families.constEnd() ? true : it->aiEnabled;
}

void AiAccessCache::setPersonal(bool enabled) {
    m_personal = enabled;
    m_loaded = true;
    emit changed();
}

void AiAccessCache::setFamily(const FamilyEntity& family) {
    setFamilyFlags(family.id, family.aiEnabled, family.canManageAi);
}

void AiAccessCache::setFamilyFlags(qint64 familyId, bool aiEnabled, bool canManageAi) {
    m_families.insert(familyId, {aiEnabled, canManageAi});
    emit changed();
}

void AiAccessCache::reset() {
    ++m_generation;
    m_personal = true;
    m_loaded = false;
    m_families.clear();
    emit changed();
}

QCoro::Task<void> AiAccessCache::ensurePersonalLoaded() {
    if (m_loaded || !m_profile)
        co_return;
    if (m_loading) {
        // A waiter resumes after a failed load too, so returning from here does not prove that the
        // flag is loaded.
        auto finished = qCoro(this, &AiAccessCache::personalLoadFinished);
        co_await finished;
        co_return;
    }
    // The cache can be destroyed during the await, so this guard is tested before members are
    // touched again.
    QPointer<AiAccessCache> self(this);
    m_loading = true;
    auto profile = m_profile;
    const quint64 generation = m_generation;
    const auto result = co_await profile->fetchProfileSnapshot();
    if (!self)
        co_return;
    m_loading = false;
    if (result.ok() && generation == m_generation)
        setPersonal(result.value().aiEnabled);
    emit personalLoadFinished();
}
