/*
 * Puts the session token in front of the shared file cache and measures or clears the cache's
 * folder. A fetch checks the address against the trusted origin, reads the token only when it may
 * be sent, then leaves lookup, queueing and download to the cache manager. Sizing walks the disk
 * on a worker thread instead of asking the index, so files the index does not list count too. The
 * sign-out wipe is the same as clearing the cache.
 */
#include "core/cache/cache_manager_service.h"

#include "core/cache/visitor_addresses.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QtConcurrent>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>

CacheManagerServiceImpl::CacheManagerServiceImpl(std::shared_ptr<ILocalStorageService> tokenStore,
                                                 std::shared_ptr<KtCacheManager> cache,
                                                 UrlPrivacy::OriginProvider trustedOrigin)
    : m_tokenStore(std::move(tokenStore))
    , m_cache(std::move(cache))
    , m_trustedOrigin(trustedOrigin ? std::move(trustedOrigin)
                                    : UrlPrivacy::OriginProvider(&UrlPrivacy::serverOrigin)) {}

QCoro::Task<QString> CacheManagerServiceImpl::getSingleFile(QString url) {
    // A default interest is unbound, so gone() stays false and this request is never dropped from
    // the queue.
    auto task = getSingleFileFor(std::move(url), CacheInterest());
    co_return co_await std::move(task);
}

QCoro::Task<QString> CacheManagerServiceImpl::getSingleFileFor(QString url, CacheInterest interest) {
    // The local copy keeps the cache alive across the awaits below, which may outlast this
    // service.
    auto cache = m_cache;
    const QUrl target(url);
    KtCacheManager::Headers headers;
    // Only the server gets the token; an address elsewhere, or one shown as a visitor sees it, is
    // fetched without it.
    if (UrlPrivacy::sameOrigin(target, m_trustedOrigin()) && !VisitorAddresses::contains(target)) {
        const std::optional<QString> token = co_await m_tokenStore->getAuthToken();
        if (token)
            headers.append(
                {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8()});
    }
    auto task = cache->getSingleFile(target, headers, std::move(interest));
    co_return co_await std::move(task);
}

QCoro::Task<void> CacheManagerServiceImpl::removeFile(QString url) {
    auto cache = m_cache;
    const QUrl target(url);
    co_await cache->removeFile(target);
}

qint64 CacheManagerServiceImpl::folderSize(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return 0;
    // nftw hands its callback no user pointer, so the sum lives in a static; being per thread, it
    // keeps parallel walks apart. Pool threads are reused, hence the reset: files of 100 and 50
    // bytes plus a link give 150 on every call.
    static thread_local qint64 total = 0;
    total = 0;
    auto visit = [](const char*, const struct stat* sb, int type, struct FTW*) -> int {
        if (type == FTW_F && sb && S_ISREG(sb->st_mode))
            total += sb->st_size;
        return 0;
    };
    // FTW_PHYS: links are reported as links, never followed.
    if (::nftw(native.constData(), visit, 16, FTW_PHYS) != 0)
        throw CacheError(QStringLiteral("cache folder cannot be listed: ") +
                         QString::fromLocal8Bit(std::strerror(errno)));
    return total;
}

QCoro::Task<qint64> CacheManagerServiceImpl::calculateCacheSize() {
    const QString folder = m_cache->folderPath();
    auto future = QtConcurrent::run([folder] {
        try {
            return std::pair<qint64, QString>(folderSize(folder), QString());
        } catch (const std::exception& e) {
            return std::pair<qint64, QString>(0, QString::fromUtf8(e.what()));
        }
    });
    const auto [size, error] = co_await future;
    if (!error.isEmpty())
        throw CacheError(error);
    co_return qint64(size);
}

QCoro::Task<void> CacheManagerServiceImpl::clearCache() {
    auto cache = m_cache;
    // Emptying comes first: it also stops the delayed index write, which would otherwise make the
    // folder again after its removal.
    co_await cache->emptyCache();
    const QString folder = cache->folderPath();
    QDir dir(folder);
    if (dir.exists()) {
        // A refused folder (a link, another user's) is not ours to delete.
        if (KtCacheManager::ensurePrivateFolder(folder).isEmpty())
            dir.removeRecursively();
    }
}

QCoro::Task<void> CacheManagerServiceImpl::wipeUserData() {
    co_await clearCache();
}
