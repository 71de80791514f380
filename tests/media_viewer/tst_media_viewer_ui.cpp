// The viewer under a display against the stand-in: the photo's source chain on its own, then the
// whole road from a gallery tile through both layouts and back.
#include "gallery_app_harness.h"
#include "gallery_tiles.h"
#include "window_shot.h"

#include "core/di/service_locator.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "standin_media_pool.h"
#include "standin_media_store.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Drives the viewer's QML in a window fed by a local server, and checks what is shown, what was
// requested and which file is selected. A harness loads the window, items are looked up by object
// name in the visual tree, and the server's request log is the record both tests read. The log is
// cleared just before the action under test, so later counts and searches cover what followed it.
// Loading, animation and requests finish on the event loop, so the checks poll, the slow ones for
// up to kWait milliseconds.
constexpr int kWait = 20000;

// Counts on the path alone, over what the log holds since the last clearRequests(), so repeated
// tries of one address each add one.
int requestsStartingWith(StandinServer& server, const QString& prefix) {
    int n = 0;
    for (const StandinRequest& r : server.requests())
        n += r.path.startsWith(prefix) ? 1 : 0;
    return n;
}

// Three months back from today, three days in each with 32 files (every sixth a video).
QList<qint64> seedThreeMonths(StandinServer& server) {
    // Returns the ids in the order added: 3 months × 3 days × 32 files = 288, of which 48 are
    // videos.
    auto& store = server.state<StandinMediaStore>();
    const QDate today = QDate::currentDate();
    QList<qint64> ids;
    int n = 0;
    for (int month = 0; month < 3; ++month) {
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-month);
        for (int day : {2, 9, 16}) {
            // The current month counts back from today (0, 7 and 14 days), because its 9th or 16th
            // may still lie ahead. On 20 June that gives the 20th, 13th and 6th, while the earlier
            // months use the 2nd, 9th and 16th.
            const QDate date = month == 0 ? today.addDays(-(day - 2)) : first.addDays(day - 1);
            for (int i = 0; i < 32; ++i, ++n) {
                StandinMediaRecord r;
                // One minute apart going backwards from 20:00 UTC, so the 32 files end at 19:29.
                // They stay within one UTC day and no two of them share a time.
                r.shotAtSecs = QDateTime(date, QTime(20, 0).addSecs(-i * 60), Qt::UTC).toSecsSinceEpoch();
                r.video = n % 6 == 5;
                // The remainder keeps the picture or clip number inside its pool however far n
                // runs.
                r.pool = quint8(r.video ? n % StandinMediaPool::kClips : n % StandinMediaPool::kPhotos);
                if (r.video)
                    r.durationSec = 4;
                ids.append(store.addMedia(0, r));
            }
        }
    }
    return ids;
}

// Collects the loaded tiles that are laid out and not transparent, top to bottom and then left to
// right. The test reads item state and not the viewport, so a tile scrolled out of sight counts
// too.
QList<QQuickItem*> visibleTiles(QQuickItem* root) {
    QList<QQuickItem*> tiles;
    QList<QQuickItem*> all;
    // A std::function, since the lambda has to call itself by name.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
        all.append(i);
        for (QQuickItem* c : i->childItems())
            walk(c);
    };
    walk(root);
    for (QQuickItem* item : all) {
        if (!isLoadedGalleryTile(item))
            continue;
        if (item->isVisible() && item->width() > 0 && item->opacity() > 0)
            tiles.append(item);
    }
    // Tiles may sit under different parents, so their own x and y can't be compared. Both corners
    // are mapped to the root first.
    std::sort(tiles.begin(), tiles.end(), [root](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToItem(root, QPointF()), pb = b->mapToItem(root, QPointF());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return tiles;
}

// Scene coordinates are what the QTest mouse calls expect for a window, so the result can be
// passed to them directly.
QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A visible-tree search: items made by loaders and views are not always QObject children.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    // Depth first, with the item itself before its children. Hidden items are returned as well, so
    // a caller that cares must check isVisible().
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name))
            return found;
    return nullptr;
}

// Gives null while the item does not exist, which lets callers poll for an item to appear or,
// negated, to go away.
QQuickItem* find(QQuickWindow* window, const char* name) {
    return findIn(window->contentItem(), QString::fromLatin1(name));
}
} // namespace

