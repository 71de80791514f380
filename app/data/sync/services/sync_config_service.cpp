/*
 * Reads and writes the sync preferences straight through the preferences store, with no cached
 * copy, so a getter reflects what is stored at that moment. The setters for the user's settings
 * store first and emit changes() only on success; the two timestamps share readTime and writeTime
 * and emit nothing.
 */
#include "data/sync/services/sync_config_service.h"

namespace {
Result<void> writeFailed(const QString& key) {
    return Failure::withMessage(QStringLiteral("Could not save preference ") + key);
}
} // namespace

SyncConfigServiceImpl::SyncConfigServiceImpl(std::shared_ptr<IPreferencesStore> prefs, QObject* parent)
    : ISyncConfigService(parent)
    , m_prefs(std::move(prefs)) {}

// A preference that was never stored counts as on.
bool SyncConfigServiceImpl::autoSyncOn() const { return m_prefs->getBool(kAutoSyncKey).value_or(true); }

Result<void> SyncConfigServiceImpl::setAutoSync(bool on) {
    if (!m_prefs->setBool(kAutoSyncKey, on))
        return writeFailed(kAutoSyncKey);
    // Emitted after the store accepted the value, because listeners read the settings again and
    // would otherwise see the old one.
    emit changes();
    return {};
}

bool SyncConfigServiceImpl::backgroundUploadOn() const {
    return m_prefs->getBool(kBackgroundUploadKey).value_or(true);
}

Result<void> SyncConfigServiceImpl::setBackgroundUpload(bool on) {
    if (!m_prefs->setBool(kBackgroundUploadKey, on))
        return writeFailed(kBackgroundUploadKey);
    emit changes();
    return {};
}

std::chrono::minutes SyncConfigServiceImpl::autoSyncInterval() const {
    const qint64 stored = m_prefs->getInt(kIntervalKey).value_or(kMinIntervalMinutes);
    // The lower bound is applied on reading too, so a smaller number already in the store has no
    // effect: 5 gives 15, a missing value gives 15, and 60 stays 60.
    return std::chrono::minutes(qMax(stored, kMinIntervalMinutes));
}

Result<void> SyncConfigServiceImpl::setAutoSyncInterval(std::chrono::milliseconds interval) {
    // The cast drops the part below a whole minute before the lower bound applies. An interval of
    // 20 minutes 59 seconds is stored as 20, and 90000 ms becomes 1 and is then raised to 15.
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(interval).count();
    if (!m_prefs->setInt(kIntervalKey, qMax(minutes, kMinIntervalMinutes)))
        return writeFailed(kIntervalKey);
    emit changes();
    return {};
}

std::optional<QDateTime> SyncConfigServiceImpl::readTime(const QString& key) const {
    const auto ms = m_prefs->getInt(key);
    // A missing key gives an empty optional, not the epoch. The stored value is milliseconds since
    // the epoch, shown in local time.
    return ms ? std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(*ms, Qt::LocalTime)) : std::nullopt;
}

Result<void> SyncConfigServiceImpl::writeTime(const QString& key, const QDateTime& at) {
    if (!m_prefs->setInt(key, at.toMSecsSinceEpoch()))
        return writeFailed(key);
    return {};
}

std::optional<QDateTime> SyncConfigServiceImpl::lastAutoSyncAt() const { return readTime(kLastAutoSyncKey); }

Result<void> SyncConfigServiceImpl::setLastAutoSyncAt(const QDateTime& at) { return writeTime(kLastAutoSyncKey, at); }

std::optional<QDateTime> SyncConfigServiceImpl::lastReconcileAt() const { return readTime(kLastReconcileKey); }

Result<void> SyncConfigServiceImpl::setLastReconcileAt(const QDateTime& at) {
    return writeTime(kLastReconcileKey, at);
}
