/*
 * Tests the loader behind the cached image widget, from the request through cache and signature
 * check to retries, tracker registration and display in QML. Before each test, init() builds a new
 * cache folder, server, tracker and virtual clock, and makeView() wires them into a loader and
 * starts it. Downloads are real and arrive through the event loop, so tests poll for them, while
 * the retry waits of these loaders move only when a test advances the fake timers. The evidence is
 * the loader's status, the server's request counts and the tracker's lists.
 */
#include "async_test.h"
#include "fake_timer_scheduler.h"
#include "fakes.h"
#include "media_test_server.h"

#include "core/cache/cache_manager_service.h"
#include "core/di/service_locator.h"
#include "core/widgets/cache_widget_loader.h"
#include "core/widgets/media_tracking_facade.h"
#include "data/cache/cache_registrations.h"
#include "data/cache/cache_repository_impl.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Status = CacheWidgetLoader::Status;

namespace {
// A complete picture, unlike jpegHead(), for tests where the file has to decode.
QByteArray realJpeg() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}
} // namespace

// Qt Test uses one object for all test functions and data rows, so init() must replace every
// member that a test may have changed. makeView() reads the members when called, so a test can
// swap m_getFile, m_evict or m_tracking before it.
class CacheWidgetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<MediaTestServer> m_server;
    std::shared_ptr<GetFileCacheUsecase> m_getFile;
    std::shared_ptr<EvictFileCacheUsecase> m_evict;
    std::shared_ptr<FakeMediaProcessingService> m_tracker;
    std::shared_ptr<MediaTrackingFacade> m_tracking;
    std::shared_ptr<FakeClock> m_clock;
    std::shared_ptr<FakeTimerScheduler> m_timers;

    // Retry waits run on the virtual clock of m_timers, 3 s apart.
    std::unique_ptr<CacheWidgetLoader> makeView(const QString& path, int maxRetries, qint64 mediaId = 0) {
        auto view = std::make_unique<CacheWidgetLoader>();
        view->setDependencies(m_getFile, m_evict, m_tracking);
        view->setTimerScheduler(m_timers);
        view->setMaxRetries(maxRetries);
        view->setMediaId(mediaId);
        view->setUrl(m_server->url(path));
        // QML makes this call itself once the properties are set; a loader created in C++ needs it
        // by hand. It starts the first attempt, so it comes after all the settings.
        view->componentComplete();
        return view;
    }
    // Lets the pending retry wait run out: nothing happens a millisecond early, the next attempt at 3 s.
    void runOutRetryWait() {
        // The failed attempt must come back through the event loop before its retry wait exists.
        // Advancing earlier would move the clock with nothing pending.
        QTRY_COMPARE(m_timers->activeCount(), 1);
        // With the default of 3000 ms this goes to 2999, where the wait must still be active, and
        // the last millisecond fires it.
        m_timers->advance(CacheWidgetLoader::kDefaultRetryIntervalMs - 1);
        QCOMPARE(m_timers->activeCount(), 1);
        m_timers->advance(1);
    }
    // Loading also covers the waits between attempts, so this turns true only once the loader has
    // succeeded or given up.
    static bool settled(const CacheWidgetLoader& view) { return view.status() != Status::Loading; }

