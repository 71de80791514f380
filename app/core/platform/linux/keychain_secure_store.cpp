/*
 * Runs each read, write and remove as one QtKeychain job, suspends the coroutine until the job
 * finishes, and turns its error code into a result instead of throwing. All three build the entry
 * name through entryKey, so what one writes the others find.
 */
#include "core/platform/linux/keychain_secure_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {
// Account "a1" and key "token" give the entry "a1/token".
QString entryKey(const QString& account, const QString& key) { return account + QLatin1Char('/') + key; }
} // namespace

KeychainSecureStore::KeychainSecureStore(QString serviceName) : m_service(std::move(serviceName)) {}

QCoro::Task<SecureStoreRead> KeychainSecureStore::read(QString key, QString account) {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(entryKey(account, key));
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    SecureStoreRead result;
    // The job deletes itself once finished, so its error and text are read before anything else is
    // awaited.
    if (job->error() == QKeychain::NoError) {
        result.status = SecureStoreRead::Status::Found;
        result.value = job->textData();
    } else if (job->error() == QKeychain::EntryNotFound) {
        // Kept apart from a platform error, so the caller can tell a missing entry from a store
        // that could not be read.
        result.status = SecureStoreRead::Status::NotFound;
    } else {
        result.status = SecureStoreRead::Status::PlatformError;
        result.error = job->errorString();
    }
    co_return result;
}

QCoro::Task<SecureStoreWrite> KeychainSecureStore::write(QString key, QString value, QString account) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(entryKey(account, key));
    job->setTextData(value);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return SecureStoreWrite{job->error() == QKeychain::NoError, job->errorString()};
}

QCoro::Task<SecureStoreWrite> KeychainSecureStore::remove(QString key, QString account) {
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(entryKey(account, key));
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    // Removing an entry that is not there counts as success, so a removal can be repeated.
    const bool ok = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
    co_return SecureStoreWrite{ok, ok ? QString() : job->errorString()};
}
