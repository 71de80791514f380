/*
 * Sends queued device files to the server row by row, and later checks that uploaded ones are
 * still there. pump claims a row, processTask finds and hashes its file, sendRow picks one request
 * or a chunked session, and the mark methods write the outcome back; handleHttpError decides
 * whether a failure requeues, pauses or fails the row. m_running and m_reconciling stop a second
 * pass or check from starting beside one under way. Status, session and missing chunks live in the
 * queue row, so a later pass can resume. C++ forbids co_await in a catch block, so errors are kept
 * in locals and handled after it.
 */
#include "data/sync/engine/sync_engine_impl.h"

#include "core/config/app_environment.h"
#include "core/error/make_request.h"

#include <QCoroTimer>
#include <QJsonDocument>

#include <algorithm>

namespace {
const QString kFileNotAvailable = QStringLiteral("File not available on device");
const QString kUnexpected = QStringLiteral("Unexpected error");
const QString kNoSession = QStringLiteral("Server did not return a session");
const QString kNotOnServer = QStringLiteral("No longer on the server");

// These two statuses mean the login was refused, not the file, so handleHttpError doesn't count
// them against the row.
bool isAuthRefusal(std::optional<int> status) {
    return status && (*status == 401 || *status == 498);
}

QString statusText(std::optional<int> status) {
    return status ? QString::number(*status) : QStringLiteral("null");
}

QCoro::Task<void> defaultSleep(qint64 ms) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
}
} // namespace

// The list {0, 2, 5} becomes "0,2,5"; an empty list becomes an empty string, which parseChunkCsv
// turns back into an empty list.
QString encodeChunkCsv(const QList<qint64>& indices) {
    QStringList parts;
    parts.reserve(indices.size());
    for (qint64 index : indices)
        parts.append(QString::number(index));
    return parts.join(QLatin1Char(','));
}

// Tolerant on purpose of stray text: absent text gives an empty list, and pieces that aren't
// numbers are dropped. "0, 2,x,5" gives {0, 2, 5}.
QList<qint64> parseChunkCsv(const std::optional<QString>& text) {
    QList<qint64> out;
    if (!text || text->isEmpty())
        return out;
    for (const QString& piece : text->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 value = piece.trimmed().toLongLong(&ok);
        if (ok)
            out.append(value);
    }
    return out;
}

// Sleep, clock and timers get working defaults here, so later code uses them without a null check.
// Some other services, such as wakeLock, tokens and hashes, may be absent and are tested where
// that is allowed.
SyncEngineImpl::SyncEngineImpl(Dependencies deps, QObject* parent)
    : ISyncEngine(parent)
    , m_deps(std::move(deps)) {
    if (!m_deps.sleep)
        m_deps.sleep = defaultSleep;
    if (!m_deps.clock)
        m_deps.clock = SystemClock::shared();
    if (!m_deps.timers)
        m_deps.timers = QtTimerScheduler::shared();
}

SyncEngineImpl::~SyncEngineImpl() {
    *m_alive = false;
    // The timer's callback holds a raw pointer to the engine, so a pending one is cancelled before
    // the engine goes.
    if (m_emitTimer)
        m_deps.timers->cancel(m_emitTimer);
}

QDateTime SyncEngineImpl::now() const {
    return QDateTime::fromMSecsSinceEpoch(m_deps.clock->nowMs());
}

QString SyncEngineImpl::baseUrl() const {
    return m_deps.baseUrl.isEmpty() ? ApiSettings::baseUrl() : m_deps.baseUrl;
}

// ---- starting ----

void SyncEngineImpl::wireListeners() {
    // Runs on every start, but the listeners may be connected only once; a second connection would
    // start two passes for each event.
    if (m_listenersWired)
        return;
    m_listenersWired = true;
    if (m_deps.connectivity)
        connect(m_deps.connectivity.get(), &IConnectivityService::changed, this,
                [this](NetworkStatus status) {
                    // Only coming online starts something. Going offline needs no handler, as the
                    // running pass asks for the network before each claim.
                    if (status.isOnline) [[maybe_unused]]
                        auto started = startDetached(false);
                });
    if (m_deps.config)
        connect(m_deps.config.get(), &ISyncConfigService::changes, this,
                [this] { [[maybe_unused]] auto started = startDetached(false); });
}

// Used by signal handlers, where nobody awaits the task: an exception would have no receiver, so
// it is logged here. It goes through startAuto, so the auto-sync setting is obeyed even if the
// engine was first started by hand.
QCoro::Task<void> SyncEngineImpl::startDetached(bool) {
    try {
        co_await startAuto();
    } catch (...) {
        if (m_deps.logger)
            m_deps.logger->error(QStringLiteral("sync start failed"),
                                 describeException(std::current_exception()));
    }
}

QCoro::Task<void> SyncEngineImpl::reconcileIfDueDetached() {
    try {
        co_await reconcileIfDue();
    } catch (...) {
        if (m_deps.logger)
            m_deps.logger->error(QStringLiteral("reconcile check failed"),
                                 describeException(std::current_exception()));
    }
}

