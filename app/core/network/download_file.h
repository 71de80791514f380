#pragma once

#include <QByteArrayList>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

// The file a download is written to: a hidden temporary beside the target, written on a worker
// thread with a bound on what waits to be written, then synced and moved to the target's name.
// Until finish() succeeds no file carries that name; whatever ends it otherwise removes the temporary.
class DownloadFile : public QObject {
    Q_OBJECT
public:
    // What may wait to be written before the reader should pause.
    static constexpr qint64 kMaxPendingBytes = 8 * 1024 * 1024;

    // Without `replace` an existing target is kept and finish() fails.
    DownloadFile(QString target, bool replace);
    ~DownloadFile() override;

    // Creates the temporary; false with error() set.
    bool open();
    bool isOpen() const;
    // Queues bytes for writing.
    void append(QByteArray bytes);
    // Room for more before the reader should pause; roomAvailable() tells when there is again.
    qint64 room() const;
    qint64 queuedBytes() const { return m_queued; }
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString temporaryPath() const;

    // Writes what is queued, syncs, closes and moves the file to its name; an empty text on success,
    // else the reason (the temporary is then gone).
    QCoro::Task<QString> finish();
    // Waits for a write under way, then removes the temporary.
    QCoro::Task<void> discard();

signals:
    void roomAvailable();
    void idle();

private:
    struct State;
    void startWriting();
    void onBatchWritten(QString error);

    QString m_target;
    bool m_replace = false;
    std::shared_ptr<State> m_state;
    QByteArrayList m_pending;
    qint64 m_queued = 0; // pending plus being written
    bool m_writing = false;
    QString m_error;
};
