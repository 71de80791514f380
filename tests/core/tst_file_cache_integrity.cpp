// What the file cache keeps, against real servers on this machine: never a body cut off or shorter
// than its Content-Length (a thumbnail so cut heals on the next showing, after a restart too), no
// tile body over the tile store's limit (refused unread), the tile store's byte bound, files the
// index does not list swept when it loads, and the addresses of a visitor's view fetched without
// the session's token. The cached image view drops a file it cannot decode, so a broken picture
// heals on its next showing.
#include "async_test.h"
#include "fakes.h"
#include "raw_http_server.h"

#include "core/cache/cache_manager_service.h"
#include "core/cache/kt_cache_manager.h"
#include "core/cache/visitor_addresses.h"
#include "core/di/service_locator.h"
#include "core/map/map_tile_store.h"
#include "core/widgets/cache_widget_loader.h"
#include "data/cache/cache_repository_impl.h"
#include "domain/cache/cache_usecases.h"
#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_server.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray jpeg(QColor colour = Qt::darkCyan, int side = 24) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A server whose one answer is an endless body without a length: it counts what it could hand
// over before the client went away.
class EndlessServer : public QObject {
public:
    qint64 written = 0;
    bool closed = false;
    static constexpr qint64 kGiveUpAt = 256LL * 1024 * 1024;

    EndlessServer() {
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
                    more(socket);
                });
                connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { more(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    closed = true;
                    socket->deleteLater();
                });
            }
        });
        QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/tile.png").arg(m_server.serverPort()));
    }

private:
    void more(QTcpSocket* socket) {
        static const QByteArray piece = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64 * 1024 - 8, 'p');
        if (socket->bytesToWrite() > 256 * 1024 || socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (written >= kGiveUpAt) {
            socket->disconnectFromHost();
            return;
        }
        written += socket->write(piece);
    }
    QTcpServer m_server;
};

QStringList filesIn(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(KtCacheManager::kIndexFileName);
    names.sort();
    return names;
}
} // namespace

class TestFileCacheIntegrity : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::shared_ptr<FakeClock> m_clock;

    QString folder() const { return m_tmp->path() + QStringLiteral("/cache"); }
    std::shared_ptr<KtCacheManager> cache(KtCacheConfig config = {}) {
        config.folder = folder();
        config.clock = m_clock;
        return std::make_shared<KtCacheManager>(config);
    }
    // The tile store's own settings over this case's folder.
    KtCacheConfig tileSettings() const {
        KtCacheConfig config = MapTileStoreConfig::application().cache;
        config.folder = folder();
        return config;
    }
    static QString fetch(KtCacheManager& cache, const QUrl& url, QString* error = nullptr) {
        try {
            return await(cache.getSingleFile(url, {}));
        } catch (const CacheError& e) {
            if (error)
                *error = QString::fromUtf8(e.what());
            return {};
        }
    }

