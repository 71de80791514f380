/*
 * Streams a download to disk: bytes handed to append() collect in a pending list, and
 * startWriting() gives the whole list to a worker thread as one batch. At most one batch is in
 * flight, which keeps the bytes in order without a lock. When it ends, onBatchWritten() runs in
 * the object's thread and starts the next one. finish() drains this loop before it syncs and moves
 * the temporary, while discard() waits only for the batch under way. The first error sticks and
 * stops further writing.
 */
#include "core/network/download_file.h"

#include "core/files/file_placement.h"
#include "core/network/next_emission.h"
#include "core/network/unfinished_downloads.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>

#include <cerrno>
#include <fcntl.h>
#include <numeric>
#include <unistd.h>

// Shared with the worker writing a batch, so a write under way never outlives its file.
struct DownloadFile::State {
    int fd = -1;
    qint64 written = 0; // touched only by the one write under way
    QString temporary;
    QString journalEntry;
    bool placed = false;

    ~State() { drop(); }
    // Can run more than once, since each step resets what it released. Once placed is set the
    // temporary's name is no longer ours, so the removal is skipped.
    void drop() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (!placed && !temporary.isEmpty())
            QFile::remove(temporary);
        temporary.clear();
        UnfinishedDownloads::forget(journalEntry);
        journalEntry.clear();
    }
};

namespace {
// Returns an empty text on success. A write may take only part of the bytes, so the inner loop
// continues from where it stopped; an interrupted call is repeated, and a result of 0 counts as
// failure so the loop cannot spin.
QString writeBatch(int fd, qint64& offset, const QByteArrayList& batch) {
    const qint64 start = offset;
    for (const QByteArray& bytes : batch) {
        qint64 written = 0;
        while (written < bytes.size()) {
            const ssize_t n =
                ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return FilePlacement::lastErrorText();
            written += n;
        }
        // Advances only after a whole array is written. From offset 100, arrays of 30 and 20 bytes
        // end at 150, and the range handed to write-back is 50 bytes from 100.
        offset += written;
    }
    // Starts the write-back of what was just written, so the final sync has little left to do.
    ::sync_file_range(fd, start, offset - start, SYNC_FILE_RANGE_WRITE);
    return {};
}
} // namespace

DownloadFile::DownloadFile(QString target, bool replace)
    : m_target(std::move(target))
    , m_replace(replace) {}

DownloadFile::~DownloadFile() = default;

bool DownloadFile::open() {
    if (m_state)
        return !failed();
    const QString folder = QFileInfo(m_target).absolutePath();
    auto state = std::make_shared<State>();
    QString error;
    state->fd = FilePlacement::createTemporary(folder, &state->temporary, &error);
    if (state->fd < 0) {
        m_error = QStringLiteral("Cannot create a file in %1: %2").arg(folder, error);
        return false;
    }
    // The journal entry stays until drop() forgets it, so it covers the temporary for as long as
    // that may exist.
    state->journalEntry = UnfinishedDownloads::remember(state->temporary);
    m_state = std::move(state);
    return true;
}

bool DownloadFile::isOpen() const {
    return m_state != nullptr;
}

QString DownloadFile::temporaryPath() const {
    return m_state ? m_state->temporary : QString();
}

void DownloadFile::append(QByteArray bytes) {
    if (failed() || bytes.isEmpty())
        return;
    // Bytes are accepted even beyond the limit; the bound holds only if the caller heeds room().
    // With 7 MiB queued 1 MiB is left, with 9 MiB the answer is 0, not a negative number.
    m_queued += bytes.size();
    m_pending.append(std::move(bytes));
    startWriting();
}

qint64 DownloadFile::room() const {
    return std::max<qint64>(0, kMaxPendingBytes - m_queued);
}

void DownloadFile::startWriting() {
    if (m_writing || m_pending.isEmpty() || failed() || !m_state)
        return;
    m_writing = true;
    QByteArrayList batch;
    batch.swap(m_pending);
    auto* watcher = new QFutureWatcher<QString>(this);
    const qint64 size = std::accumulate(batch.cbegin(), batch.cend(), qint64(0),
                                        [](qint64 sum, const QByteArray& b) { return sum + b.size(); });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, size] {
        // The size was taken before the batch moved to the worker. It must come off before
        // onBatchWritten(), which may reset the count to 0 and uses room() to decide on the
        // signal.
        m_queued -= size;
        onBatchWritten(watcher->result());
        watcher->deleteLater();
    });
    // The worker captures the shared state and not this object, so the descriptor stays open until
    // the write returns even if the DownloadFile is destroyed first.
    watcher->setFuture(QtConcurrent::run([state = m_state, batch = std::move(batch)] {
        return writeBatch(state->fd, state->written, batch);
    }));
}

void DownloadFile::onBatchWritten(QString error) {
    m_writing = false;
    if (!error.isEmpty() && !failed()) {
        m_error = QStringLiteral("Writing the download failed: ") + error;
        m_pending.clear();
        m_queued = 0;
    }
    // Arrays appended during the last write go out now. idle() follows only if this started
    // nothing, so a waiter wakes when the queue is drained or writing has failed.
    startWriting();
    if (room() > 0)
        emit roomAvailable();
    if (!m_writing)
        emit idle();
}

QCoro::Task<QString> DownloadFile::finish() {
    // Opens the temporary if nobody did, so a download without any bytes still yields an empty
    // file.
    if (!open())
        co_return QString(m_error);
    startWriting();
    while (m_writing)
        co_await nextEmission(this, &DownloadFile::idle);
    if (failed()) {
        m_state->drop();
        co_return QString(m_error);
    }
    // Local copies keep the worker independent of this object's members.
    const std::shared_ptr<State> state = m_state;
    const QString target = m_target;
    const bool replace = m_replace;
    QFuture<QString> placing = QtConcurrent::run([state, target, replace]() -> QString {
        // The data is synced before the move, so after a crash the target's name does not stand
        // for contents that never reached the disk.
        if (::fsync(state->fd) != 0 || ::close(state->fd) != 0) {
            state->fd = -1;
            return QStringLiteral("Writing the download failed: ") + FilePlacement::lastErrorText();
        }
        state->fd = -1;
        const bool moved = replace ? FilePlacement::moveReplacing(state->temporary, target)
                                   : FilePlacement::moveWithoutReplacing(state->temporary, target);
        if (!moved) {
            // Reads the errno left by the move, so no other call may come between the two.
            if (errno == EEXIST)
                return QStringLiteral("A file already exists at %1; it was kept").arg(target);
            return QStringLiteral("Moving the download to %1 failed: %2")
                .arg(target, FilePlacement::lastErrorText());
        }
        state->placed = true;
        FilePlacement::syncFolder(QFileInfo(target).absolutePath());
        return {};
    });
    const QString error = co_await placing;
    state->drop();
    if (!error.isEmpty())
        m_error = error;
    co_return QString(error);
}

QCoro::Task<void> DownloadFile::discard() {
    // Setting an error first makes append() and startWriting() do nothing, so no new batch can
    // start while the current one is awaited.
    if (m_error.isEmpty())
        m_error = QStringLiteral("Download discarded");
    m_pending.clear();
    while (m_writing)
        co_await nextEmission(this, &DownloadFile::idle);
    if (m_state)
        m_state->drop();
}
