/*
 * Keeps credentials and preferences in hash tables that a test can fill and read directly. A
 * secure store call is counted first, then checks its failure flag, and only then touches the
 * table, so a failed call still raises its counter and leaves the entries as they were.
 * Preferences of every type share one table, and one flag refuses both writes and removals while
 * reads go on working.
 */
#include "fakes.h"

QCoro::Task<SecureStoreRead> FakeSecureStore::read(QString key, QString account) {
    ++reads;
    if (failReads)
        co_return SecureStoreRead{SecureStoreRead::Status::PlatformError, {}, QStringLiteral("store failed")};
    const QString k = entryKey(account, key);
    // An entry that holds an empty string is still Found; NotFound means the key itself is absent.
    if (!entries.contains(k))
        co_return SecureStoreRead{SecureStoreRead::Status::NotFound, {}, {}};
    co_return SecureStoreRead{SecureStoreRead::Status::Found, entries.value(k), {}};
}

QCoro::Task<SecureStoreWrite> FakeSecureStore::write(QString key, QString value, QString account) {
    ++writes;
    if (failWrites)
        co_return SecureStoreWrite{false, QStringLiteral("write failed")};
    entries.insert(entryKey(account, key), value);
    co_return SecureStoreWrite{true, {}};
}

QCoro::Task<SecureStoreWrite> FakeSecureStore::remove(QString key, QString account) {
    ++removes;
    if (failRemoves)
        co_return SecureStoreWrite{false, QStringLiteral("delete failed")};
    // Removing an entry that isn't there succeeds too.
    entries.remove(entryKey(account, key));
    co_return SecureStoreWrite{true, {}};
}

std::optional<QString> MemoryPreferencesStore::getString(const QString& key) const {
    if (!values.contains(key))
        return std::nullopt;
    return values.value(key).toString();
}

std::optional<qint64> MemoryPreferencesStore::getInt(const QString& key) const {
    if (!values.contains(key))
        return std::nullopt;
    // The variant is converted, not checked: the text "12" reads as 12, and text that is no number
    // reads as 0 rather than nullopt.
    return values.value(key).toLongLong();
}

std::optional<bool> MemoryPreferencesStore::getBool(const QString& key) const {
    if (!values.contains(key))
        return std::nullopt;
    return values.value(key).toBool();
}

bool MemoryPreferencesStore::setString(const QString& key, const QString& value) {
    if (failWrites)
        return false;
    values.insert(key, value);
    return true;
}

bool MemoryPreferencesStore::setInt(const QString& key, qint64 value) {
    if (failWrites)
        return false;
    values.insert(key, value);
    return true;
}

bool MemoryPreferencesStore::setBool(const QString& key, bool value) {
    if (failWrites)
        return false;
    values.insert(key, value);
    return true;
}

bool MemoryPreferencesStore::remove(const QString& key) {
    if (failWrites)
        return false;
    values.remove(key);
    return true;
}
