/*
 * Mirrors the upload engine into one comparable state value that QML and C++ listeners watch.
 * Engine signals arrive over two connections made in the constructor, become a new SyncState and
 * pass through emitState, which drops unchanged ones. Start requests go the other way, through the
 * injected start function. After close() no state is emitted and no start is requested.
 */
#include "presentation/sync/sync_bloc.h"

#include "core/di/logged_resolve.h"
#include "domain/sync/sync_engine.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QQmlEngine>

SyncState SyncState::fromProgress(const UploadProgressEntity& progress) {
    SyncState s;
    s.running = progress.running;
    s.total = progress.total;
    s.completed = progress.completed;
    s.failed = progress.failed;
    s.remaining = progress.remaining();
    s.progress = progress.progress();
    return s;
}

// Equality ignores the text, so the counter is what makes a repeated message a change: the same
// error twice moves errorSeq from 1 to 2 and listeners hear both.
SyncState SyncState::withError(const QString& message) const {
    SyncState s = *this;
    s.lastError = message;
    s.errorSeq = errorSeq + 1;
    return s;
}

SyncBloc::SyncBloc(SyncBlocDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {
    if (m_deps.engine) {
        // Read at once, so a holder made in the middle of an upload does not show zeros until the
        // next progress signal.
        m_state = SyncState::fromProgress(m_deps.engine->currentProgress());
        m_progressConnection = connect(m_deps.engine, &ISyncEngine::progress, this,
                                       [this](const UploadProgressEntity& p) { progressUpdated(p); });
        m_errorConnection = connect(m_deps.engine, &ISyncEngine::errors, this,
                                    [this](const QString& message) { errorReceived(message); });
    }
}

SyncBloc::~SyncBloc() {
    close();
}

SyncBloc* SyncBloc::create(QQmlEngine*, QJSEngine*) {
    // The process-wide holder; without an engine in this process (QML harnesses that fill no
    // locator) an idle one stands in, and one that fails to build is logged before it does.
    static QPointer<SyncBloc> idle;
    SyncBloc* bloc = resolveOrLog<SyncBloc>(sl(), QStringLiteral("Sync state: no holder")).get();
    if (!bloc) {
        if (!idle)
            idle = new SyncBloc(SyncBlocDeps{});
        bloc = idle;
    }
    // Without this the QML engine would own the singleton and delete it at its own end, although
    // C++ code shares it.
    QQmlEngine::setObjectOwnership(bloc, QQmlEngine::CppOwnership);
    return bloc;
}

QString SyncBloc::progressText() const {
    return currentLocalizationsOrEnglish()->syncUploadProgress(static_cast<int>(m_state.completed),
                                                               static_cast<int>(m_state.remaining));
}

void SyncBloc::emitState(SyncState next) {
    if (m_closed || next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

void SyncBloc::progressUpdated(const UploadProgressEntity& progress) {
    auto next = SyncState::fromProgress(progress);
    // fromProgress starts with no error and errorSeq 0. Without carrying both over, a progress
    // signal would wipe the last error and set the counter back.
    next.lastError = m_state.lastError;
    next.errorSeq = m_state.errorSeq;
    emitState(std::move(next));
}

void SyncBloc::errorReceived(const QString& message) {
    emitState(m_state.withError(message));
}

QCoro::Task<void> SyncBloc::autoStartRequested() {
    if (!m_deps.start || m_closed)
        co_return;
    auto task = m_deps.start(false);
    const auto ignored = co_await std::move(task); // errors arrive on the engine's error stream
    (void)ignored;
}

QCoro::Task<void> SyncBloc::manualStartRequested() {
    if (!m_deps.start || m_closed)
        co_return;
    auto task = m_deps.start(true);
    const auto ignored = co_await std::move(task);
    (void)ignored;
}

// May run more than once, as the destructor calls it again; disconnecting a connection that is
// already gone does nothing.
void SyncBloc::close() {
    disconnect(m_progressConnection);
    disconnect(m_errorConnection);
    m_closed = true;
}

void SyncBloc::requestAutoStart() {
    autoStartRequested();
}

SyncErrorSnapshot SyncBloc::errorSnapshot() const {
    return SyncErrorSnapshot{m_state.lastError, m_state.errorSeq};
}

QMetaObject::Connection SyncBloc::onSyncStateChanged(QObject* context,
                                                     std::function<void(const SyncErrorSnapshot&)> listener) {
    // The connection ends with the context object. Listeners are also called for plain progress
    // changes, so a new error shows only in a changed errorSeq.
    return connect(this, &SyncBloc::stateChanged, context,
                   [this, listener = std::move(listener)]() { listener(errorSnapshot()); });
}
