#pragma once

#include "core/error/result.h"
#include "domain/sync/sync_auto_start.h"
#include "domain/sync/sync_entities.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class ISyncEngine;
class QJSEngine;
class QQmlEngine;

// The engine's progress as the screens show it, with the last error and a counter of errors.
struct SyncState {
    bool running = false;
    qint64 total = 0;
    qint64 completed = 0;
    qint64 failed = 0;
    qint64 remaining = 0;
    double progress = 0.0;
    std::optional<QString> lastError;
    quint64 errorSeq = 0;

    static SyncState fromProgress(const UploadProgressEntity& progress);
    SyncState withError(const QString& message) const;
    // The last error text takes no part.
    bool operator==(const SyncState& other) const {
        return running == other.running && total == other.total && completed == other.completed &&
               failed == other.failed && remaining == other.remaining && progress == other.progress &&
               errorSeq == other.errorSeq;
    }
};

// What the holder needs of the engine: its progress and error signals and a start.
struct SyncBlocDeps {
    QPointer<ISyncEngine> engine; // null: nothing runs, ever (no engine in this process)
    std::function<QCoro::Task<Result<void>>(bool manual)> start;
};

// The one application-wide view of the upload engine: mirrors its progress, keeps the last error with
// a counter and forwards start requests. One per process; the home page never closes it.
class SyncBloc : public QObject, public ISyncAutoStart {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY stateChanged)
    Q_PROPERTY(qint64 completed READ completed NOTIFY stateChanged)
    Q_PROPERTY(qint64 remaining READ remaining NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY stateChanged)
public:
    explicit SyncBloc(SyncBlocDeps deps, QObject* parent = nullptr);
    ~SyncBloc() override;
    static SyncBloc* create(QQmlEngine*, QJSEngine*);

    const SyncState& state() const { return m_state; }
    bool running() const { return m_state.running; }
    qint64 total() const { return m_state.total; }
    qint64 completed() const { return m_state.completed; }
    qint64 remaining() const { return m_state.remaining; }
    double progress() const { return m_state.progress; }
    QString progressText() const;

    void progressUpdated(const UploadProgressEntity& progress);
    void errorReceived(const QString& message);
    QCoro::Task<void> autoStartRequested();
    QCoro::Task<void> manualStartRequested();
    void close();

    // ISyncAutoStart
    void requestAutoStart() override;
    SyncErrorSnapshot errorSnapshot() const override;
    QMetaObject::Connection
    onSyncStateChanged(QObject* context, std::function<void(const SyncErrorSnapshot&)> listener) override;

signals:
    void stateChanged();

private:
    void emitState(SyncState next);

    SyncBlocDeps m_deps;
    SyncState m_state;
    QMetaObject::Connection m_progressConnection;
    QMetaObject::Connection m_errorConnection;
    bool m_closed = false;
};
