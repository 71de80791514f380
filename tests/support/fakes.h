#pragma once

#include "core/platform/connectivity_monitor.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_store.h"
#include "core/services/clock.h"

#include <QHash>
#include <QVariant>

// A credential store in memory that counts its calls and can be told to fail.
class FakeSecureStore : public ISecureStore {
public:
    QHash<QString, QString> entries; // "account/key" -> value
    int reads = 0;
    int writes = 0;
    int removes = 0;
    bool failReads = false;
    bool failWrites = false;
    bool failRemoves = false;

    static QString entryKey(const QString& account, const QString& key) { return account + QLatin1Char('/') + key; }

    QCoro::Task<SecureStoreRead> read(QString key, QString account) override;
    QCoro::Task<SecureStoreWrite> write(QString key, QString value, QString account) override;
    QCoro::Task<SecureStoreWrite> remove(QString key, QString account) override;
};

class MemoryPreferencesStore : public IPreferencesStore {
public:
    QHash<QString, QVariant> values;
    bool failWrites = false;

    std::optional<QString> getString(const QString& key) const override;
    std::optional<qint64> getInt(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;
    bool setString(const QString& key, const QString& value) override;
    bool setInt(const QString& key, qint64 value) override;
    bool setBool(const QString& key, bool value) override;
    bool remove(const QString& key) override;
};

class FakeConnectivityMonitor : public IConnectivityMonitor {
public:
    QList<ConnectionKind> kinds{ConnectionKind::Wifi};
    QList<ConnectionKind> currentKinds() const override { return kinds; }
    void report(const QList<ConnectionKind>& next) {
        kinds = next;
        emit kindsChanged(next);
    }
};

class FakeClock : public IClock {
public:
    qint64 now = 1'700'000'000'000;
    qint64 nowMs() const override { return now; }
    void advance(qint64 ms) { now += ms; }
};
