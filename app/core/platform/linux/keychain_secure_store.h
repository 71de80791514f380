#pragma once

#include "core/platform/secure_store.h"

// Secure store on the desktop's Secret Service (QtKeychain). Entries are separated by account name.
class KeychainSecureStore : public ISecureStore {
public:
    explicit KeychainSecureStore(QString serviceName = QStringLiteral("Quillane"));
    QCoro::Task<SecureStoreRead> read(QString key, QString account) override;
    QCoro::Task<SecureStoreWrite> write(QString key, QString value, QString account) override;
    QCoro::Task<SecureStoreWrite> remove(QString key, QString account) override;

private:
    QString m_service;
};
