#include "data/sync/services/file_hash_service.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <openssl/evp.h>

#include <memory>

namespace {

struct Stamp {
    qint64 size;
    qint64 modifiedMs;
};

std::optional<Stamp> stampOf(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return Stamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

struct DigestContext {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
};

} // namespace

QString FileHashServiceImpl::hashFileAt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileSystemError(QStringLiteral("open failed: %1: %2").arg(path, file.errorString()));
    DigestContext digest;
    if (!digest.ctx || EVP_DigestInit_ex(digest.ctx, EVP_sha256(), nullptr) != 1)
        throw FileSystemError(QStringLiteral("sha256 unavailable"));
    QByteArray block(kBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), kBlockSize);
        if (n < 0)
            throw FileSystemError(QStringLiteral("readSync failed: %1: %2").arg(path, file.errorString()));
        if (n == 0)
            break;
        EVP_DigestUpdate(digest.ctx, block.constData(), size_t(n));
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest.ctx, out, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex());
}

QCoro::Task<QString> FileHashServiceImpl::sha256OfFile(QString path) {
    const auto before = stampOf(path);
    if (before) {
        const auto it = m_known->constFind(path);
        if (it != m_known->constEnd() && it->size == before->size && it->modifiedMs == before->modifiedMs)
            co_return QString(it->hash);
    }
    // A reading of the same file, unchanged since it started, is awaited rather than run again (the
    // upload engine fingerprints the next file while the current one is sent).
    QFuture<Outcome> future;
    quint64 ticket = 0;
    const auto running = m_running->constFind(path);
    if (before && running != m_running->constEnd() && running->size == before->size &&
        running->modifiedMs == before->modifiedMs) {
        future = running->future;
        ticket = running->ticket;
    } else {
        // The worker reports errors as text: exceptions do not cross QtConcurrent on their own.
        future = QtConcurrent::run([path]() {
            try {
                return Outcome{hashFileAt(path), {}};
            } catch (const std::exception& e) {
                return Outcome{{}, QString::fromUtf8(e.what())};
            }
        });
        ticket = ++m_tickets;
        if (before)
            m_running->insert(path, Running{before->size, before->modifiedMs, ticket, future});
    }
    // The future is named: GCC 12 destroys temporaries of a co_await expression twice.
    const Outcome outcome = co_await future;
    const auto mine = m_running->constFind(path);
    if (mine != m_running->constEnd() && mine->ticket == ticket)
        m_running->erase(mine);
    if (!outcome.error.isEmpty()) {
        m_known->remove(path);
        throw FileSystemError(outcome.error);
    }
    // Kept only when the file did not change while it was read.
    const auto after = stampOf(path);
    if (before && after && before->size == after->size && before->modifiedMs == after->modifiedMs)
        m_known->insert(path, Stamped{after->size, after->modifiedMs, outcome.hash});
    else
        m_known->remove(path);
    co_return QString(outcome.hash);
}
