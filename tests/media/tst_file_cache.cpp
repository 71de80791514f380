/*
 * Runs the file cache's layers, from the use cases through repository and service down to the
 * cache manager, against a local test server and a clock moved by hand. The set-up before each
 * test makes a new temporary folder, server, clock and token store, and the helper functions build
 * caches on one path inside that folder. Two caches built in one test therefore share files and
 * index, which is how a restart is imitated. Whether a file came from disk or from a download is
 * read from the server's request counts. Single tasks are awaited in turn, while tests of parallel
 * requests start several tasks and let the event loop run until all have ended.
 */
#include "async_test.h"
#include "fakes.h"
#include "media_test_server.h"

#include "core/cache/cache_manager_service.h"
#include "core/cache/kt_cache_manager.h"
#include "core/di/service_locator.h"
#include "core/network/url_privacy.h"
#include "core/services/app_logger.h"
#include "data/cache/cache_registrations.h"
#include "data/cache/cache_repository_impl.h"
#include "domain/cache/cache_usecases.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Common body of the good answers. /thumb/2 appends one byte to it, so the two thumbnails differ
// in size and content.
const QByteArray kBody = jpegHead() + QByteArray(100, 'x');

// Answers every call with success and an empty or zero value, so the call count is all a test can
// learn from it: whether a use case reached its repository at all.
class CountingRepository : public ICacheRepository {
public:
    int calls = 0;
    QCoro::Task<Result<QString>> getCachedFile(QString) override {
        ++calls;
        co_return Result<QString>(QString());
    }
    QCoro::Task<Result<void>> evictFile(QString) override {
        ++calls;
        co_return Result<void>();
    }
    QCoro::Task<Result<qint64>> cacheSizeBytes() override {
        ++calls;
        co_return Result<qint64>(0);
    }
    QCoro::Task<Result<void>> clearCache() override {
        ++calls;
        co_return Result<void>();
    }
};

// Gives only the permission bits. lstat does not follow a symbolic link, so a link reports its own
// mode rather than its target's. The struct starts zeroed, so a path that does not exist gives 0,
// which equals none of the modes expected here.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}
} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data. init() and cleanup() run around every data row too, so rows share no files, request
// counts or clock time.
class FileCacheTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<MediaTestServer> m_server;
    // Handed to the caches as a shared pointer, so advancing it also moves time for a cache that
    // is already built.
    std::shared_ptr<FakeClock> m_clock;
    // Shared with the services, so a test sets the token here rather than through the service.
    std::shared_ptr<FixedTokenStore> m_tokens;

    // Only a path: init() does not create the folder. Tests that need a link, a file or an open
    // folder in its place must put it there before a cache uses it.
    QString folder() const { return m_tmp->path() + QStringLiteral("/kestrineKey"); }

    // Each call gives a separate manager on the same folder, so a second call reads what the first
    // left on disk. The timeouts keep the configuration's defaults; a test that needs short ones
    // builds its own configuration.
    std::shared_ptr<KtCacheManager> makeCache(int maxEntries = 300, int maxConcurrent = 10) {
        KtCacheConfig config;
        config.folder = folder();
        config.clock = m_clock;
        config.maxEntries = maxEntries;
        config.maxConcurrentDownloads = maxConcurrent;
        return std::make_shared<KtCacheManager>(config);
    }
    // An empty origin means the test server's own, so requests count as going to the signed-in
    // server unless a test names another origin. The origin is copied into the callback and stays
    // fixed for the life of the service.
    std::shared_ptr<CacheManagerServiceImpl> makeService(std::shared_ptr<KtCacheManager> cache,
                                                         QUrl origin = {}) {
        if (origin.isEmpty())
            origin = m_server->origin();
        return std::make_shared<CacheManagerServiceImpl>(m_tokens, cache, [origin] { return origin; });
    }

