#pragma once

#include "core/error/result.h"
#include "core/platform/secure_store.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The one place where the server's session token lives: the credential store, with an in-memory copy.
class ILocalStorageService {
public:
    virtual ~ILocalStorageService() = default;
    virtual QCoro::Task<std::optional<QString>> getAuthToken() = 0;
    virtual QCoro::Task<bool> setAuthToken(QString token) = 0;
    // A failing delete is reported; the in-memory copy is gone either way.
    virtual QCoro::Task<Result<void>> removeAuthToken() = 0;
    // The copy in memory, without asking the store (nothing before the first read).
    virtual std::optional<QString> cachedAuthToken() const = 0;
};

class LocalStorageService : public ILocalStorageService {
public:
    static inline const QString kTokenKey = QStringLiteral("authToken");
    static inline const QString kAccount = QStringLiteral("kestrine");
    static inline const QString kLegacyAccount = QStringLiteral("0_1");

    explicit LocalStorageService(std::shared_ptr<ISecureStore> store);

    QCoro::Task<std::optional<QString>> getAuthToken() override;
    QCoro::Task<bool> setAuthToken(QString token) override;
    QCoro::Task<Result<void>> removeAuthToken() override;
    std::optional<QString> cachedAuthToken() const override { return m_token; }

private:
    QCoro::Task<std::optional<QString>> getEncrypted();
    QCoro::Task<std::optional<QString>> migrateLegacyValue();

    std::shared_ptr<ISecureStore> m_store;
    std::optional<QString> m_token;
    bool m_loaded = false;
    // Grows with every set or remove, so that a read that started before one never overwrites it.
    quint64 m_generation = 0;
};
