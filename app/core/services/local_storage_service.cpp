/*
 * Keeps the authentication token in memory in front of the secure store. The first getAuthToken()
 * loads it, trying the legacy account when the current one has no entry, and later reads are
 * answered from m_token. Setting and removing change the memory copy before they wait for the
 * store, so a read in the meantime sees the new state. m_generation counts these changes.
 */
#include "core/services/local_storage_service.h"

LocalStorageService::LocalStorageService(std::shared_ptr<ISecureStore> store) : m_store(std::move(store)) {}

QCoro::Task<std::optional<QString>> LocalStorageService::getAuthToken() {
    if (m_loaded)
        co_return std::optional<QString>(m_token); // a copy: QCoro moves any non-const lvalue it is given
    // If the read starts at generation 0 and removeAuthToken() makes it 1 before the store
    // answers, the old token that then arrives is dropped.
    const quint64 startedAt = m_generation;
    std::optional<QString> answer = co_await getEncrypted();
    if (m_generation != startedAt)
        co_return std::optional<QString>(m_token); // a newer set or remove wins over this late read
    m_token = answer;
    m_loaded = true;
    co_return std::optional<QString>(m_token);
}

// Taken by value, since a reference could dangle once the coroutine suspends. False means the
// store did not take the token; the memory copy stays.
QCoro::Task<bool> LocalStorageService::setAuthToken(QString token) {
    ++m_generation;
    m_token = token;
    m_loaded = true;
    const SecureStoreWrite written = co_await m_store->write(kTokenKey, token, kAccount);
    co_return written.ok;
}

QCoro::Task<Result<void>> LocalStorageService::removeAuthToken() {
    ++m_generation;
    m_token.reset();
    m_loaded = true;
    const SecureStoreWrite removed = co_await m_store->remove(kTokenKey, kAccount);
    if (!removed.ok)
        co_return Failure{removed.error, {}, {}, removed.error, {}, {}};
    co_return Result<void>();
}

QCoro::Task<std::optional<QString>> LocalStorageService::getEncrypted() {
    SecureStoreRead read = co_await m_store->read(kTokenKey, kAccount);
    if (read.status == SecureStoreRead::Status::Found)
        co_return std::optional<QString>(read.value);
    // A store failure answers an empty text instead of nullopt, which stands for no token, and the
    // legacy account is not tried.
    if (read.status == SecureStoreRead::Status::PlatformError)
        co_return std::optional<QString>(QString());
    std::optional<QString> legacy = co_await migrateLegacyValue();
    co_return legacy;
}

QCoro::Task<std::optional<QString>> LocalStorageService::migrateLegacyValue() {
    const SecureStoreRead legacy = co_await m_store->read(kTokenKey, kLegacyAccount);
    if (legacy.status != SecureStoreRead::Status::Found || legacy.value.isEmpty())
        co_return std::nullopt;
    // The new entry is written before the old one is deleted, so a failed write leaves the legacy
    // entry in place.
    const SecureStoreWrite written = co_await m_store->write(kTokenKey, legacy.value, kAccount);
    if (!written.ok)
        co_return std::nullopt;
    const SecureStoreWrite removed = co_await m_store->remove(kTokenKey, kLegacyAccount);
    if (!removed.ok)
        co_return std::nullopt;
    co_return legacy.value;
}
