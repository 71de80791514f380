/*
 * Empties the user's local stores one after another: database, file cache, then the in-memory
 * holders in list order. Each step has its own try block, so a store that throws is logged and the
 * next still gets its turn.
 */
#include "core/services/local_data_reset_service.h"

LocalDataResetServiceImpl::LocalDataResetServiceImpl(std::shared_ptr<IUserDataStore> database,
                                                     std::shared_ptr<IUserDataStore> cache,
                                                     std::shared_ptr<IAppLogger> logger,
                                                     QList<std::shared_ptr<IUserDataStore>> memory)
    : m_database(std::move(database)), m_cache(std::move(cache)), m_logger(std::move(logger)),
      m_memory(std::move(memory)) {}

QCoro::Task<void> LocalDataResetServiceImpl::wipeUserData() {
    // A null database or cache is skipped; the logger and the entries of m_memory are used
    // unchecked and must not be null.
    if (m_database) {
        try {
            co_await m_database->wipeUserData();
        } catch (...) {
            // The exception has to be fetched inside the handler; after it,
            // std::current_exception() would be null and the logged text empty.
            m_logger->error(QStringLiteral("Failed to wipe sync database on sign-out"),
                            describeException(std::current_exception()));
        }
    }
    if (m_cache) {
        try {
            co_await m_cache->wipeUserData();
        } catch (...) {
            m_logger->error(QStringLiteral("Failed to clear preview cache on sign-out"),
                            describeException(std::current_exception()));
        }
    }
    for (const auto& holder : m_memory) {
        try {
            co_await holder->wipeUserData();
        } catch (...) {
            m_logger->error(QStringLiteral("Failed to forget in-memory user data on sign-out"),
                            describeException(std::current_exception()));
        }
    }
}
