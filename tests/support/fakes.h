/*
 * Stands in for stores, connectivity and the clock with objects whose state is public, so a test
 * sets up a case by assigning fields and checks it by reading them. Time and connections change
 * only when the test changes them, through advance() and report() or the fields themselves. The
 * stores answer through coroutines like real ones, but finish without suspending unless a token
 * store is told to answer later.
 */
#pragma once

#include "core/platform/connectivity_monitor.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_store.h"
#include "core/services/clock.h"
#include "core/services/local_storage_service.h"

#include <QCoroTimer>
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

    // The account comes first here, while read, write and remove take the key first. Both are
    // QString, so a swap compiles and simply misses the entry: account "a" and key "b" give "a/b".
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
        // The list changes before the signal goes out, so a slot that calls currentKinds() sees
        // the new one. The signal is sent even when the list is the same as before.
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

// A token store with a fixed answer; with answersLater, each read answers on a later turn of the
// event loop, as a store that has to ask the credential store does.
class FixedTokenStore : public ILocalStorageService {
public:
    std::optional<QString> token;
    bool answersLater = false;
    // No argument gives a signed-in store with "token-1"; std::nullopt has to be passed for one
    // without a token.
    explicit FixedTokenStore(std::optional<QString> value = QStringLiteral("token-1"))
        : token(std::move(value)) {}
    QCoro::Task<std::optional<QString>> getAuthToken() override {
        if (answersLater)
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // The token is looked up after the wait, so one set or removed meanwhile decides the
        // answer.
        co_return std::optional<QString>(token);
    }
    QCoro::Task<bool> setAuthToken(QString value) override {
        token = value;
        co_return true;
    }
    QCoro::Task<Result<void>> removeAuthToken() override {
        token.reset();
        co_return Result<void>();
    }
    // Answers at once even when answersLater is set.
    std::optional<QString> cachedAuthToken() const override { return token; }
};
