// The device gallery's thumbnails on real files (photos made with ImageMagick, a clip made with
// ffmpeg) through the desktop file service: what a thumbnail shows, what the shared cache keeps, and
// which loads it runs.
#include "async_test.h"

#include "core/services/app_logger.h"
#include "data/local_gallery/desktop_file_gallery_service.h"
#include "data/local_gallery/video_frame_extractor.h"
#include "presentation/local_gallery/local_encoded_image.h"
#include "presentation/local_gallery/local_gallery_thumbnail_state.h"
#include "presentation/local_gallery/local_thumbnail_cache.h"

#include <QCoroSignal>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Status = LocalGalleryThumbnailState::Status;

namespace {
// True only if the program started, ended by itself within two minutes and returned 0. A program
// that cannot be started makes waitForFinished() return false.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Holds the loads of chosen paths until opened.
class Gate : public QObject {
    Q_OBJECT
public:
    QStringList held;
    // Remembered beside the signal because a load that begins after open() would otherwise wait
    // for an emission that has already happened.
    bool isOpen = false;
    void open() {
        // Set before the signal, so a load started by whatever resumes during the emission finds
        // the gate open.
        isOpen = true;
        emit opened();
    }
signals:
    void opened();
};

// The fixtures are a single colour, so one pixel tells them apart. Bytes that do not decode give
// an invalid colour, whose zero channels fail the brightness checks.
QColor centre(const QByteArray& bytes) {
    const QImage image = LocalEncodedImage::decode(bytes, 0);
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}
} // namespace

// The folder and the service last for the whole run, while each test makes its own cache, so
// nothing cached in one test can satisfy another.
class TestLocalThumbnailCache : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::shared_ptr<DesktopFileGalleryServiceImpl> m_service;
    Gate m_gate;
    // The paths whose loads really began, in order. A request answered by the cache or dropped
    // from its queue leaves no entry here.
    QStringList m_loaded;

    // A file that already exists is returned as it is, whatever colour is asked for, so a name
    // must stay with one colour across the tests.
    QString photo(const QString& name, const QString& colour) {
        const QString path = m_dir.filePath(name);
        if (!QFile::exists(path))
            run(QStringLiteral("convert"), {"-size", "640x480", "xc:" + colour, path});
        return path;
    }

    // The cache gets a loader that records the path, waits at the gate if the path is held and
    // then calls the real service. The arguments set how many bytes are kept and how many loads
    // run at once.
    std::shared_ptr<LocalThumbnailCache> makeCache(qint64 bound = LocalThumbnailCache::kDefaultByteBound,
                                                   int concurrent = 4) {
        auto service = m_service;
        return std::make_shared<LocalThumbnailCache>(
            [this, service](QString path) -> QCoro::Task<Result<std::optional<QByteArray>>> {
                // Recorded before the gate, so a held load already counts as begun. The path is
                // taken by value because it is needed again after the wait, when a reference could
                // be dangling.
                m_loaded << path;
                if (m_gate.held.contains(path) && !m_gate.isOpen) {
                    auto opened = qCoro(&m_gate, &Gate::opened);
                    co_await std::move(opened);
                }
                auto load = service->loadThumbnail(path);
                const auto bytes = co_await std::move(load);
                co_return Result<std::optional<QByteArray>>(bytes);
            },
            bound, concurrent);
    }

