// The map's tiles under a display against the stand-in's tile route (on the API's origin, as in
// every test): what each request carries, the disk cache across starts and ages, what is never kept,
// a missing tile, downloads given up for tiles that left, where tiles land and in which colour, and
// an address that is refused.
#include "app_entry.h"
#include "async_test.h"
#include "core/cache/cache_manager_service.h"
#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/map/map_registrations.h"
#include "core/map/map_tile_colour.h"
#include "core/map/map_tile_layer.h"
#include "core/map/map_tile_source.h"
#include "core/map/tiled_map_view.h"
#include "fakes.h"
#include "standin_map_tiles.h"
#include "standin_server.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const char* kWindow =
    "import QtQuick\nimport QtQuick.Window\nimport Quillane\n"
    "Window { width: 1024; height: 768; visible: true; color: 'black'\n"
    "  TiledMapView { objectName: 'map'; anchors.fill: parent; minZoom: 1; maxZoom: 18\n"
    "    MapTileLayer { objectName: 'tiles'; anchors.fill: parent; fadeDuration: 0 } } }\n";
} // namespace

class TestMapTiles : public QObject {
    Q_OBJECT
    StandinServer m_server;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;
    TiledMapView* m_map = nullptr;
    MapTileLayer* m_layer = nullptr;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::shared_ptr<FakeClock> m_clock;

