/*
 * Declares the sync settings as an interface that is also a QObject, so that listeners can connect
 * to changes(), and an implementation on top of the preferences store. Setters return a Result
 * because storing can fail, while getters replace a missing value with a default or an empty
 * optional. User settings and the engine's timestamps share the store but differ in whether
 * listeners are told.
 */
#pragma once

#include "core/error/result.h"
#include "core/platform/preferences_store.h"

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

// The persisted sync settings. changes() is emitted after one of the user's three settings was stored;
// listeners read the settings again.
class ISyncConfigService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // On unless the user has stored something else.
    virtual bool autoSyncOn() const = 0;
    // On failure the stored value is unchanged as far as listeners know: the Result carries the
    // error and no signal is sent.
    virtual Result<void> setAutoSync(bool on) = 0;
    // Uploads may use any connection; when off they wait for Wi-Fi or Ethernet.
    virtual bool backgroundUploadOn() const = 0;
    virtual Result<void> setBackgroundUpload(bool on) = 0;
    // Never below 15 minutes, on reading and on writing.
    virtual std::chrono::minutes autoSyncInterval() const = 0;
    // Takes milliseconds but keeps whole minutes, so a later read can return a different interval
    // from the one passed in.
    virtual Result<void> setAutoSyncInterval(std::chrono::milliseconds interval) = 0;
    // Empty until a time has been stored. The same holds for lastReconcileAt.
    virtual std::optional<QDateTime> lastAutoSyncAt() const = 0;
    virtual Result<void> setLastAutoSyncAt(const QDateTime& at) = 0;
    virtual std::optional<QDateTime> lastReconcileAt() const = 0;
    virtual Result<void> setLastReconcileAt(const QDateTime& at) = 0;
signals:
    // Carries no value and does not say which setting changed, so a listener has to read those it
    // depends on.
    void changes();
};

class SyncConfigServiceImpl : public ISyncConfigService {
    Q_OBJECT
public:
    // These strings name values already saved on users' devices. Changing one makes the stored
    // value unreachable and the getter falls back to its default.
    static inline const QString kAutoSyncKey = QStringLiteral("sync_auto_sync_on");
    static inline const QString kBackgroundUploadKey = QStringLiteral("sync_background_upload_on");
    static inline const QString kIntervalKey = QStringLiteral("sync_auto_sync_interval_minutes");
    static inline const QString kLastAutoSyncKey = QStringLiteral("sync_last_auto_sync_at");
    static inline const QString kLastReconcileKey = QStringLiteral("sync_last_reconcile_at");
    // In minutes, the unit in which the interval is stored; it serves both as the lower bound and
    // as the default.
    static constexpr qint64 kMinIntervalMinutes = 15;

    explicit SyncConfigServiceImpl(std::shared_ptr<IPreferencesStore> prefs, QObject* parent = nullptr);

    bool autoSyncOn() const override;
    Result<void> setAutoSync(bool on) override;
    bool backgroundUploadOn() const override;
    Result<void> setBackgroundUpload(bool on) override;
    std::chrono::minutes autoSyncInterval() const override;
    Result<void> setAutoSyncInterval(std::chrono::milliseconds interval) override;
    std::optional<QDateTime> lastAutoSyncAt() const override;
    Result<void> setLastAutoSyncAt(const QDateTime& at) override;
    std::optional<QDateTime> lastReconcileAt() const override;
    Result<void> setLastReconcileAt(const QDateTime& at) override;

private:
    std::optional<QDateTime> readTime(const QString& key) const;
    Result<void> writeTime(const QString& key, const QDateTime& at);

    // Used without a null check in every getter and setter.
    std::shared_ptr<IPreferencesStore> m_prefs;
};