private slots:
    void init() {
        m_tmp = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<MediaTestServer>();
        KtCacheConfig config;
        // A new folder for each test, so that no file cached by an earlier one is served in place
        // of a request.
        config.folder = m_tmp->path() + QStringLiteral("/kestrineKey");
        auto cache = std::make_shared<KtCacheManager>(config);
        const QUrl origin = m_server->origin();
        // The callback holds its own copy of the origin, so it does not depend on the lifetime of
        // m_server.
        auto service = std::make_shared<CacheManagerServiceImpl>(std::make_shared<FixedTokenStore>(), cache,
                                                                 [origin] { return origin; });
        auto repository = std::make_shared<CacheRepositoryImpl>(service);
        // Both use cases share one repository, so a file evicted through one is gone for the
        // other.
        m_getFile = std::make_shared<GetFileCacheUsecase>(repository);
        m_evict = std::make_shared<EvictFileCacheUsecase>(repository);
        m_tracker = std::make_shared<FakeMediaProcessingService>();
        m_tracking = std::make_shared<MediaTrackingFacade>(m_tracker);
        m_clock = std::make_shared<FakeClock>();
        m_timers = std::make_shared<FakeTimerScheduler>(m_clock);
    }

    void signature_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("good");
        // Lifts the short prefixes past the length check: "BM" grows from 2 to 14 bytes. The two
        // JPEG rows mark the limit, with 12 bytes accepted and 11 refused.
        const QByteArray pad(12, '\0');
        QTest::newRow("jpeg") << QByteArray::fromHex("FFD8FFE000104A4649460001") << true;
        QTest::newRow("jpeg of 11 bytes") << QByteArray::fromHex("FFD8FFE000104A46494600") << false;
        QTest::newRow("png") << (QByteArray::fromHex("89504E47") + pad) << true;
        QTest::newRow("gif") << (QByteArray("GIF89a") + pad) << true;
        QTest::newRow("bmp") << (QByteArray("BM") + pad) << true;
        QTest::newRow("tiff little") << (QByteArray::fromHex("49492A00") + pad) << true;
        QTest::newRow("tiff big") << (QByteArray::fromHex("4D4D002A") + pad) << true;
        // The length is given because the data holds zero bytes; without it the array would end
        // after the first 5.
        QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << true;
        // The same container with another format tag, so a check of the first four bytes alone
        // would fail here.
        QTest::newRow("riff, not webp") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << false;
        // The literal is split because "f" is a hex digit: joined up, the escape would swallow the
        // first letter of "ftypheic".
        QTest::newRow("heif") << QByteArray("\0\0\0\x18"
                                            "ftypheic\0\0\0\0",
                                            16)
                              << true;
        QTest::newRow("html error page") << QByteArray("<!DOCTYPE html><html>") << false;
        QTest::newRow("json error") << QByteArray("{\"error\":\"processing\"}") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void signature() {
        QFETCH(QByteArray, head);
        QFETCH(bool, good);
        // The in-memory check gets at most 16 bytes. The same data then goes through a file, so
        // both entry points must agree on every row.
        QCOMPARE(CacheWidgetLoader::hasImageSignature(head.left(16)), good);
        QFile file(m_tmp->path() + QStringLiteral("/f"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head);
        // Closing flushes the buffered bytes, so isImageFile() reads the whole content.
        file.close();
        QCOMPARE(CacheWidgetLoader::isImageFile(file.fileName()), good);
    }

    void unreadableFileIsBad() {
        QVERIFY(!CacheWidgetLoader::isImageFile(m_tmp->path() + QStringLiteral("/none")));
    }

    void shortJpegIsShown() {
        m_server->answers.insert(QStringLiteral("/t/1"), {200, jpegHead(), "image/jpeg"});
        auto view = makeView(QStringLiteral("/t/1"), 2);
        QTRY_VERIFY(settled(*view));
        // Loaded means that the signature was accepted, not that the picture decodes: these bytes
        // cannot be decoded. Decode errors are reported later through reportDecodeFailure().
        QCOMPARE(view->status(), Status::Loaded);
        QVERIFY(QFileInfo::exists(view->fileUrl().toLocalFile()));
        QCOMPARE(m_server->count(QStringLiteral("/t/1")), 1);
    }

    void retriesThenRegistersWithTheTracker_data() {
        QTest::addColumn<int>("maxRetries");
        QTest::newRow("no retries") << 0;
        QTest::newRow("two") << 2;
        QTest::newRow("four") << 4;
    }
    void retriesThenRegistersWithTheTracker() {
        QFETCH(int, maxRetries);
        // No answer is set for this path, so each attempt gets a 404.
        const QString path = QStringLiteral("/processing");
        auto view = makeView(path, maxRetries, 42);
        // With maxRetries 2, the loop sees requests 1 and 2, each followed by a wait. Request 3
        // comes after the loop and its failure is final, hence maxRetries + 1 below.
        for (int attempt = 1; attempt <= maxRetries; ++attempt) {
            QTRY_COMPARE(m_server->count(path), attempt);
            QCOMPARE(view->status(), Status::Loading);
            QVERIFY(m_tracker->tracked.isEmpty()); // only once every attempt has failed
            runOutRetryWait();
            // A failed check inside runOutRetryWait() only leaves that helper, so the failure has
            // to be noticed here to end the test.
            if (QTest::currentTestFailed())
                return;
        }
        QTRY_VERIFY(settled(*view));
        QCOMPARE(view->status(), Status::Error);
        QCOMPARE(m_server->count(path), maxRetries + 1);
        QCOMPARE(m_tracker->tracked, QList<qint64>{42});
        // The last failure must not start another wait.
        QCOMPARE(m_timers->activeCount(), 0);
    }

    void defaultsAreTwoRetriesThreeSecondsApart() {
        // Never completed and given no dependencies, so it loads nothing and only its defaults are
        // read.
        CacheWidgetLoader view;
        QCOMPARE(view.maxRetries(), 2);
        QCOMPARE(view.retryInterval(), 3000);
    }

    void completionReloadsOnlyForItsMediaId() {
        auto view = makeView(QStringLiteral("/t/9"), 0, 9);
        // With no retries the first 404 is final and registers id 9 with the tracker.
        QTRY_VERIFY(settled(*view));
        QCOMPARE(view->status(), Status::Error);
        m_server->answers.insert(QStringLiteral("/t/9"), {200, jpegHead(), "image/jpeg"});
        m_tracker->complete(8);
        // Checking at once is enough: as the next step shows, a matching completion changes the
        // status before complete() returns.
        QCOMPARE(view->status(), Status::Error);
        m_tracker->complete(9);
        QCOMPARE(view->status(), Status::Loading);
        QTRY_COMPARE(view->status(), Status::Loaded);
        QCOMPARE(m_server->count(QStringLiteral("/t/9")), 2);
        // The reload succeeded, so the id was not registered a second time.
        QCOMPARE(m_tracker->tracked, QList<qint64>{9});
    }

    void htmlErrorPageIsEvictedAndFetchedAgain() {
        // Status 200 lets the download itself succeed, so only the signature check can refuse the
        // page.
        m_server->answers.insert(QStringLiteral("/t/html"),
                                 {200, "<!DOCTYPE html><html>busy</html>", "text/html"});
        auto view = makeView(QStringLiteral("/t/html"), 1);
        QTRY_COMPARE(m_server->count(QStringLiteral("/t/html")), 1);
        runOutRetryWait();
        QTRY_VERIFY(settled(*view));
        QCOMPARE(view->status(), Status::Error);
        // Evicted after each attempt, so the retry downloads again.
        QCOMPARE(m_server->count(QStringLiteral("/t/html")), 2);
    }

    void undecodableFileIsFetchedOnceMore() {
        m_server->answers.insert(QStringLiteral("/t/bad"), {200, jpegHead(), "image/jpeg"});
        // No retries are allowed, so the second request below can come only from the decode
        // failure, which has its own single refetch.
        auto view = makeView(QStringLiteral("/t/bad"), 0);
        QTRY_COMPARE(view->status(), Status::Loaded);
        view->reportDecodeFailure();
        // A view may report the same bad file twice. The repeat must neither start another
        // download nor use up the reload already under way.
        view->reportDecodeFailure();
        QTRY_COMPARE(m_server->count(QStringLiteral("/t/bad")), 2);
        QTRY_COMPARE(view->status(), Status::Loaded);
        // The second failure is final.
        view->reportDecodeFailure();
        // Gives an unwanted third request time to reach the server before the count is checked.
        QTest::qWait(20);
        QCOMPARE(m_server->count(QStringLiteral("/t/bad")), 2);
    }

    void newUrlUntracksTheOldMediaId() {
        auto view = makeView(QStringLiteral("/a"), 0, 5);
        QTRY_VERIFY(settled(*view));
        QCOMPARE(m_tracker->tracked, QList<qint64>{5});
        // The new id is set before the new URL, yet 5 is what gets untracked: the loader has to
        // release the id it registered, not the one the property holds now.
        view->setMediaId(6);
        view->setUrl(m_server->url(QStringLiteral("/b")));
        QCOMPARE(m_tracker->untracked, QList<qint64>{5});
        QTRY_VERIFY(settled(*view));
        QCOMPARE(m_tracker->tracked, (QList<qint64>{5, 6}));
        // Counts retries, not requests: one failed request without retries leaves 0.
        QCOMPARE(view->attempts(), 0);
        // The same address again changes nothing.
        view->setUrl(m_server->url(QStringLiteral("/b")));
        QCOMPARE(m_tracker->untracked, QList<qint64>{5});
    }

    void trackingIsCountedPerView() {
        auto first = makeView(QStringLiteral("/a"), 0, 7);
        auto second = makeView(QStringLiteral("/b"), 0, 7);
        QTRY_VERIFY(settled(*first) && settled(*second));
        // Two loaders share id 7, but only the first holder causes a track() call. The untrack()
        // call waits until the last holder is gone.
        QCOMPARE(m_tracker->tracked, QList<qint64>{7});
        QCOMPARE(m_tracking->holders(7), 2);
        first.reset();
        QVERIFY(m_tracker->untracked.isEmpty());
        second.reset();
        QCOMPARE(m_tracker->untracked, QList<qint64>{7});
    }

    void endOfViewUntracksEvenWhenNeverTracked() {
        m_server->answers.insert(QStringLiteral("/ok"), {200, jpegHead(), "image/jpeg"});
        auto view = makeView(QStringLiteral("/ok"), 0, 3);
        QTRY_COMPARE(view->status(), Status::Loaded);
        QVERIFY(m_tracker->tracked.isEmpty());
        view.reset();
        // The load succeeded and the id was never tracked, yet destroying the loader still sends
        // untrack(). A tracker must therefore accept ids it does not know.
        QCOMPARE(m_tracker->untracked, QList<qint64>{3});
    }

    void viewGoneDuringRetryStopsQuietly() {
        auto view = makeView(QStringLiteral("/processing"), 4, 11);
        QTRY_COMPARE(m_timers->activeCount(), 1);
        view.reset();
        // Would fire a wait that outlived its loader. The timer count drops to 0 whether the wait
        // was cancelled or ran out, so the request count is the stronger proof.
        m_timers->advance(CacheWidgetLoader::kDefaultRetryIntervalMs);
        QCOMPARE(m_timers->activeCount(), 0);
        QCOMPARE(m_server->count(QStringLiteral("/processing")), 1);
        QVERIFY(m_tracker->tracked.isEmpty());
    }

    void queuedDownloadsOfViewsThatWentAwayAreDropped() {
        // One download at a time, so the later requests wait in the queue.
        KtCacheConfig config;
        config.folder = m_tmp->path() + QStringLiteral("/single");
        // The limit is part of the config given to the cache, so this test builds its own cache
        // and swaps the use cases before it creates any view.
        config.maxConcurrentDownloads = 1;
        auto cache = std::make_shared<KtCacheManager>(config);
        const QUrl origin = m_server->origin();
        auto service = std::make_shared<CacheManagerServiceImpl>(std::make_shared<FixedTokenStore>(), cache,
                                                                 [origin] { return origin; });
        auto repository = std::make_shared<CacheRepositoryImpl>(service);
        m_getFile = std::make_shared<GetFileCacheUsecase>(repository);
        m_evict = std::make_shared<EvictFileCacheUsecase>(repository);
        // Keeps "/a" in flight for a while, so the other requests really have to queue.
        m_server->delayMs = 30;
        for (const char* path : {"/a", "/b", "/c", "/d"})
            m_server->answers.insert(QString::fromLatin1(path), {200, realJpeg(), "image/jpeg"});

        auto first = makeView(QStringLiteral("/a"), 0);
        auto gone = makeView(QStringLiteral("/b"), 0);
        auto reused = makeView(QStringLiteral("/c"), 0);
        // Three views and one download slot: "/a" is active, "/b" and "/c" wait. No event loop has
        // run since the views were made, so the number is exact.
        QCOMPARE(cache->queuedDownloads(), 2);
        gone.reset();
        // A reused view asks for another file: its earlier request is no longer wanted.
        reused->setUrl(m_server->url(QStringLiteral("/d")));
        QTRY_VERIFY_WITH_TIMEOUT(settled(*first) && settled(*reused), 20000);
        QCOMPARE(first->status(), Status::Loaded);
        QCOMPARE(reused->status(), Status::Loaded);
        // A dropped entry must leave the queue without ever being sent, so the server sees neither
        // "/b" nor "/c".
        QCOMPARE(m_server->count(QStringLiteral("/b")), 0);
        QCOMPARE(m_server->count(QStringLiteral("/c")), 0);
        QCOMPARE(m_server->count(QStringLiteral("/d")), 1);
        // Polled, because the slot need not be free yet at the moment the last view settles.
        QTRY_COMPARE(cache->activeDownloads(), 0);
        QCOMPARE(cache->queuedDownloads(), 0);
    }

    void withoutTrackerNothingIsRegistered() {
        // The facade has to cope with having no tracker. m_tracker still exists but is no longer
        // connected to anything, so its list must stay empty.
        m_tracking = std::make_shared<MediaTrackingFacade>(nullptr);
        auto view = makeView(QStringLiteral("/processing"), 0, 4);
        QTRY_VERIFY(settled(*view));
        QCOMPARE(view->status(), Status::Error);
        QVERIFY(m_tracker->tracked.isEmpty());
    }

    void emptyUrlShowsTheErrorWidget() {
        // Built by hand because makeView() always sets a URL. The default of two retries applies,
        // so two waits pass before the error.
        auto view = std::make_unique<CacheWidgetLoader>();
        view->setDependencies(m_getFile, m_evict, m_tracking);
        view->setTimerScheduler(m_timers);
        view->componentComplete();
        // An empty address gives no file, attempt after attempt, and asks nobody.
        runOutRetryWait();
        QCOMPARE(view->status(), Status::Loading);
        runOutRetryWait();
        QTRY_COMPARE(view->status(), Status::Error);
        // Three attempts were made, the first plus two retries, and only the retries count.
        QCOMPARE(view->attempts(), 2);
        QVERIFY(m_server->seen.isEmpty());
    }

    void qmlViewShowsTheImageOrTheErrorWidget() {
        m_server->answers.insert(QStringLiteral("/real"), {200, realJpeg(), "image/jpeg"});
        // The head passes the signature check and the filler after it is no image data, so the
        // failure shows up only when QML decodes the file.
        m_server->answers.insert(QStringLiteral("/broken"),
                                 {200, jpegHead() + QByteArray(64, 'z'), "image/jpeg"});
        // Loaders created by QML get no setDependencies() call here; they find the use cases in
        // the service locator, which must be filled before the component is created. Clearing it
        // first removes what an earlier test may have left.
        sl().reset();
        sl().registerSingleton<GetFileCacheUsecase>(m_getFile);
        sl().registerSingleton<EvictFileCacheUsecase>(m_evict);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // These loaders run on real timers, so the short retryInterval keeps the test fast. The
        // broken one has no retries, which leaves the decode failure as the only reason for a
        // second request.
        component.setData(QByteArrayLiteral(R"(
            import QtQuick
            import Quillane
            Item {
                property alias good: good
                property alias broken: broken
                property alias built: built
                CacheWidget { id: good; width: 8; height: 8; fit: Image.PreserveAspectFit; retryInterval: 5
                    errorWidget: Component { Rectangle { objectName: "error" } } }
                CacheWidget { id: built; retryInterval: 5
                    imageBuilder: Component { Item { objectName: "built"; property url file } }
                    errorWidget: Component { Rectangle { objectName: "error" } } }
                CacheWidget { id: broken; width: 8; height: 8; fit: Image.Stretch; maxRetries: 0
                    errorWidget: Component { Rectangle { objectName: "error" } } }
            })"),
                          QUrl());
        // Declared after the engine, so the items are destroyed before the engine they depend on.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* good = root->property("good").value<QQuickItem*>();
        auto* broken = root->property("broken").value<QQuickItem*>();
        // The URLs are set from C++ because the server's port is known only at run time.
        good->setProperty("url", m_server->url(QStringLiteral("/real")));
        broken->setProperty("url", m_server->url(QStringLiteral("/broken")));
        auto* built = root->property("built").value<QQuickItem*>();
        built->setProperty("url", m_server->url(QStringLiteral("/real")));
        QTRY_VERIFY(built->findChild<QObject*>(QStringLiteral("built")) != nullptr);
        // The item made by imageBuilder must receive the cached file, the same local URL that the
        // widget exposes.
        QCOMPARE(built->findChild<QObject*>(QStringLiteral("built"))->property("file").toUrl(),
                 built->property("fileUrl").toUrl());
        QVERIFY(built->property("fileUrl").toUrl().isLocalFile());
        QTRY_COMPARE(good->property("status").toInt(), int(Status::Loaded));
        QTRY_VERIFY(good->findChild<QObject*>(QStringLiteral("error")) == nullptr);
        // The broken one is fetched once more, then shows its error view for good.
        QTRY_COMPARE(m_server->count(QStringLiteral("/broken")), 2);
        QTRY_VERIFY(broken->findChild<QObject*>(QStringLiteral("error")) != nullptr);
        // Lets the event loop run on, so that an endless cycle of refetching would show up as a
        // third request.
        QTest::qWait(30);
        QCOMPARE(m_server->count(QStringLiteral("/broken")), 2);
        // Releases the use cases, so the locator does not keep this test's cache alive.
        sl().reset();
    }
};

// Creates the application object that Qt Quick and the event loop need. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(CacheWidgetTest)
#include "tst_cache_widget.moc"
