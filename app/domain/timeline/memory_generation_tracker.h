#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The last generation version of each space's memories seen in this process, to notice that the
// server rebuilt a space's set. One per process.
class MemoryGenerationTracker {
public:
    // "personal", or "family:" and the family id.
    static QString scopeKey(std::optional<qint64> familyId);

    // Remembers the version; true exactly when another version was remembered for the scope before.
    bool onFeedLoaded(const QString& scopeKey, qint64 version);
    // Another account signs in: its spaces are new to the tracker.
    void clear() { m_versions.clear(); }

private:
    QHash<QString, qint64> m_versions;
};