QCoro::Task<void> SyncEngineImpl::startAuto() {
    wireListeners();
    // Not awaited: the check runs interleaved with the pass, and its failure is logged without
    // stopping the uploads.
    [[maybe_unused]] auto reconcile = reconcileIfDueDetached();
    if (m_deps.config->autoSyncOn()) {
        co_await pump();
        co_return;
    }
    // With auto-sync off nothing is sent, but listeners still get the current numbers.
    emitDetached();
}

// Ignores the auto-sync setting, and lets exceptions from the pass reach the caller.
QCoro::Task<void> SyncEngineImpl::startManual() {
    wireListeners();
    [[maybe_unused]] auto reconcile = reconcileIfDueDetached();
    co_await pump();
}

// ---- the pass ----

QCoro::Task<void> SyncEngineImpl::pump() {
    // A call during a pass returns at once without waiting for it. Rows added meanwhile aren't
    // lost, because the running loop claims until the queue has none left.
    if (m_running)
        co_return;
    m_running = true;
    std::exception_ptr failure;
    try {
        // A run spans several passes and ends when nothing is pending; only then do the counters
        // restart. If a pass stops after 3 uploads with 2 rows waiting, the next one carries on at
        // 3 of 5.
        if (!m_openRun) {
            m_openRun = true;
            m_completed = 0;
            m_failed = 0;
        }
        // Must come before the first claim: rows left in uploading by an earlier, interrupted pass
        // are neither queued nor paused, so no claim would ever find them.
        co_await reclaimStuck();
        co_await emitProgress();
        // Signed out, nothing is sent: a refused token would only pile up failures.
        const bool mayUpload = co_await signedIn();
        // Held from the first batch to the end of the pass, however it ends.
        std::unique_ptr<IWakeLockHold> awake;
        while (mayUpload) {
            // Asked before claiming, so that a row isn't marked uploading when it can't be sent.
            const bool allowed = co_await allowedToContinue();
            if (!allowed)
                break;
            const QList<UploadQueueRow> batch = co_await claimBatch();
            if (batch.isEmpty())
                break;
            // Acquired only once a row has really been claimed, so an idle pass never holds it.
            if (!awake && m_deps.wakeLock)
                awake = m_deps.wakeLock->acquire(QStringLiteral("Backing up photos and videos"));
            bool stop = false;
            for (const UploadQueueRow& row : batch) {
                hashAheadOf(row.id);
                const TaskOutcome outcome = co_await processTask(row);
                // The row of a transient or signed-out outcome is paused or queued again and thus
                // claimable; without the stop, the loop would take it again at once. A fatal
                // outcome concerns one row, so the pass goes on.
                if (outcome == TaskOutcome::transient || outcome == TaskOutcome::quotaExceeded ||
                    outcome == TaskOutcome::signedOut)
                    stop = true;
            }
            co_await emitProgress();
            if (stop)
                break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The flag clears however the pass ended, so that the next start runs.
    m_running = false;
    try {
        const qint64 pending = co_await pendingCount();
        // Only closes the run. The counters keep their values until the next pass begins, so the
        // progress sent below still shows the final numbers, now with running false.
        if (pending == 0)
            m_openRun = false;
        co_await emitProgress();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Only the status changes; a stored session id stays, so a chunked upload goes on where the server
// left it.
QCoro::Task<void> SyncEngineImpl::reclaimStuck() {
    QList<UploadStatus> statuses{UploadStatus::uploading};
    const QList<UploadQueueRow> stuck = co_await m_deps.queue->getByStatuses(std::move(statuses));
    for (const UploadQueueRow& row : stuck) {
        UploadQueueCompanion update;
        update.status = UploadStatus::queued;
        co_await m_deps.queue->updateFields(row.id, std::move(update));
    }
}

QCoro::Task<bool> SyncEngineImpl::signedIn() {
    // Without a token store there is no login to check, so uploads are allowed. A token that can't
    // be read counts as signed out.
    if (!m_deps.tokens)
        co_return true;
    try {
        const std::optional<QString> token = co_await m_deps.tokens->getAuthToken();
        co_return token.has_value() && !token->isEmpty();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> SyncEngineImpl::allowedToContinue() {
    const NetworkStatus status = co_await m_deps.connectivity->current();
    if (!status.isOnline)
        co_return false;
    if (!m_deps.config->backgroundUploadOn() && !status.isWifiOrEthernet)
        co_return false;
    const bool in = co_await signedIn();
    co_return in;
}

// Gives a list of at most one row; an empty list tells pump that nothing waits.
QCoro::Task<QList<UploadQueueRow>> SyncEngineImpl::claimBatch() {
    // Taken, marked uploading and read back in one step of the database.
    const std::optional<UploadQueueRow> claimed = co_await m_deps.queue->claimNextActionable();
    if (!claimed)
        co_return QList<UploadQueueRow>();
    co_return QList<UploadQueueRow>{*claimed};
}

// While a row is sent, the row the queue gives next has its file fingerprinted on a worker, so that the
// hash is ready when that row's turn comes (the hash service shares a reading under way with the turn's
// own request). Nothing is written here: the turn marks the row as before, and a row that is cancelled
// or changed in the meantime only leaves a fingerprint unused.
void SyncEngineImpl::hashAheadOf(qint64 currentRowId) {
    if (!m_deps.hashes || !m_deps.gallery)
        return;
    // QCoro tasks start at the call and keep running when the Task object is dropped. The lambda
    // object itself dies at the end of this statement, so it captures nothing: the services come
    // in as parameters, which are copied into the coroutine frame and stay valid without the
    // engine.
    [[maybe_unused]] auto ahead =
        [](std::shared_ptr<UploadQueueDao> queue, std::shared_ptr<IDeviceGalleryService> gallery,
           std::shared_ptr<IFileHashService> hashes, qint64 current) -> QCoro::Task<void> {
        try {
            const std::optional<UploadQueueRow> next = co_await queue->nextActionable();
            // Nothing to gain when the row is the one being sent or already has a fingerprint.
            if (!next || next->id == current || !next->fileHash.value_or(QString()).isEmpty())
                co_return;
            const std::optional<QFileInfo> file = co_await gallery->loadFile(next->assetId);
            if (!file || !file->exists())
                co_return;
            const QString path = file->absoluteFilePath();
            const QString hash = co_await hashes->sha256OfFile(path);
            Q_UNUSED(hash);
        } catch (...) {
            // The row's own turn reads the file again and reports what fails.
        }
    }(m_deps.queue, m_deps.gallery, m_deps.hashes, currentRowId);
}

// ---- one row ----

QCoro::Task<SyncEngineImpl::TaskOutcome> SyncEngineImpl::processTask(UploadQueueRow row) {
    std::optional<TransportError> httpError;
    std::exception_ptr unexpected;
    try {
        const std::optional<QFileInfo> file = co_await m_deps.gallery->loadFile(row.assetId);
        // A file deleted from the device won't come back by retrying, so the row fails and the
        // pass goes on.
        if (!file || !file->exists()) {
            co_await markFailed(row.id, kFileNotAvailable);
            co_return TaskOutcome::fatal;
        }
        const QString path = file->absoluteFilePath();
        QString hash = row.fileHash.value_or(QString());
        std::optional<QCoro::Task<qint64>> hashStored;
        // A fingerprint from an earlier attempt is reused. Storing a new one also matters later,
        // because reconciliation only looks at rows that have one.
        if (hash.isEmpty()) {
            hash = co_await m_deps.hashes->sha256OfFile(path);
            UploadQueueCompanion update;
            update.fileHash = std::optional<QString>(hash);
            // Stored while the file goes out. The database takes its jobs in the order given, so the
            // fingerprint is in the row before anything the upload writes there; its outcome is met
            // once the upload has ended, however it ended.
            hashStored.emplace(m_deps.queue->updateFields(row.id, std::move(update)));
        }
        std::exception_ptr sendFailure;
        TaskOutcome outcome = TaskOutcome::fatal;
        try {
            outcome = co_await sendRow(row, path, hash);
        } catch (...) {
            sendFailure = std::current_exception();
        }
        if (hashStored)
            co_await std::move(*hashStored);
        if (sendFailure)
            std::rethrow_exception(sendFailure);
        co_return outcome;
    } catch (const TransportError& error) {
        httpError = error;
    } catch (...) {
        unexpected = std::current_exception();
    }
    if (httpError) {
        const TaskOutcome outcome = co_await handleHttpError(row, *httpError);
        co_return outcome;
    }
    const QString text = describeException(unexpected);
    m_deps.logger->error(QStringLiteral("sync task %1 failed").arg(row.id), text);
    emit errors(QStringLiteral("Upload failed: ") + text);
    co_await markFailed(row.id, kUnexpected);
    co_return TaskOutcome::fatal;
}

// A row with a session id takes the chunked way whatever its size. That covers a small file which
// the server once refused as a single request: its next attempt resumes the session directly.
QCoro::Task<SyncEngineImpl::TaskOutcome> SyncEngineImpl::sendRow(UploadQueueRow row, QString path, QString hash) {
    if (row.sizeBytes > kSingleUploadLimit || row.sessionId) {
        const TaskOutcome outcome = co_await uploadChunked(row, path, hash);
        co_return outcome;
    }
    bool switchToSession = false;
    try {
        const TaskOutcome outcome = co_await uploadSingle(row, path, hash);
        co_return outcome;
    } catch (const TransportError& error) {
        // 413 has two meanings here, told apart by the server's text: with a hint at chunks the
        // file is sent again in pieces, otherwise the error goes on to handleHttpError, which ends
        // the pass.
        if (error.statusCode() == 413 && suggestsChunkedUpload(serverMessage(error)))
            switchToSession = true;
        else
            throw;
    }
    if (switchToSession) {
        m_deps.logger->info(QStringLiteral("single upload 413 for %1, switching chunked").arg(row.id));
        const TaskOutcome outcome = co_await uploadChunked(row, path, hash);
        co_return outcome;
    }
    co_return TaskOutcome::fatal;
}

QCoro::Task<SyncEngineImpl::TaskOutcome> SyncEngineImpl::uploadSingle(UploadQueueRow row, QString path,
                                                                      QString hash) {
    const UploadResponse reply = co_await m_deps.api->uploadSingle(
        path, hash, row.assetCreatedAt, row.fileName, row.albumId, row.targetContext, row.familyId);
    co_await markCompleted(row, reply.mediaFileId, reply.isDuplicate());
    co_return TaskOutcome::done;
}

// "Use chunked upload" matches in any letter case, while "Storage is full" doesn't. Both sendRow
// and handleHttpError rely on this answer, so a change here moves both decisions.
bool SyncEngineImpl::suggestsChunkedUpload(const QString& message) {
    const QString lower = message.toLower();
    return lower.contains(QStringLiteral("chunk")) || lower.contains(QStringLiteral("large file"));
}

// Prefers the "message" string of a JSON body; without a body, an object or a string there, it
// falls back to the general text for the error.
QString SyncEngineImpl::serverMessage(const TransportError& error) {
    if (error.response()) {
        const QJsonValue body = error.response()->json();
        if (body.isObject()) {
            const QJsonValue message = body.toObject().value(QStringLiteral("message"));
            if (message.isString())
                return message.toString();
        }
    }
    return mapTransportErrorToMessage(error);
}

std::optional<QString> SyncEngineImpl::errorCode(const TransportError& error) {
    if (!error.response())
        return std::nullopt;
    return errorCodeFromBody(error.response()->body);
}

// True for failures that may pass by themselves: server errors from 500 up, timeouts and lost
// connections. Other refusals, such as 400, would come again for the same chunk. Only
// putChunkWithRetry uses this; whole rows are judged by handleHttpError.
bool SyncEngineImpl::isTransient(const TransportError& error) {
    const std::optional<int> status = error.statusCode();
    if (status && *status >= 500)
        return true;
    switch (error.kind()) {
    case TransportErrorKind::ConnectionTimeout:
    case TransportErrorKind::SendTimeout:
    case TransportErrorKind::ReceiveTimeout:
    case TransportErrorKind::ConnectionError:
        return true;
    default:
        return false;
    }
}

// The order of the tests matters: a refused login first, so that it costs no attempt, then 413,
// 409 and a missing status, and finally plain failure.
QCoro::Task<SyncEngineImpl::TaskOutcome> SyncEngineImpl::handleHttpError(UploadQueueRow row,
                                                                         TransportError error) {
    const std::optional<int> status = error.statusCode();
    const QString message = serverMessage(error);
    m_deps.logger->exception(error.message(), {},
                             QStringLiteral("sync upload error (%1)").arg(statusText(status)));
    if (isAuthRefusal(status)) {
        // The session ended: the row goes back as it was and the pass stops; nothing is failed.
        UploadQueueCompanion back;
        back.status = UploadStatus::queued;
        co_await m_deps.queue->updateFields(row.id, std::move(back));
        co_return TaskOutcome::signedOut;
    }
    const qint64 attempts = row.attempts + 1;
    {
        // Written before the branches, so the attempt count survives whichever way the row goes.
        UploadQueueCompanion update;
        update.attempts = attempts;
        update.lastError = std::optional<QString>(message);
        co_await m_deps.queue->updateFields(row.id, std::move(update));
    }
    // An empty optional equals no number, so an error without a status passes this test and the
    // next and reaches the pause below.
    if (status == 413 && !suggestsChunkedUpload(message)) {
        emit errors(message);
        co_await markFailed(row.id, message);
        co_return TaskOutcome::quotaExceeded;
    }
    // The row is queued again without its session, so the next claim starts afresh. The stored
    // attempts grow by one each time, and once they reach kMaxConflicts the row fails instead of
    // circling in the same pass.
    if (status == 409 && attempts < kMaxConflicts) {
        UploadQueueCompanion requeue;
        requeue.status = UploadStatus::queued;
        requeue.sessionId = std::optional<qint64>();
        co_await m_deps.queue->updateFields(row.id, std::move(requeue));
        co_return TaskOutcome::fatal;
    }
    // No status means no answer arrived. The row is paused, not failed, so a later pass takes it
    // up again.
    if (!status) {
        co_await markPaused(row.id);
        co_return TaskOutcome::transient;
    }
    emit errors(message);
    co_await markFailed(row.id, message);
    co_return TaskOutcome::fatal;
}

// ---- sessions ----

void SyncEngineImpl::checkChunkSize(qint64 chunkSize) {
    // The size decides what is read from disk and sent; a nonsensical one is a broken reply.
    if (chunkSize <= 0 || chunkSize > kMaxChunkSize)
        throw DecodeError(QStringLiteral("chunk_size %1 is out of range").arg(chunkSize));
}

// Answers what is still to be sent and to which session: the stored session if the server still
// has it open, otherwise a new one. With forceNew the stored id is passed over.
QCoro::Task<SyncEngineImpl::SessionInit> SyncEngineImpl::resolveSession(UploadQueueRow row, QString hash,
                                                                        bool forceNew) {
    const std::optional<qint64> stored = forceNew ? std::nullopt : row.sessionId;
    if (stored) {
        try {
            const SessionStatusResponse reply = co_await m_deps.api->getSession(*stored);
            if (reply.isOpen()) {
                SessionInit session;
                session.sessionId = stored;
                session.chunkSize = reply.chunkSize.value_or(kChunkSize);
                checkChunkSize(session.chunkSize);
                // What the server says comes first; the values saved in the row only fill gaps in
                // its reply.
                session.totalChunks = reply.totalChunks.value_or(row.totalChunks.value_or(0));
                session.missing =
                    reply.missingChunks ? *reply.missingChunks : parseChunkCsv(row.missingChunks);
                co_return session;
            }
        } catch (const TransportError& error) {
            const std::optional<int> status = error.statusCode();
            // These answers mean the stored session can't be used any more, so a new one is
            // created below. Every other error goes to the caller.
            if (!(status == 404 || status == 409 || status == 410))
                throw;
        }
    }
    const CreateSessionResponse reply =
        co_await m_deps.api->createSession(hash, row.fileName, row.assetCreatedAt, row.sizeBytes,
                                           qint64(kChunkSize), row.albumId, row.targetContext, row.familyId);
    SessionInit session;
    // The server already holds this content, so there is no session and nothing to send; the
    // caller marks the row a duplicate.
    if (reply.alreadyExists) {
        session.duplicate = true;
        session.mediaFileId = reply.mediaFileId;
        co_return session;
    }
    // The server may answer with another size than the one asked for, and chunk offsets are
    // computed from its answer.
    session.chunkSize = reply.chunkSize.value_or(kChunkSize);
    checkChunkSize(session.chunkSize);
    session.totalChunks = reply.totalChunks.value_or(0);
    if (reply.missingChunks) {
        session.missing = *reply.missingChunks;
    } else {
        // Without a list from the server, a fresh session lacks every chunk: a total of 3 gives 0,
        // 1 and 2.
        for (qint64 i = 0; i < session.totalChunks; ++i)
            session.missing.append(i);
    }
    session.sessionId = reply.sessionId;
    if (reply.sessionId) {
        // Saved before the first chunk goes out, so an interrupted upload can find its session
        // again. The counters of an older session are replaced in the same write.
        UploadQueueCompanion update;
        update.sessionId = std::optional<qint64>(*reply.sessionId);
        update.uploadedBytes = 0;
        update.totalChunks = std::optional<qint64>(session.totalChunks);
        update.missingChunks = std::optional<QString>(encodeChunkCsv(session.missing));
        co_await m_deps.queue->updateFields(row.id, std::move(update));
    }
    co_return session;
}

// Sends the missing chunks and completes the session. Each failure is sorted into one of three
// ways: ask the server again what it lacks, start over with a new session, or give the error to
// processTask.
QCoro::Task<SyncEngineImpl::TaskOutcome> SyncEngineImpl::uploadChunked(UploadQueueRow row, QString path,
                                                                       QString hash) {
    SessionInit session = co_await resolveSession(row, hash, false);
    if (session.duplicate) {
        co_await markCompleted(row, session.mediaFileId, true);
        co_return TaskOutcome::done;
    }
    if (!session.sessionId) {
        co_await markFailed(row.id, kNoSession);
        co_return TaskOutcome::fatal;
    }
    QList<qint64> missing = session.missing;
    // Both counters cover the whole upload and aren't reset by a new session, so the loop is
    // bounded.
    int refreshes = 0;
    int restarts = 0;
    while (true) {
        std::optional<TransportError> failure;
        try {
            co_await uploadMissingChunks(row, path, session, missing);
            const UploadResponse reply = co_await m_deps.api->completeSession(*session.sessionId);
            co_await markCompleted(row, reply.mediaFileId, reply.isDuplicate());
            co_return TaskOutcome::done;
        } catch (const TransportError& error) {
            failure = error;
        }
        const std::optional<int> status = failure->statusCode();
        const std::optional<QString> code = errorCode(*failure);
        const QString message = serverMessage(*failure).toLower();
        // An error code decides when there is one; the message text is consulted only for a 400
        // without a code.
        const bool refresh = code == QStringLiteral("UPLOAD_CHUNK_OUT_OF_WINDOW") ||
                             (!code && status == 400 && message.contains(QStringLiteral("missing")));
        const bool restart = (!code && status == 400 && message.contains(QStringLiteral("hash"))) ||
                             code == QStringLiteral("UPLOAD_CHUNK_CONFLICT") ||
                             code == QStringLiteral("UPLOAD_CHUNK_SIZE_MISMATCH") || status == 404 ||
                             status == 409 || status == 410;
        if (refresh) {
            if (++refreshes > kMaxRefreshes)
                throw *failure;
            // Only what the server still lacks is sent again. If it names chunk 2 alone, the next
            // round sends chunk 2 and then completes.
            const SessionStatusResponse state = co_await m_deps.api->getSession(*session.sessionId);
            missing = state.missingChunks.value_or(QList<qint64>());
            // With nothing left to send, another round would repeat the same failing completion,
            // so the first error is passed on.
            if (missing.isEmpty())
                throw *failure;
            continue;
        }
        if (restart) {
            if (++restarts > kMaxRestarts) {
                co_await markFailed(row.id, serverMessage(*failure));
                co_return TaskOutcome::fatal;
            }
            // After 404 or 410 the session no longer exists, so there is nothing to abort.
            if (status != 404 && status != 410)
                co_await safeAbort(*session.sessionId);
            // Forced, because the row copy held here still carries its old session id and would
            // lead back to it.
            session = co_await resolveSession(row, hash, true);
            if (session.duplicate) {
                co_await markCompleted(row, session.mediaFileId, true);
                co_return TaskOutcome::done;
            }
            if (!session.sessionId) {
                co_await markFailed(row.id, kNoSession);
                co_return TaskOutcome::fatal;
            }
            missing = session.missing;
            continue;
        }
        throw *failure;
    }
}

// Each index covers the bytes from index times chunk size up to the next chunk or the end of the
// file. For 12 bytes in chunks of 5, index 2 starts at 10 and sends 2 bytes, and index 3 starts at
// 15 and is skipped.
QCoro::Task<void> SyncEngineImpl::uploadMissingChunks(UploadQueueRow row, QString path, SessionInit session,
                                                      QList<qint64> indices) {
    QList<qint64> remaining = indices;
    // The row's progress after a chunk is written while the next chunk goes out (the database takes
    // the writes in order); each write is met before the next one is handed over, the last one before
    // the chunks are done. A resumed session takes its missing list from the server, not from here.
    std::optional<QCoro::Task<qint64>> progressWritten;
    for (const qint64 index : indices) {
        const qint64 start = index * session.chunkSize;
        // A listed index outside the file sends nothing: no byte beyond the file goes out.
        if (index < 0 || (start >= row.sizeBytes && !(row.sizeBytes == 0 && index == 0))) {
            remaining.removeOne(index);
            continue;
        }
        const qint64 end = std::min(row.sizeBytes, start + session.chunkSize);
        const ChunkResponse reply =
            co_await putChunkWithRetry(*session.sessionId, index, path, start, end - start);
        remaining.removeOne(index);
        // The server's list is preferred, as it knows what has arrived; the local list stands in
        // when the reply has none.
        const QList<qint64> nowMissing = reply.missingChunks ? *reply.missingChunks : remaining;
        // Computed from whole chunks, then limited to the file. With 3 chunks of 5 bytes for a
        // 12-byte file, one missing gives 10, and none missing gives 15, cut to 12.
        const qint64 uploaded = std::clamp<qint64>(
            session.chunkSize * (session.totalChunks - nowMissing.size()), 0, row.sizeBytes);
        UploadQueueCompanion update;
        update.uploadedBytes = uploaded;
        update.missingChunks = std::optional<QString>(encodeChunkCsv(nowMissing));
        if (progressWritten)
            co_await std::move(*progressWritten);
        // The update starts at this call, not at its co_await, so the next chunk can go out
        // meanwhile.
        progressWritten.emplace(m_deps.queue->updateFields(row.id, std::move(update)));
        scheduleEmit();
    }
    if (progressWritten)
        co_await std::move(*progressWritten);
}

// Repeats a chunk with the same offset and length while the failure is transient and tries remain.
// The last error is thrown on unchanged, so uploadChunked can still judge its status and code.
QCoro::Task<ChunkResponse> SyncEngineImpl::putChunkWithRetry(qint64 sessionId, qint64 index, QString path,
                                                             qint64 offset, qint64 length) {
    for (int attempt = 1;; ++attempt) {
        std::optional<TransportError> failure;
        try {
            // The chunk is read from disk while it is sent; only the HTTP layer's buffer is in memory.
            const ChunkResponse reply =
                co_await m_deps.api->uploadChunkFromFile(sessionId, index, path, offset, length);
            co_return reply;
        } catch (const TransportError& error) {
            failure = error;
        }
        if (!isTransient(*failure) || attempt >= kChunkTries)
            throw *failure;
        // Waits 400 ms after the first try and 800 ms after each later one.
        const qint64 wait = attempt == 1 ? 400 : 800;
        co_await m_deps.sleep(wait);
    }
}

// A transport error is only logged: the upload moves to a new session anyway, and a failed
// clean-up of the old one must not stop it.
QCoro::Task<void> SyncEngineImpl::safeAbort(qint64 sessionId) {
    try {
        co_await m_deps.api->abortSession(sessionId);
    } catch (const TransportError& error) {
        m_deps.logger->exception(error.message(), {}, QStringLiteral("abort session %1").arg(sessionId));
    }
}

// ---- row marks and progress ----

QCoro::Task<void> SyncEngineImpl::markCompleted(UploadQueueRow row, std::optional<qint64> mediaId,
                                                bool duplicate) {
    UploadQueueCompanion update;
    update.status = duplicate ? UploadStatus::duplicate : UploadStatus::completed;
    // The slot is filled even when mediaId has no value, so an id from an earlier upload is
    // overwritten with NULL.
    update.mediaFileId = mediaId;
    update.uploadedBytes = row.sizeBytes;
    update.missingChunks = std::optional<QString>(QString());
    // A present slot without a value: it clears the message of an earlier failed attempt.
    update.lastError = std::optional<QString>();
    co_await m_deps.queue->updateFields(row.id, std::move(update));
    co_await m_deps.meta->recordCompletion(row.sizeBytes);
    // Counted last, so a write that throws leaves the number unchanged.
    ++m_completed;
}

// A failed row is neither queued nor paused, so no pass claims it again on its own. The session id
// stays in the row.
QCoro::Task<void> SyncEngineImpl::markFailed(qint64 rowId, QString text) {
    UploadQueueCompanion update;
    update.status = UploadStatus::failed;
    update.lastError = std::optional<QString>(text);
    co_await m_deps.queue->updateFields(rowId, std::move(update));
    ++m_failed;
}

// Paused rows are claimable, so the next pass resumes this one with its session. It isn't counted
// as failed and stays pending.
QCoro::Task<void> SyncEngineImpl::markPaused(qint64 rowId) {
    UploadQueueCompanion update;
    update.status = UploadStatus::paused;
    co_await m_deps.queue->updateFields(rowId, std::move(update));
}

QCoro::Task<qint64> SyncEngineImpl::pendingCount() {
    const PendingAggregate aggregate = co_await m_deps.queue->pendingAggregate();
    co_return aggregate.count;
}

QCoro::Task<void> SyncEngineImpl::emitProgress() {
    const qint64 pending = co_await pendingCount();
    UploadProgressEntity next;
    next.running = m_running;
    next.completed = m_completed;
    next.failed = m_failed;
    // Pending includes the row being sent, so the total holds steady as rows finish: 3 done, 1
    // failed and 2 pending give 6, and after the next success 4, 1 and 1 still give 6.
    next.total = m_completed + m_failed + pending;
    m_lastProgress = next;
    emit progress(next);
}

// Chunks can finish in quick succession; while a timer runs, further calls add nothing. The
// numbers are read when it fires, so they are current and not those of the chunk that set it.
void SyncEngineImpl::scheduleEmit() {
    if (m_emitTimer && m_deps.timers->isActive(m_emitTimer))
        return;
    std::weak_ptr<bool> alive = m_alive;
    m_emitTimer = m_deps.timers->singleShot(kEmitThrottleMs, [this, alive] {
        // Tested before any member is used, because the callback can't otherwise know whether the
        // engine still exists.
        if (alive.expired())
            return;
        m_emitTimer = 0;
        emitDetached();
    });
}

void SyncEngineImpl::emitDetached() {
    // Takes the engine and the alive mark as parameters, since captures would die with the lambda
    // object at the end of this statement while the coroutine may still be waiting.
    [[maybe_unused]] auto emitted = [](SyncEngineImpl* self, std::weak_ptr<bool> alive) -> QCoro::Task<void> {
        try {
            co_await self->emitProgress();
        } catch (...) {
            if (!alive.expired())
                self->m_deps.logger->error(QStringLiteral("progress failed"),
                                           describeException(std::current_exception()));
        }
    }(this, m_alive);
}

// ---- reconciliation ----

QCoro::Task<void> SyncEngineImpl::reconcileIfDue() {
    const std::optional<QDateTime> last = m_deps.config->lastReconcileAt();
    // With no recorded time the check is due. A recorded time ahead of the clock gives a negative
    // difference and counts as not due.
    if (last && m_deps.clock->nowMs() - last->toMSecsSinceEpoch() < kReconcileEveryMs)
        co_return;
    co_await runReconcile();
}

QCoro::Task<void> SyncEngineImpl::reconcileNow() {
    co_await runReconcile();
}

QCoro::Task<void> SyncEngineImpl::runReconcile() {
    if (m_reconciling)
        co_return;
    m_reconciling = true;
    std::exception_ptr raise;
    try {
        const NetworkStatus status = co_await m_deps.connectivity->current();
        const bool in = co_await signedIn();
        // Offline or signed out, no time is recorded, so the check stays due and is tried at the
        // next start.
        if (status.isOnline && in) {
            try {
                // Leaves out rows changed within the last kSettledAfterMs, so an upload that has
                // only just finished isn't asked about.
                const QDateTime cutOff = now().addMSecs(-kSettledAfterMs);
                QList<UploadQueueRow> rows = co_await m_deps.queue->syncedWithHash(cutOff);
                co_await reconcileRows(std::move(rows));
            } catch (...) {
                m_deps.logger->error(QStringLiteral("reconcile pass failed"),
                                     describeException(std::current_exception()));
            }
            // Recorded even when the check itself failed and was logged, so a failing check waits
            // for the next interval instead of running at every start.
            const Result<void> stored = m_deps.config->setLastReconcileAt(now());
            if (!stored.ok())
                throw std::runtime_error(stored.failure().message.toStdString());
        }
    } catch (...) {
        raise = std::current_exception();
    }
    m_reconciling = false;
    if (raise)
        std::rethrow_exception(raise);
}

// Makes the row look as if nothing had reached the server, keeping only its fingerprint. Slots
// with no value write NULL. The status failed takes it out of later checks and isn't claimed by a
// pass, and m_failed stays as it is because no upload failed.
QCoro::Task<void> SyncEngineImpl::release(qint64 rowId, QString reason) {
    UploadQueueCompanion update;
    update.status = UploadStatus::failed;
    update.sessionId = std::optional<qint64>();
    update.totalChunks = std::optional<qint64>();
    update.missingChunks = std::optional<QString>();
    update.mediaFileId = std::optional<qint64>();
    update.uploadedBytes = 0;
    update.attempts = 0;
    update.lastError = std::optional<QString>(reason);
    co_await m_deps.queue->updateFields(rowId, std::move(update));
}

QCoro::Task<void> SyncEngineImpl::reconcileRows(QList<UploadQueueRow> rows) {
    if (rows.isEmpty())
        co_return;
    QStringList order;
    // Several rows can share one fingerprint, so each hash is asked once and its answer applied to
    // all of them. Rows 1, 2 and 3 with hashes a, b and a give the order a, b, and a leads to rows
    // 1 and 3.
    QHash<QString, QList<qint64>> byHash;
    for (const UploadQueueRow& row : rows) {
        const QString hash = row.fileHash.value_or(QString());
        if (!byHash.contains(hash))
            order.append(hash);
        byHash[hash].append(row.id);
    }
    qint64 count = 0;
    for (qsizetype i = 0; i < order.size(); i += kHashBatch) {
        QStringList batch = order.mid(i, kHashBatch);
        const HashCheckResponse reply = co_await m_deps.api->checkHashes(std::move(batch));
        for (auto it = reply.begin(); it != reply.end(); ++it) {
            // Only the explicit word "missing" releases a row; other answers, and hashes that
            // weren't asked about, change nothing.
            if (it.value() != QStringLiteral("missing") || !byHash.contains(it.key()))
                continue;
            for (const qint64 id : byHash.value(it.key())) {
                QString reason = kNotOnServer;
                // Written row by row, so what earlier batches released stays released if a later
                // request throws.
                co_await release(id, std::move(reason));
                ++count;
            }
        }
    }
    if (count > 0)
        m_deps.logger->info(QStringLiteral("reconcile: %1 file(s) no longer on the server").arg(count));
}

QCoro::Task<bool> SyncEngineImpl::checkHashExists(UploadQueueRow row) {
    QJsonObject body{
        {QStringLiteral("sha256"), row.fileHash.value_or(QString())},
        {QStringLiteral("target_context"), row.targetContext.value_or(QStringLiteral("personal"))}};
    // JSON numbers are doubles, so the id is converted explicitly.
    if (row.familyId)
        body.insert(QStringLiteral("family_id"), double(*row.familyId));
    HttpRequest request;
    request.method = "POST";
    request.path = baseUrl() + QStringLiteral("/media/check-hash");
    request.json = QJsonValue(body);
    request.responseType = HttpResponseType::Bytes;
    const HttpResponse reply = co_await m_deps.http->send(std::move(request));
    const QJsonObject answer = reply.json().toObject();
    co_return answer.value(QStringLiteral("exists")).toBool(false) == true &&
        answer.value(QStringLiteral("exists")).isBool();
}

// Checks the rows of given assets at once, without regard to the interval and without recording a
// time. It shares m_reconciling with runReconcile, so a request during another check is dropped,
// not queued.
QCoro::Task<void> SyncEngineImpl::reconcileAssets(QStringList assetIds) {
    if (assetIds.isEmpty() || m_reconciling)
        co_return;
    // Started without anyone waiting for it (a gallery asks and moves on): the engine may be gone,
    // with the session that made it, by the time any step answers.
    const std::weak_ptr<bool> alive = m_alive;
    m_reconciling = true;
    try {
        const NetworkStatus status = co_await m_deps.connectivity->current();
        // Repeated after each co_await here, before any member is read or written. These early
        // returns leave m_reconciling alone because it is gone with the engine.
        if (alive.expired())
            co_return;
        if (status.isOnline) {
            const QDateTime cutOff = now().addMSecs(-kSettledAfterMs);
            // Taken before the list is moved into the query, as the moved-from list no longer
            // tells how many assets were asked for.
            const qsizetype asked = assetIds.size();
            const QList<UploadQueueRow> rows =
                co_await m_deps.queue->syncedWithHashForAssets(std::move(assetIds), cutOff);
            if (alive.expired())
                co_return;
            m_deps.logger->info(
                QStringLiteral("album reconcile: %1 assets, %2 synced rows").arg(asked).arg(rows.size()));
            if (!rows.isEmpty()) {
                qint64 looked = 0;
                qint64 unlocked = 0;
                for (const UploadQueueRow& row : rows) {
                    // Each row costs a request of its own, so one call looks at no more than
                    // kAlbumReconcileLimit rows. Rows whose check fails count too.
                    if (looked >= kAlbumReconcileLimit)
                        break;
                    ++looked;
                    bool failedRow = false;
                    try {
                        const bool exists = co_await checkHashExists(row);
                        if (alive.expired())
                            co_return;
                        if (!exists) {
                            QString reason = kNotOnServer;
                            co_await release(row.id, std::move(reason));
                            if (alive.expired())
                                co_return;
                            ++unlocked;
                        }
                    } catch (...) {
                        if (alive.expired())
                            co_return;
                        failedRow = true;
                        m_deps.logger->error(QStringLiteral("check-hash failed for row %1").arg(row.id),
                                             describeException(std::current_exception()));
                    }
                    Q_UNUSED(failedRow);
                }
                m_deps.logger->info(
                    QStringLiteral("album reconcile: checked %1, unlocked %2").arg(looked).arg(unlocked));
            }
        }
    } catch (...) {
        if (alive.expired())
            co_return;
        m_deps.logger->error(QStringLiteral("scoped reconcile failed"),
                             describeException(std::current_exception()));
    }
    m_reconciling = false;
}

QCoro::Task<void> SyncEngineImpl::forgetMedia(QList<qint64> mediaFileIds) {
    // Taken before the wait, since m_alive can't be read afterwards if the engine has gone. The
    // release itself is complete by then; only the log line depends on the engine.
    const std::weak_ptr<bool> alive = m_alive;
    const qint64 released = co_await m_deps.queue->forgetMediaFiles(std::move(mediaFileIds));
    if (released > 0 && !alive.expired())
        m_deps.logger->info(
            QStringLiteral("forget: %1 upload(s) unlocked after stowen deletion").arg(released));
}
