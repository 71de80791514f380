/*
 * Compares a feed's version with the one last stored for its scope: loading versions 4, 4 and 5 in
 * turn gives false, false, true.
 */
#include "domain/timeline/memory_generation_tracker.h"

QString MemoryGenerationTracker::scopeKey(std::optional<qint64> familyId) {
    return familyId ? QStringLiteral("family:") + QString::number(*familyId) : QStringLiteral("personal");
}

bool MemoryGenerationTracker::onFeedLoaded(const QString& scopeKey, qint64 version) {
    const auto it = m_versions.constFind(scopeKey);
    const bool changed = it != m_versions.constEnd() && *it != version;
    m_versions.insert(scopeKey, version);
    return changed;
}
