#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <stdexcept>

// A file that could not be opened or read.
class FileSystemError : public std::runtime_error {
public:
    explicit FileSystemError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// The SHA-256 fingerprint of a file's content as 64 lower-case hexadecimal digits.
class IFileHashService {
public:
    virtual ~IFileHashService() = default;
    // Computed on a worker; throws FileSystemError when the file cannot be read.
    virtual QCoro::Task<QString> sha256OfFile(QString path) = 0;
};

class FileHashServiceImpl : public IFileHashService {
public:
    static constexpr qint64 kBlockSize = 1024 * 1024;

    QCoro::Task<QString> sha256OfFile(QString path) override;

    // The synchronous computation the worker runs: the file is read once, one block at a time.
    static QString hashFileAt(const QString& path);

private:
    // A fingerprint is only reused while the file keeps the size and modification time it had when it
    // was read; any change makes the next call read the file again.
    struct Stamped {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        QString hash;
    };
    std::shared_ptr<QHash<QString, Stamped>> m_known = std::make_shared<QHash<QString, Stamped>>();
    // What a worker reads: the hash, or the text of what failed.
    struct Outcome {
        QString hash;
        QString error;
    };
    // Readings under way, by path, with the file's stamp when each started.
    struct Running {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        quint64 ticket = 0;
        QFuture<Outcome> future;
    };
    quint64 m_tickets = 0;
    std::shared_ptr<QHash<QString, Running>> m_running = std::make_shared<QHash<QString, Running>>();
};
