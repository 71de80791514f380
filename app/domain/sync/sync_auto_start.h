#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What the home shell reads of a sync state: the last error text and how many errors the engine has
// reported so far. The counter tells a repeated error (same text, higher counter) from the old one.
struct SyncErrorSnapshot {
    std::optional<QString> lastError;
    quint64 errorSequence = 0;
    bool operator==(const SyncErrorSnapshot&) const = default;
};

// What the home shell needs of the process-wide sync state holder: the automatic start request sent on
// every home build, and the stream of sync states for the error notices.
class ISyncAutoStart {
public:
    virtual ~ISyncAutoStart() = default;
    // SyncAutoStartRequested: what a request does while a pass runs is the sync engine's business.
    virtual void requestAutoStart() = 0;
    virtual SyncErrorSnapshot errorSnapshot() const = 0;
    // Calls `listener` with every new sync state until `context` is destroyed or the connection is cut.
    virtual QMetaObject::Connection
    onSyncStateChanged(QObject* context, std::function<void(const SyncErrorSnapshot&)> listener) = 0;
};
