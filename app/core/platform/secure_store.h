/*
 * An asynchronous credential store contract: entries are addressed by key plus account, and
 * results come back as values, so callers can tell a missing entry from a store that failed.
 */
#pragma once

#include <QString>
#include <QCoroTask>

#include <optional>

// The operating system's credential store.
struct SecureStoreRead {
    enum class Status { Found, NotFound, PlatformError };
    Status status = Status::NotFound;
    QString value;
    QString error;
};

struct SecureStoreWrite {
    bool ok = false;
    QString error;
};

class ISecureStore {
public:
    virtual ~ISecureStore() = default;
    virtual QCoro::Task<SecureStoreRead> read(QString key, QString account) = 0;
    virtual QCoro::Task<SecureStoreWrite> write(QString key, QString value, QString account) = 0;
    // Deleting a missing entry succeeds.
    virtual QCoro::Task<SecureStoreWrite> remove(QString key, QString account) = 0;
};