private slots:
    void init() {
        m_tmp = std::make_unique<QTemporaryDir>();
        m_clock = std::make_shared<FakeClock>();
    }
    void cleanup() { sl().reset(); }

    void onlyWholeBodiesAreKept_data() {
        QTest::addColumn<qint64>("cutAfter");  // bytes sent before the connection closes; -1: all
        QTest::addColumn<qint64>("announced"); // the Content-Length; -1: the body's own
        QTest::addColumn<bool>("kept");
        const qint64 size = jpeg().size();
        QTest::newRow("whole") << qint64(-1) << qint64(-1) << true;
        QTest::newRow("cut mid-body after its 200") << size / 2 << qint64(-1) << false;
        QTest::newRow("cut after its first bytes") << qint64(16) << qint64(-1) << false;
        QTest::newRow("shorter than its Content-Length") << qint64(-1) << size + 100 << false;
    }
    void onlyWholeBodiesAreKept() {
        QFETCH(qint64, cutAfter);
        QFETCH(qint64, announced);
        QFETCH(bool, kept);
        RawHttpServer server;
        const QByteArray body = jpeg();
        server.script = [&](const QByteArray&) {
            RawHttpReply reply = RawHttpReply::ok(body, announced);
            reply.cutAfter = cutAfter;
            return reply;
        };
        auto c = cache();
        QString error;
        const QString path = fetch(*c, server.url(QStringLiteral("/gallery/thumb/7")), &error);
        QCOMPARE(!path.isEmpty(), kept);
        QCOMPARE(c->entryCount(), kept ? 1 : 0);
        QCOMPARE(filesIn(folder()).size(), kept ? 1 : 0);
        if (kept) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), body);
        } else {
            QVERIFY2(error.contains(QStringLiteral("/gallery/thumb/7")), qPrintable(error));
        }
    }

    // A thumbnail of the stand-in whose connection closes mid-body: not shown as a picture, and the
    // next showing, after a restart against a healthy server, asks again and gets it whole.
    void aCutThumbnailHealsOnTheNextShowing() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        auto& auth = server.state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@quillane.test"),
                                                  QStringLiteral("correct horse"));
        auto& media = server.state<StandinMediaStore>();
        StandinMediaRecord photo;
        photo.shotAtSecs = 1'700'000'000;
        const qint64 id = media.addMedia(media.personalSpace(account.id), photo);
        const QString path = QStringLiteral("/gallery/thumb/%1").arg(id);
        const QString url = server.baseUrl().toString() + path;
        auto tokens = std::make_shared<FixedTokenStore>(auth.issueToken(account.id));
        const QUrl origin = server.baseUrl();
        const auto service = [&] {
            return std::make_shared<CacheManagerServiceImpl>(tokens, cache(), [origin] { return origin; });
        };

        StandinFault cut;
        cut.cutAfterBytes = 40;
        server.setFault(path, cut);
        {
            auto first = service();
            QVERIFY_THROWS_EXCEPTION(CacheError, await(first->getSingleFile(url)));
            QVERIFY(!server.requestsTo(path).isEmpty());
            // Asked again in the same run, it is not served from the cache either.
            const qsizetype asked = server.requestsTo(path).size();
            QVERIFY_THROWS_EXCEPTION(CacheError, await(first->getSingleFile(url)));
            QVERIFY(server.requestsTo(path).size() > asked);
        }
        QCOMPARE(filesIn(folder()), QStringList());

        server.clearFault(path);
        const qsizetype before = server.requestsTo(path).size();
        auto restarted = service();
        const QString file = await(restarted->getSingleFile(url));
        QCOMPARE(server.requestsTo(path).size(), before + 1);
        QVERIFY(CacheWidgetLoader::isImageFile(file));
        QImage shown(file);
        QVERIFY(!shown.isNull());
    }

    void aTileBodyOverTheLimitIsRefusedUnread() {
        QCOMPARE(MapTileStoreConfig::application().cache.maxBodyBytes, 1024 * 1024);
        EndlessServer endless;
        auto c = cache(tileSettings());
        QString error;
        QVERIFY(fetch(*c, endless.url(), &error).isEmpty());
        QVERIFY2(error.contains(QStringLiteral("over 1048576 bytes")), qPrintable(error));
        QTRY_VERIFY(endless.closed);
        // It stopped reading near the limit: what the server handed over is the limit and what the
        // sockets between hold, far from the whole.
        QVERIFY2(endless.written < 48LL * 1024 * 1024, qPrintable(QString::number(endless.written)));
        QCOMPARE(c->entryCount(), 0);
        QCOMPARE(filesIn(folder()), QStringList());
    }

    void aTileAnnouncedOverTheLimitIsRefusedAtItsHead_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a megabyte") << qint64(1024 * 1024) << true;
        QTest::newRow("a byte more") << qint64(1024 * 1024 + 1) << false;
        QTest::newRow("five megabytes") << qint64(5 * 1024 * 1024) << false;
    }
    void aTileAnnouncedOverTheLimitIsRefusedAtItsHead() {
        QFETCH(qint64, size);
        QFETCH(bool, kept);
        RawHttpServer server;
        const QByteArray body = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(size - 8, 't');
        server.script = [&](const QByteArray&) { return RawHttpReply::ok(body); };
        auto c = cache(tileSettings());
        QCOMPARE(!fetch(*c, server.url(QStringLiteral("/tiles/3/1/2.png"))).isEmpty(), kept);
        QCOMPARE(c->entryCount(), kept ? 1 : 0);
    }

    void theByteBoundDropsTheLeastRecentlyUsed() {
        QVERIFY(MapTileStoreConfig::application().cache.maxBytes >= 100LL * 1024 * 1024);
        RawHttpServer server;
        server.script = [](const QByteArray& head) {
            const QByteArray path = head.mid(4, head.indexOf(' ', 4) - 4);
            return RawHttpReply::ok(QByteArray("\x89PNG\r\n\x1a\n", 8) +
                                    QByteArray(300 - 8, path.at(path.size() - 1)));
        };
        KtCacheConfig config;
        config.maxBytes = 1000;
        auto c = cache(config);
        const auto url = [&](int i) { return server.url(QStringLiteral("/t/%1").arg(i)); };
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(!fetch(*c, url(i)).isEmpty());
            m_clock->advance(1000);
        }
        QCOMPARE(c->storedBytes(), 900);
        // The first is used again; the fourth then pushes out the second, the least recently used.
        QVERIFY(!fetch(*c, url(1)).isEmpty());
        m_clock->advance(1000);
        const int asked = int(server.requestHeads.size());
        QVERIFY(!fetch(*c, url(4)).isEmpty());
        QCOMPARE(c->entryCount(), 3);
        QCOMPARE(c->storedBytes(), 900);
        QCOMPARE(filesIn(folder()).size(), 3);
        QVERIFY(!fetch(*c, url(1)).isEmpty());
        QVERIFY(!fetch(*c, url(3)).isEmpty());
        QCOMPARE(int(server.requestHeads.size()), asked + 1);
        QVERIFY(!fetch(*c, url(2)).isEmpty());
        QCOMPARE(int(server.requestHeads.size()), asked + 2);
        // The bound holds across starts: the sizes are read from the files.
        c->flushIndex();
        c.reset();
        KtCacheConfig tighter;
        tighter.maxBytes = 600;
        auto next = cache(tighter);
        QCOMPARE(next->entryCount(), 2);
        QCOMPARE(next->storedBytes(), 600);
    }

    void filesTheIndexDoesNotListAreSweptWhenItLoads() {
        RawHttpServer server;
        server.script = [](const QByteArray&) { return RawHttpReply::ok(jpeg()); };
        auto c = cache();
        const QString kept = fetch(*c, server.url(QStringLiteral("/a")));
        QVERIFY(!kept.isEmpty());
        c->flushIndex();
        c.reset();
        // As a crash leaves them: a part file, a stored file whose index write never came, a stray.
        for (const QString& name : {QStringLiteral(".0ab1.0f3e.part"), QStringLiteral("9f86d081884c7d65"),
                                    QStringLiteral("stray.bin")}) {
            QFile file(folder() + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(jpeg());
        }
        QVERIFY(QDir(folder()).mkdir(QStringLiteral("a folder")));
        QCOMPARE(filesIn(folder()).size(), 4);

        auto next = cache();
        QCOMPARE(next->entryCount(), 1);
        QCOMPARE(filesIn(folder()), QStringList{QFileInfo(kept).fileName()});
        QVERIFY(QFile::exists(folder() + QLatin1Char('/') + KtCacheManager::kIndexFileName));
        // A folder is none of the cache's business.
        QVERIFY(QFileInfo(folder() + QStringLiteral("/a folder")).isDir());
        QCOMPARE(next->storedBytes(), jpeg().size());
        QCOMPARE(fetch(*next, server.url(QStringLiteral("/a"))), kept);
        QCOMPARE(server.requestHeads.size(), 1);
    }

    void aVisitorsAddressGoesWithoutTheToken() {
        RawHttpServer server;
        server.script = [](const QByteArray&) { return RawHttpReply::ok(jpeg()); };
        const QUrl origin = server.url(QString()).adjusted(QUrl::RemovePath);
        auto tokens = std::make_shared<FixedTokenStore>(QStringLiteral("session-token"));
        CacheManagerServiceImpl service(tokens, cache(), [origin] { return origin; });
        const QString shared = server.url(QStringLiteral("/public/media/abc/5/thumb")).toString() +
                               QStringLiteral("?pw=harbour%20lights");
        const auto headOf = [&](const QString& url) {
            await(service.removeFile(url));
            await(service.getSingleFile(url));
            return server.requestHeads.last();
        };
        QVERIFY(headOf(shared).contains("Authorization: Bearer session-token"));
        {
            // Held without its password, as the cache knows it: still a visitor's.
            auto hold =
                VisitorAddresses::hold({QUrl(server.url(QStringLiteral("/public/media/abc/5/thumb")))});
            QVERIFY(VisitorAddresses::contains(QUrl(shared)));
            const QByteArray head = headOf(shared);
            QVERIFY2(!head.contains("Authorization"), head.constData());
            QVERIFY(head.contains("pw=harbour%20lights"));
            // Another address of the server still gets it.
            QVERIFY(
                headOf(server.url(QStringLiteral("/gallery/thumb/5")).toString()).contains("Authorization"));
        }
        QVERIFY(!VisitorAddresses::contains(QUrl(shared)));
        QVERIFY(headOf(shared).contains("Authorization: Bearer session-token"));
    }

    void holdsOfOneAddressCountEachOne() {
        const QUrl url(QStringLiteral("https://server.example/public/media/x/1/original?pw=a"));
        auto first = VisitorAddresses::hold({url});
        auto second = VisitorAddresses::hold(
            {QUrl(QStringLiteral("https://server.example/public/media/x/1/original"))});
        first.reset();
        QVERIFY(VisitorAddresses::contains(url));
        second.reset();
        QVERIFY(!VisitorAddresses::contains(url));
        QVERIFY(!VisitorAddresses::contains(QUrl()));
    }

    // A file the decoder cannot read is dropped from the cache every time it fails, so the picture
    // is fetched again on its next showing and heals once the server answers well; a view fetches
    // again only once by itself.
    void aPictureThatDoesNotDecodeHealsOnItsNextShowing() {
        RawHttpServer server;
        bool healthy = false;
        const QByteArray good = jpeg(Qt::darkMagenta);
        // A JPEG's first bytes and then nothing a decoder can read.
        const QByteArray broken = good.left(16) + QByteArray(200, 'z');
        server.script = [&](const QByteArray&) { return RawHttpReply::ok(healthy ? good : broken); };
        auto tokens = std::make_shared<FixedTokenStore>(std::nullopt);
        auto service = std::make_shared<CacheManagerServiceImpl>(tokens, cache());
        auto repository = std::make_shared<CacheRepositoryImpl>(service);
        sl().registerSingleton<GetFileCacheUsecase>(std::make_shared<GetFileCacheUsecase>(repository));
        sl().registerSingleton<EvictFileCacheUsecase>(std::make_shared<EvictFileCacheUsecase>(repository));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        const QString url = server.url(QStringLiteral("/gallery/thumb/9")).toString();
        const auto show = [&] {
            QQmlComponent component(&engine);
            component.setData(
                QByteArrayLiteral("import QtQuick\nimport Quillane\n"
                                  "CacheWidget { width: 24; height: 24; fit: Image.Stretch; maxRetries: 0\n"
                                  "  errorWidget: Component { Rectangle { objectName: 'error' } } }"),
                QUrl());
            std::unique_ptr<QObject> view(component.create());
            view->setProperty("url", url);
            return view;
        };
        {
            auto first = show();
            QVERIFY(first);
            QTRY_VERIFY(first->findChild<QObject*>(QStringLiteral("error")) != nullptr);
            QTRY_COMPARE(server.requestHeads.size(), 2); // the view's own one more try
            QTest::qWait(50);
            QCOMPARE(server.requestHeads.size(), 2);
        }
        // Nothing broken stays behind for the next showing.
        QTRY_COMPARE(filesIn(folder()), QStringList());
        healthy = true;
        auto next = show();
        QTRY_VERIFY(next->property("pictureShown").toBool());
        QCOMPARE(server.requestHeads.size(), 3);
        QVERIFY(next->findChild<QObject*>(QStringLiteral("error")) == nullptr);
    }
};

QTEST_MAIN(TestFileCacheIntegrity)
#include "tst_file_cache_integrity.moc"
