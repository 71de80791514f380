#pragma once

#include "core/platform/preferences_store.h"
#include "core/services/app_logger.h"
#include "core/services/local_data_reset_service.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <vector>

// The local data (sync queue, file cache, in-memory holders) belongs to the account that made it.
// Before another account's session starts, all of it is wiped; the same account signing in again
// (after an expiry, say) keeps it.
class LocalAccountGuard {
public:
    static inline const QString kAccountKey = QStringLiteral("local_data_account");

    LocalAccountGuard(std::shared_ptr<IPreferencesStore> prefs, std::shared_ptr<ILocalDataResetService> reset,
                      std::vector<std::function<void()>> memoryResets,
                      std::shared_ptr<IAppLogger> logger = {})
        : m_prefs(std::move(prefs))
        , m_reset(std::move(reset))
        , m_memoryResets(std::move(memoryResets))
        , m_logger(std::move(logger)) {}

    // E-mail addresses compare without case and surrounding blanks.
    static QString accountKeyOf(const QString& email) { return email.trimmed().toLower(); }

    // Completes once the local data belongs to the given account.
    QCoro::Task<void> claimFor(QString email) {
        const QString key = accountKeyOf(email);
        const std::optional<QString> owner = m_prefs->getString(kAccountKey);
        if (owner && !owner->isEmpty() && *owner != key) {
            if (m_logger)
                m_logger->info(QStringLiteral("Another account signed in: wiping the local data"));
            auto reset = m_reset;
            co_await reset->wipeUserData();
            for (const auto& memoryReset : m_memoryResets)
                memoryReset();
        }
        if (!m_prefs->setString(kAccountKey, key) && m_logger)
            m_logger->warning(QStringLiteral("Could not remember the account of the local data"));
    }

    // The signed-in account changed its address: its local data now belongs to the new one, so the
    // next sign-in with that address keeps the upload queue and the cache.
    void followEmailChange(const QString& newEmail) {
        const std::optional<QString> owner = m_prefs->getString(kAccountKey);
        if (!owner || owner->isEmpty())
            return;
        if (!m_prefs->setString(kAccountKey, accountKeyOf(newEmail)) && m_logger)
            m_logger->warning(QStringLiteral("Could not remember the account of the local data"));
    }

private:
    std::shared_ptr<IPreferencesStore> m_prefs;
    std::shared_ptr<ILocalDataResetService> m_reset;
    std::vector<std::function<void()>> m_memoryResets;
    std::shared_ptr<IAppLogger> m_logger;
};