    QString tileTemplate() const { return m_server.baseUrl().toString() + QStringLiteral("/tiles/{z}/{x}/{y}.png"); }
    std::shared_ptr<MapTileStore> store(int downloads = 4) {
        MapTileStoreConfig config;
        config.cache.folder = m_folder->path() + QStringLiteral("/tiles");
        config.cache.clock = m_clock;
        config.cache.maxConcurrentDownloads = downloads;
        return std::make_shared<MapTileStore>(config);
    }
    QList<StandinRequest> tileRequests() const {
        QList<StandinRequest> out;
        for (const StandinRequest& r : m_server.requests())
            if (r.path.startsWith(QLatin1String("/tiles/")))
                out.append(r);
        return out;
    }
    // The layer has every tile it wants, one way or the other.
    bool settled() {
        return QTest::qWaitFor([this] { return m_layer->loadingTiles() == 0 && m_layer->readyTiles() > 0; }, 15000);
    }
    void show(double lat, double lon, double zoom, std::shared_ptr<MapTileStore> with) {
        m_map->moveTo(lat, lon, zoom);
        m_layer->setStore(std::move(with));
        m_layer->setUrlTemplate(tileTemplate());
    }

private slots:
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        m_engine = new QQmlApplicationEngine;
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(kWindow);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_map = m_window->findChild<TiledMapView*>(QStringLiteral("map"));
        m_layer = m_window->findChild<MapTileLayer*>(QStringLiteral("tiles"));
        QVERIFY(m_map && m_layer);
    }
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_clock = std::make_shared<FakeClock>();
        m_layer->setUrlTemplate(QString());
        m_server.clearFaults();
        m_server.clearRequests();
        m_layer->setHeaders({});
        m_layer->setTint(QColor());
    }
    void cleanupTestCase() {
        delete m_engine;
        sl().reset();
    }

    void requestsCarryTheUserAgentAndNoToken() {
        // Signed in, on the tiles' own origin: the session's token sits in the store the application
        // reads it from, and the authenticated file cache does send it there.
        const QByteArray token = QByteArrayLiteral("tile-suite-session-token");
        auto tokens = std::make_shared<FixedTokenStore>(QString::fromLatin1(token));
        sl().registerSingleton<ILocalStorageService>(tokens);
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());
        KtCacheConfig images;
        images.folder = m_folder->path() + QStringLiteral("/images");
        CacheManagerServiceImpl signedIn(tokens, std::make_shared<KtCacheManager>(images));
        await(signedIn.getSingleFile(MapTileSource::tileUrl(tileTemplate(), 0, 0, 0).toString()));
        QCOMPARE(tileRequests().size(), 1);
        QCOMPARE(tileRequests().first().header("Authorization"), QByteArray("Bearer ") + token);
        m_server.clearRequests();

        // The application's own tile store, as the locator makes it.
        registerMapServices(sl());
        show(0, 0, 2, nullptr);
        QVERIFY(settled());
        const QList<StandinRequest> asked = tileRequests();
        QVERIFY(asked.size() >= 12);
        for (const StandinRequest& r : asked) {
            QCOMPARE(r.header("User-Agent"), MapTileSource::userAgent());
            QVERIFY(!r.hasHeader("Authorization"));
        }
        ApiSettings::overrideBaseUrlForTesting(std::nullopt);
        QVERIFY(MapTileSource::userAgent().contains("QuillaneTiledMapView/"));
        QVERIFY(MapTileSource::userAgent().contains("Quillane "));
        // A configured User-Agent is sent instead.
        m_layer->setHeaders({{QStringLiteral("user-agent"), QStringLiteral("Custom/1")}});
        m_server.clearRequests();
        m_map->moveTo(40, 10, 4);
        QVERIFY(settled());
        QVERIFY(!tileRequests().isEmpty());
        for (const StandinRequest& r : tileRequests())
            QCOMPARE(r.header("User-Agent"), QByteArray("Custom/1"));
    }

    void aSecondStartAsksNothingForStoredTiles() {
        show(0, 0, 2, store());
        QVERIFY(settled());
        const int first = int(tileRequests().size());
        const int shown = m_layer->readyTiles();
        QVERIFY(first > 0);
        // A new store over the same folder, as the next start of the application has.
        m_layer->setStore(store());
        QVERIFY(settled());
        QCOMPARE(m_layer->readyTiles(), shown);
        QCOMPARE(int(tileRequests().size()), first);
    }

    void aTilePastItsAgeIsFetchedAgain() {
        show(0, 0, 2, store());
        QVERIFY(settled());
        const int first = int(tileRequests().size());
        m_clock->advance(7LL * 24 * 3600 * 1000 - 1000);
        m_layer->setStore(store());
        QVERIFY(settled());
        QCOMPARE(int(tileRequests().size()), first);
        m_clock->advance(2000);
        m_layer->setStore(store());
        QVERIFY(settled());
        QCOMPARE(int(tileRequests().size()), 2 * first);
    }

    void anAnswerThatIsNoImageIsNeverKept() {
        m_server.setFault(QStringLiteral("/tiles/2/1/1.png"),
                          StandinFault{.status = 200, .body = "<html><body>busy</body></html>", .contentType = "text/html"});
        show(0, 0, 2, store());
        QVERIFY(settled());
        QCOMPARE(m_layer->tileState(2, 1, 1), QStringLiteral("failed"));
        QCOMPARE(m_layer->tileState(2, 2, 1), QStringLiteral("ready"));
        const int first = int(tileRequests().size());
        m_server.clearFaults();
        m_layer->setStore(store());
        QVERIFY(settled());
        // Only the tile that was not kept is asked again.
        QCOMPARE(int(tileRequests().size()), first + 1);
        QCOMPARE(tileRequests().last().path, QStringLiteral("/tiles/2/1/1.png"));
        QCOMPARE(m_layer->tileState(2, 1, 1), QStringLiteral("ready"));
    }

    void aMissingTileStaysBlankAndIsNotAskedAgainWhileInView() {
        m_server.setFault(QStringLiteral("/tiles/3/4/3.png"), StandinFault{.status = 404, .body = "{}"});
        show(0, 0, 3, store());
        QVERIFY(settled());
        QCOMPARE(m_layer->tileState(3, 4, 3), QStringLiteral("failed"));
        for (int i = 0; i < 10; ++i) {
            m_map->panBy(i % 2 ? -37 : 41, i % 3 ? 23 : -19);
            QTest::qWait(20);
        }
        QVERIFY(settled());
        QCOMPARE(m_server.requestsTo(QStringLiteral("/tiles/3/4/3.png")).size(), 1);
        QCOMPARE(m_layer->tileState(3, 4, 3), QStringLiteral("failed"));
        // Blank: the window's black shows where it would be.
        const QPointF at = m_map->pointOf(0, 0);
        const QImage shot = m_window->grabWindow();
        QCOMPARE(QColor(shot.pixel(int(at.x()) + 128, int(at.y()) - 128)), QColor(Qt::black));
    }

    void tilesThatLeftBeforeTheirDownloadAreNotDownloaded() {
        show(0, 0, 3, store(2));
        // At once, before the stand-in answers anything: far away and much closer.
        const int asked = m_layer->loadingTiles();
        QVERIFY(asked > 10);
        m_map->moveTo(60, 100, 12);
        QVERIFY(settled());
        int zoom3 = 0;
        for (const StandinRequest& r : tileRequests())
            zoom3 += r.path.startsWith(QLatin1String("/tiles/3/")) ? 1 : 0;
        // At most the two downloads under way (and a resend Qt's network stack may make by itself).
        QVERIFY2(zoom3 <= 4, qPrintable(QString::number(zoom3)));
        QCOMPARE(m_layer->tileZoom(), 12);
    }

    void tilesLandWhereTheyBelongInTheMapColours() {
        show(0, 0, 2, store());
        QVERIFY(settled());
        QTest::qWait(100);
        const QImage shot = m_window->grabWindow();
        // World pixel (256, 256) of zoom 2 is tile (1, 1)'s corner; its known square starts 16 px in.
        const QPointF corner = m_map->pointOf(WebMercator::fromUnit(QPointF(0.25, 0.25)).latitude,
                                              WebMercator::fromUnit(QPointF(0.25, 0.25)).longitude);
        const QRect mark = StandinMapTiles::kMarkArea.translated(corner.toPoint());
        const QRgb expected = MapTileColour::apply(StandinMapTiles::kMarkColour.rgb());
        QCOMPARE(QColor(shot.pixel(mark.center())), QColor(expected));
        QCOMPARE(QColor(shot.pixel(mark.topLeft() + QPoint(1, 1))), QColor(expected));
        QVERIFY(QColor(shot.pixel(mark.topLeft() - QPoint(3, 3))) != QColor(expected));
        // A tint is drawn into the tiles, from the disk cache, with no request and no blank meanwhile.
        const int asked = int(tileRequests().size());
        const int shown = m_layer->readyTiles();
        m_layer->setTint(QColor::fromRgbF(0, 0, 0, 0.5));
        QCOMPARE(m_layer->readyTiles(), shown);
        const QColor veiled = QColor::fromRgb(qRound(qRed(expected) * 0.5), qRound(qGreen(expected) * 0.5),
                                              qRound(qBlue(expected) * 0.5));
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            const QColor c(m_window->grabWindow().pixel(mark.center()));
            return std::abs(c.red() - veiled.red()) <= 1 && std::abs(c.green() - veiled.green()) <= 1 &&
                   std::abs(c.blue() - veiled.blue()) <= 1;
        }(), 10000);
        QCOMPARE(int(tileRequests().size()), asked);
        m_layer->setTint(QColor());
        // Outside the world the background shows.
        m_map->moveTo(0, 0, 1.5);
        QVERIFY(settled());
        QTest::qWait(100);
        const QImage wide = m_window->grabWindow();
        QCOMPARE(QColor(wide.pixel(2, 2)), QColor(Qt::black));
    }

    void anAddressThatIsNotHttpOrLacksAPlaceIsRefused() {
        m_layer->setStore(store());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("map tile address refused")));
        m_layer->setUrlTemplate(QStringLiteral("ftp://127.0.0.1/{z}/{x}/{y}.png"));
        QVERIFY(!m_layer->templateAccepted());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("no \\{x\\}")));
        m_layer->setUrlTemplate(m_server.baseUrl().toString() + QStringLiteral("/tiles/{z}/{y}.png"));
        m_map->moveTo(10, 10, 3);
        QTest::qWait(300);
        QCOMPARE(m_layer->readyTiles() + m_layer->loadingTiles() + m_layer->failedTiles(), 0);
        QVERIFY(tileRequests().isEmpty());
    }
};

QTEST_MAIN(TestMapTiles)
#include "tst_map_tiles.moc"