private slots:
    void initTestCase() {
        // Skipping here skips every test in the class, since none of the pictures could be made
        // without these programs.
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ImageMagick and ffmpeg make the fixtures");
        m_service = std::make_shared<DesktopFileGalleryServiceImpl>(
            std::make_shared<AppLoggerImpl>(), std::make_shared<FfmpegVideoFrameExtractor>());
        QVERIFY(
            run(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i", "color=c=blue:s=320x240:d=1",
                                           "-pix_fmt", "yuv420p", m_dir.filePath("clip.mp4")}));
        // Has a picture's name but plain text inside, so the load fails on the content and not
        // because the file is absent.
        QFile broken(m_dir.filePath("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture at all");
    }
    void init() {
        m_loaded.clear();
        m_gate.held.clear();
        m_gate.isOpen = false;
    }

    void videoShowsItsFrame() {
        auto cache = makeCache();
        LocalGalleryThumbnailState thumb(cache);
        thumb.setPath(m_dir.filePath("clip.mp4"));
        QCOMPARE(thumb.status(), Status::Loading);
        QTRY_COMPARE(thumb.status(), Status::Loaded);
        const QColor c = centre(thumb.bytes());
        // The clip is pure blue. The limits are loose because video and picture encoding both
        // shift colours a little.
        QVERIFY2(c.blue() > 180 && c.red() < 60, qPrintable(c.name()));
    }

    void cachedPathIsNotLoadedAgain() {
        auto cache = makeCache();
        const QString path = photo("red.jpg", "red");
        {
            // The first tile is gone before the second is made, so only the cache can supply the
            // picture.
            LocalGalleryThumbnailState first(cache);
            first.setPath(path);
            QTRY_COMPARE(first.status(), Status::Loaded);
            QVERIFY(centre(first.bytes()).red() > 200);
        }
        LocalGalleryThumbnailState again(cache);
        again.setPath(path);
        QCOMPARE(again.status(), Status::Loaded); // at once, from the cache
        QCOMPARE(m_loaded, QStringList{path});
    }

    void failureStaysFailed_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("not a picture") << "broken.jpg";
        QTest::newRow("missing") << "gone.jpg";
    }
    void failureStaysFailed() {
        QFETCH(QString, name);
        auto cache = makeCache();
        const QString path = m_dir.filePath(name);
        LocalGalleryThumbnailState first(cache);
        first.setPath(path);
        QTRY_COMPARE(first.status(), Status::Error);
        LocalGalleryThumbnailState second(cache);
        second.setPath(path);
        QCOMPARE(second.status(), Status::Error);
        QCOMPARE(m_loaded.size(), 1);
        // A failure is remembered as an empty array, while nullopt means that nothing is known
        // about the path. That difference lets the second tile fail at once without another load.
        QCOMPARE(cache->lookup(path), std::optional<QByteArray>(QByteArray()));
    }

    void emptyPathIsAnErrorAtOnce() {
        auto cache = makeCache();
        LocalGalleryThumbnailState thumb(cache);
        // An empty path is settled without calling the loader, so there is no Loading phase to
        // wait for.
        thumb.setPath(QString());
        QCOMPARE(thumb.status(), Status::Error);
        QVERIFY(m_loaded.isEmpty());
    }

    void pathChangedMidLoadShowsTheNewPicture() {
        auto cache = makeCache();
        const QString slow = photo("green.jpg", "lime");
        const QString fast = photo("yellow.jpg", "yellow");
        // Holding the first picture guarantees that its result arrives after the second one is
        // shown. The default of four loads at once lets the second run meanwhile.
        m_gate.held = {slow};
        LocalGalleryThumbnailState thumb(cache);
        thumb.setPath(slow);
        thumb.setPath(fast);
        QTRY_COMPARE(thumb.status(), Status::Loaded);
        const QByteArray shown = thumb.bytes();
        m_gate.open();
        // Waits until the late result has landed; checking the tile any earlier would prove
        // nothing. A load already running is finished and cached although its tile has moved on.
        QTRY_VERIFY(cache->lookup(slow).has_value());
        QVERIFY(!cache->lookup(slow)->isEmpty());
        QCOMPARE(thumb.path(), fast);
        QCOMPARE(thumb.bytes(), shown); // the late result only filled the cache
        const QColor c = centre(shown);
        // Yellow is high in both red and green, while the late lime picture has almost no red, so
        // the red limit tells them apart.
        QVERIFY2(c.red() > 200 && c.green() > 200 && c.blue() < 80, qPrintable(c.name()));
    }

    void byteBoundEvictsLeastRecentlyUsed() {
        const QStringList paths{photo("a.jpg", "red"), photo("b.jpg", "green"), photo("c.jpg", "blue")};
        // Measure one entry, then allow a little over two.
        qint64 one = 0;
        {
            auto probe = makeCache();
            LocalGalleryThumbnailState t(probe);
            t.setPath(paths.at(0));
            QTRY_COMPARE(t.status(), Status::Loaded);
            one = probe->bytesUsed();
        }
        // The measuring load was recorded too and would spoil the exact order compared at the end.
        m_loaded.clear();
        // Room for two and a half entries: two fit even if the pictures differ slightly in size,
        // and a third forces one out.
        auto cache = makeCache(one * 2 + one / 2);
        for (const auto& path : paths) {
            LocalGalleryThumbnailState t(cache);
            t.setPath(path);
            QTRY_COMPARE(t.status(), Status::Loaded);
            // Touch the first one again after the second: the second becomes the oldest.
            if (path == paths.at(1))
                QVERIFY(cache->lookup(paths.at(0)).has_value());
        }
        QCOMPARE(cache->entryCount(), 2);
        QVERIFY(cache->bytesUsed() <= one * 2 + one / 2);
        // The lookup of the first picture made it more recent than the second, so storing the
        // third removed the second. Plain insertion order would have removed the first.
        QVERIFY(!cache->lookup(paths.at(1)).has_value());
        QVERIFY(cache->lookup(paths.at(0)).has_value());
        LocalGalleryThumbnailState again(cache);
        again.setPath(paths.at(1));
        QCOMPARE(again.status(), Status::Loading); // evicted: loads again
        QTRY_COMPARE(again.status(), Status::Loaded);
        QCOMPARE(m_loaded, (QStringList{paths.at(0), paths.at(1), paths.at(2), paths.at(1)}));
    }

    void queuedLoadOfAGoneTileIsDropped() {
        // With one load at a time, the held first picture occupies the only slot and the second
        // has to queue.
        auto cache = makeCache(LocalThumbnailCache::kDefaultByteBound, 1);
        const QString first = photo("q1.jpg", "orange");
        const QString second = photo("q2.jpg", "purple");
        m_gate.held = {first};
        LocalGalleryThumbnailState running(cache);
        running.setPath(first);
        {
            // Destroying this tile at the end of the block withdraws its queued request while the
            // gate is still closed.
            LocalGalleryThumbnailState gone(cache);
            gone.setPath(second);
            QCOMPARE(cache->loadsQueued(), 1);
        }
        m_gate.open();
        QTRY_COMPARE(running.status(), Status::Loaded);
        // Waits until nothing is running, so that a second load, had it been kept, would have had
        // its turn before the checks below.
        QTRY_COMPARE(cache->loadsRunning(), 0);
        QCOMPARE(cache->loadsQueued(), 0);
        QCOMPARE(m_loaded, QStringList{first});
        QVERIFY(!cache->lookup(second).has_value());
    }
};

QTEST_MAIN(TestLocalThumbnailCache)
#include "tst_local_thumbnail_cache.moc"