private slots:
    // Replacing m_tmp destroys the previous QTemporaryDir, which deletes its folder. The service
    // locator is global to the process, so it is reset here as well as in cleanup().
    void init() {
        m_tmp = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<MediaTestServer>();
        // Port 0 would mean the server is not listening. A failure inside init() makes Qt Test
        // skip the test function, so no test runs against a dead server.
        QVERIFY(m_server->port() != 0);
        m_server->answers.insert(QStringLiteral("/thumb/1"), {200, kBody, "image/jpeg"});
        m_server->answers.insert(QStringLiteral("/thumb/2"), {200, kBody + "2", "image/jpeg"});
        m_clock = std::make_shared<FakeClock>();
        m_tokens = std::make_shared<FixedTokenStore>();
        sl().reset();
    }
    void cleanup() { sl().reset(); }

    void defaultsAreTheCachesOwn() {
        const KtCacheConfig config;
        // Seven days: 7 x 24 x 3600 = 604800 seconds, times 1000 for milliseconds. The LL suffix
        // gives the expected value the 64-bit type that QCOMPARE needs to match the field.
        QCOMPARE(config.maxAgeMs, 604800LL * 1000);
        QCOMPARE(config.maxEntries, 300);
        QCOMPARE(config.maxConcurrentDownloads, 10);
    }

    // The cache is the user's own, in the XDG cache folder (never a fixed name in the temporary
    // folder every user shares, which another user could take first).
    void defaultFolderIsUnderTheUsersCacheLocation() {
        const QString cacheHome = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
        // Must come before the cache below touches the default folder. With the variable unset,
        // the expected path would also shrink to /Quillane/kestrineKey at the root.
        QVERIFY2(!cacheHome.isEmpty(), "the suite runs with a cache folder of its own");
        const QString expected = cacheHome + QStringLiteral("/Quillane/kestrineKey");
        QCOMPARE(KtCacheManager::defaultFolder(), expected);
        // A plain prefix check, so the suite's XDG_CACHE_HOME must itself lie outside the system's
        // temporary folder or this fails.
        QVERIFY(!KtCacheManager::defaultFolder().startsWith(QDir::tempPath()));
        KtCacheManager cache;
        QCOMPARE(cache.folderPath(), expected);
        QVERIFY(KtCacheManager::ensurePrivateFolder(cache.folderPath()).isEmpty());
        QCOMPARE(modeOf(expected), mode_t(0700));
        // The parent folder has to be private too, not just the innermost one.
        QCOMPARE(modeOf(cacheHome + QStringLiteral("/Quillane")), mode_t(0700));
    }

    void downloadsOnceThenServesFromDisk() {
        auto service = makeService(makeCache());
        const QString path = awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/thumb/1"))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kBody);
        QCOMPARE(modeOf(path), mode_t(0600));
        // The same path alone could also come from a second download over the first file; the
        // request count of 1 is what shows the disk answered.
        const QString again = awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/thumb/1"))));
        QCOMPARE(again, path);
        QCOMPARE(m_server->count(QStringLiteral("/thumb/1")), 1);
    }

    // An absent token and an empty one are different cases: without a token no header is sent,
    // while an empty token still sends the header with nothing after the scheme.
    void bearerHeader_data() {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("sameOrigin");
        QTest::addColumn<bool>("expectHeader");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("server, token")
            << std::optional<QString>(QStringLiteral("abc")) << true << true << QByteArray("Bearer abc");
        QTest::newRow("server, empty token")
            << std::optional<QString>(QString()) << true << true << QByteArray("Bearer");
        QTest::newRow("server, no token") << std::optional<QString>() << true << false << QByteArray();
        QTest::newRow("elsewhere, token")
            << std::optional<QString>(QStringLiteral("abc")) << false << false << QByteArray();
    }
    void bearerHeader() {
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, sameOrigin);
        QFETCH(bool, expectHeader);
        QFETCH(QByteArray, expected);
        m_tokens->token = token;
        // The request goes to the test server in every row. Only the origin the service believes
        // in changes, so with the other origin the same address counts as foreign and must not
        // receive the token.
        const QUrl origin = sameOrigin ? m_server->origin() : QUrl(QStringLiteral("https://photos.example"));
        auto service = makeService(makeCache(), origin);
        awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/thumb/1"))));
        QCOMPARE(m_server->seen.size(), 1);
        const auto& request = m_server->seen.first();
        QCOMPARE(request.hasHeader("Authorization"), expectHeader);
        // Trimming removes the space that an empty token may leave after "Bearer"; it does not
        // change "Bearer abc".
        if (expectHeader)
            QCOMPARE(request.header("Authorization").trimmed(), expected);
    }

    void publicLinkPasswordStaysOutOfKeysAndLogs() {
        auto logger = std::make_shared<AppLoggerImpl>();
        // Registered before the repository is built and used, so the failure further down is
        // logged to an object the test can read.
        sl().registerSingleton<IAppLogger>(logger);
        auto cache = makeCache();
        CacheRepositoryImpl repository(makeService(cache));
        const QString url = m_server->url(QStringLiteral("/thumb/1?size=s&pw=s3cret"));
        const Result<QString> file = awaitAny(repository.getCachedFile(url));
        QVERIFY(file.ok());
        // Still sent to the server ...
        QCOMPARE(m_server->seen.first().query.queryItemValue(QStringLiteral("pw")), QStringLiteral("s3cret"));
        // ... but neither the key nor the index holds it.
        QCOMPARE(KtCacheManager::cacheKey(QUrl(url)), m_server->url(QStringLiteral("/thumb/1?size=s")));
        // Read while the cache is still alive, so this relies on the first store reaching the
        // index file without waiting for the write delay.
        QFile index(folder() + QLatin1Char('/') + KtCacheManager::kIndexFileName);
        QVERIFY(index.open(QIODevice::ReadOnly));
        QVERIFY(!index.readAll().contains("s3cret"));
        QVERIFY(!QFileInfo(file.value()).fileName().contains(QStringLiteral("s3cret")));
        // A failing download is logged without it.
        const Result<QString> missing =
            awaitAny(repository.getCachedFile(m_server->url(QStringLiteral("/none?pw=s3cret"))));
        QVERIFY(!missing.ok());
        QCOMPARE(missing.failure().message, QStringLiteral("Unexpected error occurred"));
        // Without this the loop below would pass on an empty log and prove nothing.
        QVERIFY(!logger->entries().isEmpty());
        for (const LogEntry& entry : logger->entries()) {
            QVERIFY(!entry.message.contains(QStringLiteral("s3cret")));
            QVERIFY(!entry.error.contains(QStringLiteral("s3cret")));
            QVERIFY(!entry.stackTrace.contains(QStringLiteral("s3cret")));
        }
        // Shows that the address was logged with the password masked, and not simply left out. The
        // failing download is the latest entry.
        QVERIFY(logger->entries().last().error.contains(QStringLiteral("pw=*****")));
    }

    // The key drops the parameter while the log masks it. In the key the question mark goes too
    // when nothing else is left, so the address with and without a password gives one key. The pwd
    // row shows that the name must match in full, not just begin with pw.
    void redaction_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("logged");
        // Qt Test turns a streamed string literal into a QString, which is why these rows fit the
        // QString columns.
        QTest::newRow("none") << "https://h/a?x=1"
                              << "https://h/a?x=1"
                              << "https://h/a?x=1";
        QTest::newRow("only pw") << "https://h/a?pw=p"
                                 << "https://h/a"
                                 << "https://h/a?pw=*****";
        QTest::newRow("middle") << "https://h/a?x=1&pw=p&y=2"
                                << "https://h/a?x=1&y=2"
                                << "https://h/a?x=1&pw=*****&y=2";
        QTest::newRow("twice") << "https://h/a?pw=p&pw=q"
                               << "https://h/a"
                               << "https://h/a?pw=*****&pw=*****";
        QTest::newRow("other name") << "https://h/a?pwd=p"
                                    << "https://h/a?pwd=p"
                                    << "https://h/a?pwd=p";
    }
    void redaction() {
        QFETCH(QString, url);
        QFETCH(QString, key);
        QFETCH(QString, logged);
        QCOMPARE(KtCacheManager::cacheKey(QUrl(url)), key);
        QCOMPARE(UrlPrivacy::redacted(QUrl(url)), logged);
    }

    void failedDownloadIsAFailure_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("not found") << 404;
        QTest::newRow("unauthorised") << 401;
        QTest::newRow("server error") << 500;
    }
    void failedDownloadIsAFailure() {
        QFETCH(int, status);
        // The error comes with a body, so a cache that looked only at whether data had arrived
        // would store the error page as a file.
        m_server->answers.insert(QStringLiteral("/bad"), {status, "<html>no</html>", "text/html"});
        GetFileCacheUsecase usecase(std::make_shared<CacheRepositoryImpl>(makeService(makeCache())));
        const Result<QString> result =
            awaitAny(usecase(GetFileCacheParams{m_server->url(QStringLiteral("/bad"))}));
        QVERIFY(!result.ok());
        // One general message for every status: the HTTP code does not reach the caller through
        // it.
        QCOMPARE(result.failure().message, QStringLiteral("Unexpected error occurred"));
    }

    // A server that stops answering gives up the download slot after the HTTP layer's limits.
    void stalledServerTimesOut_data() {
        QTest::addColumn<QByteArray>("sentBeforeStalling");
        QTest::newRow("silent after the request") << QByteArray();
        // The header promises 1000 bytes and only 3 follow, so the transfer has begun but can
        // never complete. The other row never gets as far as a status line.
        QTest::newRow("stalls inside the body") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nabc");
    }
    void stalledServerTimesOut() {
        QFETCH(QByteArray, sentBeforeStalling);
        // A bare TCP server, because this test needs a peer that accepts the connection and then
        // goes quiet without closing it.
        QTcpServer stalled;
        QVERIFY(stalled.listen(QHostAddress::LocalHost));
        QObject::connect(&stalled, &QTcpServer::newConnection, &stalled, [&stalled, sentBeforeStalling] {
            QTcpSocket* socket = stalled.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, sentBeforeStalling] {
                socket->readAll();
                if (!sentBeforeStalling.isEmpty())
                    socket->write(sentBeforeStalling);
            });
        });
        KtCacheConfig config;
        config.folder = folder();
        config.clock = m_clock;
        // Both limits are cut to 300 ms so that each row ends quickly. They run in real time, as
        // advancing the fake clock does not move network timers.
        config.connectTimeout = std::chrono::milliseconds(300);
        config.inactivityTimeout = std::chrono::milliseconds(300);
        auto cache = std::make_shared<KtCacheManager>(config);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/thumb/stalled").arg(stalled.serverPort()));
        QString error;
        // The coroutine takes what it needs as parameters, which are copied into its frame,
        // whereas captures would live in the temporary lambda object. If the download succeeded,
        // the error text would stay empty and the check below would fail.
        awaitAny([](std::shared_ptr<KtCacheManager> c, QUrl u, QString* out) -> QCoro::Task<void> {
            try {
                auto task = c->getSingleFile(u, {});
                co_await std::move(task);
            } catch (const CacheError& e) {
                *out = QString::fromUtf8(e.what());
            }
        }(cache, url, &error));
        QVERIFY2(error.contains(QStringLiteral("timed out")), qPrintable(error));
        // A slot still counted here would be lost for good, and ten such servers would block every
        // later download under the default limit.
        QCOMPARE(cache->activeDownloads(), 0);
    }

    void sizeAndClearing() {
        auto cache = makeCache();
        auto repository = std::make_shared<CacheRepositoryImpl>(makeService(cache));
        GetCacheSizeUsecase size(repository);
        ClearCacheUsecase clear(repository);
        // Nothing has created the folder yet, so a missing folder has to count as size 0 rather
        // than as an error.
        QCOMPARE(awaitAny(size()).value(), 0);
        QVERIFY(awaitAny(repository->getCachedFile(m_server->url(QStringLiteral("/thumb/1")))).ok());
        QVERIFY(awaitAny(repository->getCachedFile(m_server->url(QStringLiteral("/thumb/2")))).ok());
        // The index is part of the folder's size, so its length is read from disk and not assumed.
        const qint64 index = QFileInfo(folder() + QLatin1Char('/') + KtCacheManager::kIndexFileName).size();
        // With a body of n bytes the two files take n and n + 1, hence 2n + 1 plus the index.
        QCOMPARE(awaitAny(size()).value(), 2 * kBody.size() + 1 + index);
        QVERIFY(awaitAny(clear()).ok());
        // Clearing removes the folder itself as well as its contents, so the download that follows
        // has to create it again.
        QVERIFY(!QFileInfo::exists(folder()));
        QCOMPARE(awaitAny(size()).value(), 0);
        QCOMPARE(cache->entryCount(), 0);
        // The cache works again after being cleared.
        QVERIFY(awaitAny(repository->getCachedFile(m_server->url(QStringLiteral("/thumb/1")))).ok());
        QCOMPARE(m_server->count(QStringLiteral("/thumb/1")), 2);
    }

    void sizeDoesNotFollowLinks() {
        QVERIFY(QDir().mkpath(folder()));
        QFile big(m_tmp->path() + QStringLiteral("/outside"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // If the link were followed the result would be 5007 instead of 7. The link itself must
        // add nothing either, while the 7 bytes in the subfolder must be found.
        big.write(QByteArray(5000, 'x'));
        big.close();
        QFile::link(big.fileName(), folder() + QStringLiteral("/link"));
        QDir().mkpath(folder() + QStringLiteral("/sub"));
        QFile inner(folder() + QStringLiteral("/sub/a"));
        QVERIFY(inner.open(QIODevice::WriteOnly));
        inner.write(QByteArray(7, 'y'));
        inner.close();
        QCOMPARE(CacheManagerServiceImpl::folderSize(folder()), 7);
    }

    void signOutClearsTheCache() {
        auto service = makeService(makeCache());
        awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/thumb/1"))));
        // Called through the general interface, since sign-out deals with user data stores and
        // need not know about the cache.
        std::shared_ptr<IUserDataStore> store = service;
        awaitAny(store->wipeUserData());
        QVERIFY(!QFileInfo::exists(folder()));
    }

    // An empty address succeeds without any repository call. The second call, with a real address,
    // shows that the counter would have moved.
    void evictWithEmptyUrlTouchesNothing() {
        auto repository = std::make_shared<CountingRepository>();
        EvictFileCacheUsecase evict(repository);
        QVERIFY(awaitAny(evict(EvictFileCacheParams{QString()})).ok());
        QCOMPARE(repository->calls, 0);
        QVERIFY(awaitAny(evict(EvictFileCacheParams{QStringLiteral("https://h/x")})).ok());
        QCOMPARE(repository->calls, 1);
    }

    void evictDropsTheEntry() {
        auto service = makeService(makeCache());
        const QString url = m_server->url(QStringLiteral("/thumb/1"));
        const QString path = awaitAny(service->getSingleFile(url));
        awaitAny(service->removeFile(url));
        QVERIFY(!QFileInfo::exists(path));
        // The count of 2 shows that the index entry went along with the file; an entry left behind
        // would still point to a file that no longer exists.
        awaitAny(service->getSingleFile(url));
        QCOMPARE(m_server->count(QStringLiteral("/thumb/1")), 2);
    }

    void entryLimitDropsTheLeastRecentlyUsed() {
        for (int i = 0; i < 4; ++i)
            m_server->answers.insert(QStringLiteral("/e/%1").arg(i), {200, kBody, "image/jpeg"});
        auto cache = makeCache(3);
        auto service = makeService(cache);
        for (int i = 0; i < 3; ++i) {
            awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/e/%1").arg(i))));
            // Gives each use its own time. Counted from the start, entries 0, 1 and 2 are used at
            // 0, 1000 and 2000 ms, entry 0 again at 3000, and entry 3 arrives at 4000. Entry 1 is
            // then the oldest and has to go.
            m_clock->advance(1000);
        }
        // Using entry 0 again makes entry 1 the oldest.
        awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/e/0"))));
        m_clock->advance(1000);
        awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/e/3"))));
        QCOMPARE(cache->entryCount(), 3);
        awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/e/0"))));
        QCOMPARE(m_server->count(QStringLiteral("/e/0")), 1);
        // Asked for last, because this download stores a fourth entry and so pushes out another
        // one.
        awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/e/1"))));
        QCOMPARE(m_server->count(QStringLiteral("/e/1")), 2);
    }

    // An index read under a lower limit keeps the most recently used entries, however many it drops.
    void indexOverALowerLimitKeepsTheMostRecentlyUsed_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("limit");
        QTest::newRow("one over") << 4 << 3;
        // Drops 17 entries in one load, where the other row drops a single one, so trimming has to
        // go on until the limit is met.
        QTest::newRow("many over") << 20 << 3;
    }
    void indexOverALowerLimitKeepsTheMostRecentlyUsed() {
        QFETCH(int, stored);
        QFETCH(int, limit);
        for (int i = 0; i < stored; ++i)
            m_server->answers.insert(QStringLiteral("/l/%1").arg(i), {200, kBody, "image/jpeg"});
        {
            auto cache = makeCache(stored);
            auto service = makeService(cache);
            for (int i = 0; i < stored; ++i) {
                awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/l/%1").arg(i))));
                m_clock->advance(1000);
            }
            // Puts all entries and their last-use times on disk before the second cache reads
            // them.
            cache->flushIndex();
        }
        auto cache = makeCache(limit);
        // Checked before any request, so the trimming must already have happened when the index
        // was loaded.
        QCOMPARE(cache->entryCount(), limit);
        auto service = makeService(cache);
        // The newest entries are the last ones stored: 17 to 19 for 20 stored and a limit of 3, or
        // 1 to 3 for 4 stored. The counts must all stay at 1, meaning the kept ones came from
        // disk.
        for (int i = stored - limit; i < stored; ++i)
            awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/l/%1").arg(i))));
        for (int i = 0; i < stored; ++i)
            QCOMPARE(m_server->count(QStringLiteral("/l/%1").arg(i)), 1);
        // The newest of the dropped entries, number 16 or 0, sits right at the boundary. It is
        // requested last because downloading it pushes out one of the kept ones.
        awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/l/%1").arg(stored - limit - 1))));
        QCOMPARE(m_server->count(QStringLiteral("/l/%1").arg(stored - limit - 1)), 2);
    }

    void entriesExpireAfterSevenDays() {
        auto service = makeService(makeCache());
        const QString url = m_server->url(QStringLiteral("/thumb/1"));
        awaitAny(service->getSingleFile(url));
        // One millisecond short of the limit is still a hit; at exactly the limit the entry has
        // expired. The hit in between also shows that using a file does not extend its life, as
        // age counts from the download.
        m_clock->advance(KtCacheConfig().maxAgeMs - 1);
        awaitAny(service->getSingleFile(url));
        QCOMPARE(m_server->count(QStringLiteral("/thumb/1")), 1);
        m_clock->advance(1);
        awaitAny(service->getSingleFile(url));
        QCOMPARE(m_server->count(QStringLiteral("/thumb/1")), 2);
    }

    void indexOutlivesTheCacheObject() {
        const QString url = m_server->url(QStringLiteral("/thumb/1"));
        // The service and its cache are temporaries that end with this statement, so the next line
        // starts from what is on disk.
        awaitAny(makeService(makeCache())->getSingleFile(url));
        awaitAny(makeService(makeCache())->getSingleFile(url));
        QCOMPARE(m_server->count(QStringLiteral("/thumb/1")), 1);
    }

    void atMostTenDownloadsAtOnce() {
        // The delay keeps answers back long enough for downloads to overlap; with instant answers
        // the peak might never reach the limit.
        m_server->delayMs = 30;
        for (int i = 0; i < 15; ++i)
            m_server->answers.insert(QStringLiteral("/c/%1").arg(i), {200, kBody, "image/jpeg"});
        auto cache = makeCache();
        auto service = makeService(cache);
        int done = 0;
        std::vector<QCoro::Task<void>> tasks;
        for (int i = 0; i < 15; ++i) {
            // Arguments go in as parameters because the lambda is a temporary that is gone when
            // the coroutine resumes. A QCoro task starts running at once, up to its first
            // suspension, so the loop itself issues all 15 requests.
            tasks.push_back(
                [](std::shared_ptr<CacheManagerServiceImpl> s, QString url, int* count) -> QCoro::Task<void> {
                    co_await s->getSingleFile(url);
                    ++*count;
                }(service, m_server->url(QStringLiteral("/c/%1").arg(i)), &done));
        }
        QTRY_COMPARE_WITH_TIMEOUT(done, 15, 20000);
        // Exactly 10, not merely at most 10: a lower peak would mean that free slots were left
        // unused while five requests waited.
        QCOMPARE(cache->peakDownloads(), 10);
        QCOMPARE(cache->activeDownloads(), 0);
    }

    void requestsForOneAddressShareOneDownload() {
        m_server->delayMs = 30;
        auto cache = makeCache();
        auto service = makeService(cache);
        // The password differs, the key does not: still one download.
        const QString plain = m_server->url(QStringLiteral("/thumb/1"));
        QStringList paths;
        std::vector<QCoro::Task<void>> tasks;
        for (const QString& url : {plain, plain, plain + QStringLiteral("?pw=secret")}) {
            tasks.push_back([](std::shared_ptr<CacheManagerServiceImpl> s, QString url,
                               QStringList* out) -> QCoro::Task<void> {
                const QString path = co_await s->getSingleFile(url);
                out->append(path);
            }(service, url, &paths));
        }
        // Checked before the event loop runs again, so the second and third requests must have
        // joined the first while it was still under way, not found its finished file.
        QCOMPARE(cache->startedDownloads(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(paths.size(), 3, 20000);
        QCOMPARE(m_server->count(QStringLiteral("/thumb/1")), 1);
        QCOMPARE(paths.at(1), paths.at(0));
        QCOMPARE(paths.at(2), paths.at(0));
        QVERIFY(QFileInfo::exists(paths.at(0)));
        QCOMPARE(cache->activeDownloads(), 0);
    }

    void indexChangesReachTheDiskWhenTheCacheEnds() {
        const QString one = m_server->url(QStringLiteral("/thumb/1"));
        const QString two = m_server->url(QStringLiteral("/thumb/2"));
        {
            auto cache = makeCache();
            auto service = makeService(cache);
            // The second store falls inside the write delay: only the end of the cache writes it.
            awaitAny(service->getSingleFile(one));
            awaitAny(service->getSingleFile(two));
            QCOMPARE(cache->entryCount(), 2);
        }
        // Both entries can only come from the index file, as this cache has made no requests yet.
        auto again = makeCache();
        QCOMPARE(again->entryCount(), 2);
        auto service = makeService(again);
        awaitAny(service->getSingleFile(one));
        awaitAny(service->getSingleFile(two));
        QCOMPARE(m_server->count(QStringLiteral("/thumb/1")), 1);
        QCOMPARE(m_server->count(QStringLiteral("/thumb/2")), 1);
        // Looks for partly written files left in the folder. The Hidden filter is needed because
        // names that start with a dot are not listed otherwise.
        QVERIFY(QDir(folder()).entryList({QStringLiteral("*.part")}, QDir::Hidden | QDir::Files).isEmpty());
    }

    void queuedRequestsOfViewsThatWentAwayAreDropped() {
        m_server->delayMs = 30;
        for (int i = 0; i < 4; ++i)
            m_server->answers.insert(QStringLiteral("/q/%1").arg(i), {200, kBody, "image/jpeg"});
        // A single slot, so request 0 takes it and the others have to queue, where they can still
        // be dropped.
        auto cache = makeCache(300, 1);
        auto service = makeService(cache);
        // Keeps the end of a request apart from its success: a dropped request must finish with a
        // CacheError instead of leaving its caller waiting for ever.
        struct Outcome {
            bool done = false;
            bool ok = false;
        };
        // The owner is passed by value and this copy ends when ask returns, so the test's own
        // pointer is the last one it holds and resetting that pointer makes the view go away.
        auto ask = [&](int i, std::shared_ptr<void> owner, Outcome* out) {
            return [](std::shared_ptr<CacheManagerServiceImpl> s, QString url, CacheInterest interest,
                      Outcome* out) -> QCoro::Task<void> {
                try {
                    co_await s->getSingleFileFor(url, interest);
                    out->ok = true;
                } catch (const CacheError&) {
                    out->ok = false;
                }
                out->done = true;
            }(service, m_server->url(QStringLiteral("/q/%1").arg(i)), CacheInterest::of(owner), out);
        };
        auto first = std::make_shared<int>(0);
        auto gone = std::make_shared<int>(0);
        auto sharedGone = std::make_shared<int>(0);
        auto sharedKept = std::make_shared<int>(0);
        Outcome a, b, c1, c2, d;
        std::vector<QCoro::Task<void>> tasks;
        tasks.push_back(ask(0, first, &a));
        tasks.push_back(ask(1, gone, &b));
        tasks.push_back(ask(2, sharedGone, &c1));
        tasks.push_back(ask(2, sharedKept, &c2));
        tasks.push_back(ask(3, {}, &d)); // no view: always wanted
        // Four requests wait but only three downloads are queued, because c1 and c2 ask for the
        // same address.
        QCOMPARE(cache->queuedDownloads(), 3);
        // The owners go before the event loop runs again, while request 0 still holds the slot.
        // Once a queued download had started, this would no longer test the queue.
        gone.reset();
        sharedGone.reset();
        QTRY_VERIFY_WITH_TIMEOUT(a.done && b.done && c1.done && c2.done && d.done, 20000);
        QVERIFY(a.ok);
        QVERIFY(!b.ok);
        // c1 succeeds although its own view is gone, since c2 still wants the same file and both
        // share the download.
        QVERIFY(c1.ok && c2.ok);
        QVERIFY(d.ok);
        QCOMPARE(m_server->count(QStringLiteral("/q/1")), 0);
        QCOMPARE(m_server->count(QStringLiteral("/q/2")), 1);
        // Requests 0, 2 and 3 were started; request 1 never reached the server.
        QCOMPARE(cache->startedDownloads(), 3);
        QCOMPARE(cache->queuedDownloads(), 0);
        QCOMPARE(cache->activeDownloads(), 0);
    }

    void folderIsPrivate() {
        auto service = makeService(makeCache());
        awaitAny(service->getSingleFile(m_server->url(QStringLiteral("/thumb/1"))));
        QCOMPARE(modeOf(folder()), mode_t(0700));
    }

    void openFolderIsMadePrivate() {
        QVERIFY(QDir().mkpath(folder()));
        ::chmod(QFile::encodeName(folder()).constData(), 0777);
        // An empty result means the folder was accepted. One that is our own but open to others is
        // narrowed from 0777 to 0700 instead of being refused.
        QVERIFY(KtCacheManager::ensurePrivateFolder(folder()).isEmpty());
        QCOMPARE(modeOf(folder()), mode_t(0700));
    }

    void refusedFolders_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link") << "link";
        QTest::newRow("another owner") << "owner";
        QTest::newRow("a file") << "file";
    }
    void refusedFolders() {
        QFETCH(QString, kind);
        if (kind == QLatin1String("link")) {
            const QString elsewhere = m_tmp->path() + QStringLiteral("/elsewhere");
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(QFile::link(elsewhere, folder()));
        } else if (kind == QLatin1String("owner")) {
            // Giving a folder to another user takes root rights, so this row is skipped for
            // ordinary users.
            if (::geteuid() != 0)
                QSKIP("needs to make a folder owned by another user");
            QVERIFY(QDir().mkpath(folder()));
            QCOMPARE(::chown(QFile::encodeName(folder()).constData(), 65534, 65534), 0);
        } else {
            QFile file(folder());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(!KtCacheManager::ensurePrivateFolder(folder()).isEmpty());
        CacheRepositoryImpl repository(makeService(makeCache()));
        const Result<QString> result =
            awaitAny(repository.getCachedFile(m_server->url(QStringLiteral("/thumb/1"))));
        QVERIFY(!result.ok());
        // The folder is checked before any request is made, so a refused folder costs no network
        // traffic and sends no token.
        QCOMPARE(m_server->seen.size(), 0);
        // Clearing does not delete what is not ours.
        QVERIFY(awaitAny(repository.clearCache()).ok());
        // exists() follows a link and reports on its target, so isSymLink() is asked as well to
        // count the link itself.
        QVERIFY(QFileInfo(folder()).isSymLink() || QFileInfo::exists(folder()));
    }

    void registeredForSignOut() {
        sl().registerSingleton<ILocalStorageService>(m_tokens);
        registerCacheServices(sl());
        QVERIFY(sl().isRegistered<IUserDataStore>(QStringLiteral("fileCache")));
        // Both registrations must lead to one and the same object. With two instances, sign-out
        // would clear a cache object other than the one the program uses.
        QCOMPARE(std::dynamic_pointer_cast<ICacheManagerService>(
                     sl().get<IUserDataStore>(QStringLiteral("fileCache"))),
                 sl().get<ICacheManagerService>());
    }
};

// Starts a core application without a GUI: sockets and timers need its event loop, but no display
// is required. The moc include below is needed because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(FileCacheTest)
#include "tst_file_cache.moc"