class TstMediaViewerUi : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so services registered for
    // one window don't reach the next.
    void init() { sl().reset(); }

    // The expected name also picks the branch of checks that imageChain() runs for the row.
    void imageChain_data() {
        QTest::addColumn<int>("localEdit"); // 0: none, 1: a decodable file, 2: an undecodable one
        QTest::addColumn<bool>("serverKnowsTheFile");
        QTest::addColumn<QString>("expected"); // the shown object
        QTest::newRow("404s fall through file and thumbnail to the icon")
            << 0 << false << "viewerUnsupportedIcon";
        QTest::newRow("a local edit is shown with no request") << 1 << false << "viewerLocalEdit";
        QTest::newRow("an undecodable local edit uses the network chain") << 2 << true << "viewerPhotoLevel";
    }
    void imageChain() {
        QFETCH(int, localEdit);
        QFETCH(bool, serverKnowsTheFile);
        QFETCH(QString, expected);
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        // Declared after the server and therefore destroyed before it, so the application never
        // outlives the server it talks to.
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("chain"), QStringLiteral("chain@quillane.test"),
                          QStringLiteral(VIEWER_TEST_DIR "/ViewerImageWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        auto& store = server.state<StandinMediaStore>();
        const qint64 known = store.addMedia(store.personalSpace(app.accountId), StandinMediaRecord{});

        // 987654 is an id the store was not given, so the addresses built from it below are
        // answered with 404.
        const qint64 id = serverKnowsTheFile ? known : 987654;
        const QString base = server.baseUrl().toString();
        // Removes the folder when it goes out of scope, so it must live as long as the window may
        // read the edit.
        QTemporaryDir dir;
        QString localUrl;
        if (localEdit) {
            const QString path = dir.filePath(QStringLiteral("edit_%1.jpg").arg(id));
            if (localEdit == 1) {
                QImage image(64, 48, QImage::Format_RGB32);
                image.fill(Qt::darkCyan);
                QVERIFY(image.save(path, "JPEG"));
            } else {
                // The file exists and opens, so the failure comes from decoding it. It is closed
                // at the end of this block, which puts the bytes on disk before the URL is handed
                // over.
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("not a picture at all");
            }
            localUrl = QUrl::fromLocalFile(path).toString();
        }
        // QML numbers are doubles, which hold whole numbers exactly up to 2^53, so the id goes in
        // as one.
        QVariantMap file{{"id", double(id)},
                         {"fileUrl", base + QStringLiteral("/media/%1/original").arg(id)},
                         {"thumbUrl", base + QStringLiteral("/gallery/thumb/%1").arg(id)},
                         {"localEditUrl", localUrl}};
        window->setProperty("file", file);
        window->setProperty("screenUrl",
                            base + QStringLiteral("/gallery/photo/%1?w=1280&h=800&dpr=1.0").arg(id));
        // Cleared after the properties are set and before the viewer is shown, so the exact counts
        // below start from zero.
        server.clearRequests();
        window->setProperty("shown", true);

        QQuickItem* image = nullptr;
        // The assignment sits inside the condition so that each poll searches again until the item
        // exists.
        QTRY_VERIFY((image = find(window, "image")));
        if (expected == QLatin1String("viewerLocalEdit")) {
            QQuickItem* local = find(window, "viewerLocalEdit");
            QTRY_COMPARE(local->property("status").toInt(), 1); // Image.Ready
            QVERIFY(local->isVisible());
            // A count of zero proves little right after loading. The wait runs the event loop,
            // giving a stray request time to reach the server.
            QTest::qWait(200);
            QCOMPARE(requestsStartingWith(server, QStringLiteral("/gallery/")), 0);
            QCOMPARE(requestsStartingWith(server, QStringLiteral("/media/")), 0);
        } else if (expected == QLatin1String("viewerUnsupportedIcon")) {
            // The counts that follow are read once, without polling, so the icon must not appear
            // before the last retry has been logged. Three levels with 5 tries each make 15
            // requests.
            QTRY_VERIFY_WITH_TIMEOUT(find(window, "viewerUnsupportedIcon"), kWait);
            // Every level: the first try and 4 retries.
            QCOMPARE(requestsStartingWith(server, QStringLiteral("/gallery/photo/")), 5);
            QCOMPARE(requestsStartingWith(server, QStringLiteral("/media/")), 5);
            QCOMPARE(requestsStartingWith(server, QStringLiteral("/gallery/thumb/")), 5);
            shoot(window, QStringLiteral("viewer_all_sources_failed.png"));
        } else {
            // One photo request is enough here: it shows that the chain went on to the network
            // after the local file failed to decode.
            QTRY_VERIFY_WITH_TIMEOUT(requestsStartingWith(server, QStringLiteral("/gallery/photo/")) >= 1,
                                     kWait);
            QVERIFY(!image->property("showsLocalEdit").toBool());
        }
        app.engine.clearComponentCache();
    }

    // One continuous session: each step starts from the selection, layout and window size the
    // previous one left, so steps can't be reordered on their own.
    void fromATileThroughBothLayoutsAndBack() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        // Seeded before the application starts, so the gallery's first load already finds the
        // files.
        seedThreeMonths(server);
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("walker"), QStringLiteral("walker@quillane.test"),
                          QStringLiteral(VIEWER_TEST_DIR "/ViewerAppWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        QQuickItem* gallery = find(window, "galleryView");
        QVERIFY(gallery);
        QQuickItem* list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = findIn(gallery, QStringLiteral("timelineList"))), kWait);
        QList<QQuickItem*> tiles;
        QTRY_VERIFY_WITH_TIMEOUT((tiles = visibleTiles(gallery)).size() >= 10, kWait);
        QTest::qWait(300);
        // Collected again after the pause, because tiles may have moved or been replaced while the
        // gallery was still loading.
        tiles = visibleTiles(gallery);
        QQuickItem* tile = nullptr;
        // Takes the first photo in reading order, since the checks below need a photo address and
        // a request for it.
        for (QQuickItem* t : tiles)
            if (!t->property("file").toMap().value("isVideo").toBool()) {
                tile = t;
                break;
            }
        QVERIFY(tile);
        const qint64 tappedId = qint64(tile->property("file").toMap().value("id").toDouble());
        // Kept for the last check, which reads the same list item again after the viewer has
        // closed.
        const double scrollBefore = list->property("contentY").toDouble();
        // The log is not cleared again in this test, so the size check near the end covers both
        // layouts from the click onwards.
        server.clearRequests();

        // A click on the tile: the fullscreen photo, asked at the window's size and ratio.
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(tile));
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = find(window, "mediaViewerPage")), kWait);
        auto* session = page->property("session").value<MediaViewerSession*>();
        QVERIFY(session);
        QVERIFY(session->isFullscreen());
        QCOMPARE(qint64(session->current().value("id").toDouble()), tappedId);
        QTRY_VERIFY(find(window, "viewerFullscreen"));
        const QString photoPath = QUrl(session->current().value("photoUrl").toString()).path();
        QVERIFY(!photoPath.isEmpty());
        // Compared as text, so the order w, h, dpr matters and the ratio goes through
        // formatPixelRatio(). A 1440 by 900 window gives w=1440&h=900 followed by the ratio.
        const QString expectedQuery = QStringLiteral("w=%1&h=%2&dpr=%3")
                                          .arg(window->width())
                                          .arg(window->height())
                                          .arg(formatPixelRatio(window->devicePixelRatio()));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The lambda is called inside the macro, so the log is scanned afresh on each poll
                // until the request arrives.
                for (const StandinRequest& r : server.requests())
                    if (r.path == photoPath && r.query.toString().contains(expectedQuery))
                        return true;
                return false;
            }(),
            kWait);
        shoot(window, QStringLiteral("viewer_fullscreen.png"));

        // A double click: the windowed layout, the filmstrip centred on the file. The page stack
        // takes no pointer while the viewer's page slides in, as for a user.
        QTRY_VERIFY(!find(window, "appPageStack")->property("busy").toBool());
        QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, window->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!session->isFullscreen(), kWait);
        QQuickItem* strip = nullptr;
        QTRY_VERIFY((strip = find(window, "viewerFilmstrip")));
        const int index = session->currentIndex();
        // Reads the current index and the strip's geometry on each call, so the same check serves
        // again after the arrows have moved the selection.
        const auto centred = [&] {
            // The 32 is 16 pixels of margin at both ends. Content of 2000 in a strip of 1000 can
            // scroll by 1032, and content that fits gives 0 instead of a negative range.
            const double maxOffset =
                std::max(0.0, strip->property("contentWidth").toDouble() + 32 - strip->width());
            const double target =
                MediaViewerFilmstripModel::centringTarget(session->currentIndex(), strip->width(), maxOffset);
            // contentX is -16 at the very start, so adding 16 gives an offset counted from 0 like
            // the target. Less than a pixel of difference passes.
            return std::abs(strip->property("contentX").toDouble() + 16 - target) < 1.0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(centred(), kWait);
        QVERIFY(index >= 0);

        // The next arrow walks through the day.
        QQuickItem* next = find(window, "viewerNextArrow");
        QVERIFY(next);
        for (int i = 0; i < 3; ++i) {
            // The arrows can be hidden by now, and a hidden item takes no click. The release
            // brings them up before each round.
            session->content()->pointerReleased();
            QTRY_VERIFY(next->isVisible());
            const int before = session->currentIndex();
            QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(next));
            // Waiting for the step to land keeps the next round from reading an old index.
            QTRY_COMPARE(session->currentIndex(), before + 1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(centred(), kWait);
        shoot(window, QStringLiteral("viewer_windowed_light.png"));
        // The argument is wrapped in a QVariant because an untyped QML function parameter has that
        // type. The call returns false if no such function exists.
        QVERIFY(QMetaObject::invokeMethod(window, "chooseTheme", Q_ARG(QVariant, QStringLiteral("dark"))));
        shoot(window, QStringLiteral("viewer_windowed_dark.png"));

        // A filmstrip click selects that file.
        QQuickItem* thumb = nullptr;
        // The number in the name is the zero-based index, so this is the second file. It also
        // gives the drag below a known start: from 1 to 2.
        QTRY_VERIFY((thumb = find(window, "filmstripThumb_1")));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(thumb));
        QTRY_COMPARE(session->currentIndex(), 1);

        // A fast drag to the left moves on.
        QQuickItem* content = find(window, "viewerContent");
        QVERIFY(content);
        // Starts 200 pixels right of the centre and ends 120 left of it, so the drag crosses the
        // middle of the content.
        const QPoint start = centreOf(content) + QPoint(200, 0);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // Eight moves of 40 pixels, 8 ms apart, give about 5 pixels per millisecond. Sent in
        // steps, the moves give the content a motion to follow instead of one jump.
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(window, start - QPoint(step * 40, 0), 8);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(320, 0), 8);
        QTRY_COMPARE_WITH_TIMEOUT(session->currentIndex(), 2, kWait);

        // A small window: no arrows.
        window->resize(1200, 700);
        // The arrows' layer is gone while hidden: a release brings it up, without the arrows.
        session->content()->pointerReleased();
        // isVisible() is also false when a parent is hidden. Requiring the parent to be visible
        // shows that the arrow itself was switched off.
        QTRY_VERIFY(next->parentItem()->isVisible() && !next->isVisible());
        shoot(window, QStringLiteral("viewer_windowed_1200x700.png"));
        window->resize(1440, 900);
        QVERIFY(QMetaObject::invokeMethod(window, "chooseTheme", Q_ARG(QVariant, QStringLiteral("light"))));

        // No photo was asked at a size below one pixel, in either layout, at any moment.
        QStringList undersized;
        for (const StandinRequest& r : server.requests()) {
            // Requests that carry no size, such as those for other resources, have nothing to
            // check.
            if (!r.query.hasQueryItem(QStringLiteral("w")) || !r.query.hasQueryItem(QStringLiteral("h")))
                continue;
            // toInt() gives 0 for text that is not a whole number, so a value like 0.5 or nan is
            // reported along with 0 and negatives.
            if (r.query.queryItemValue(QStringLiteral("w")).toInt() < 1 ||
                r.query.queryItemValue(QStringLiteral("h")).toInt() < 1)
                undersized << r.path + QLatin1Char('?') + r.query.toString();
        }
        QVERIFY2(undersized.isEmpty(), qPrintable(undersized.join(QStringLiteral(", "))));

        // Back returns to the gallery where it was.
        QQuickItem* back = find(window, "viewerBack");
        QVERIFY(back);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(back));
        // The page leaves the tree some time after the click, so its absence is polled for before
        // the scroll position is compared.
        QTRY_VERIFY_WITH_TIMEOUT(!find(window, "mediaViewerPage"), kWait);
        QCOMPARE(list->property("contentY").toDouble(), scrollBefore);
        app.engine.clearComponentCache();
    }
};

QTEST_MAIN(TstMediaViewerUi)
#include "tst_media_viewer_ui.moc"
