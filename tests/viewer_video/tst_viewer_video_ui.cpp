// A server video in the viewer under a display, rendered by libmpv, against the stand-in: opened from
// the gallery, its controls, the quality sheet and the Full HD request, the failure mark, and the end
// of playback in the fullscreen layout.
#include "gallery_app_harness.h"
#include "gallery_tiles.h"
#include "window_shot.h"

#include "core/di/service_locator.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "presentation/media_viewer/media_viewer_video_controls.h"
#include "presentation/media_viewer/media_viewer_video_state.h"
#include "standin_media_pool.h"
#include "standin_media_store.h"

#include <QDir>
#include <QGuiApplication>
#include <QWheelEvent>
#include <QtTest>

#include <clocale>

namespace {
constexpr int kWait = 20000;

// Depth first, testing an item before its children, and the first match wins; null means no match.
// It follows the visual tree, and hidden items are found too, so finding an item does not mean
// that it can be seen.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, name))
            return found;
    return nullptr;
}
QQuickItem* find(QQuickWindow* window, const QString& name) {
    return findIn(window->contentItem(), name);
}
// In scene coordinates, which the mouse helpers of QtTest take for a window. Mapping the middle
// point, instead of adding half the size to the position, also covers scaled parents.
QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
// Looks at visibility only. An item that has faded to opacity 0 still counts as shown, which is
// why the hiding controls are checked by their opacity instead.
bool shownOnScreen(QQuickItem* item) {
    for (QQuickItem* i = item; i; i = i->parentItem())
        if (!i->isVisible())
            return false;
    return true;
}

// `delta` is in Qt's wheel unit, where an ordinary notch is 120, so 360 means three notches. The
// event is delivered synchronously, and positive values turn the wheel away from the user.
void wheel(QQuickWindow* window, QPoint at, int delta) {
    QWheelEvent event(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
}
// A fast drag to the left.
void fling(QQuickWindow* window, QPoint from) {
    // Starts 200 px to the right and moves 40 px in each of eight steps, 320 px in about 70 ms,
    // ending 120 px left of `from`. The short delays make it fast enough to be a fling rather than
    // a slow drag.
    const QPoint start = from + QPoint(200, 0);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(window, start - QPoint(step * 40, 0), 8);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(320, 0), 8);
}

// Today: five photos and, newest of all, one video of the pool's clip `pool`.
qint64 seedDay(StandinServer& server, int pool) {
    auto& store = server.state<StandinMediaStore>();
    // Noon leaves room for the photos to lie before the clip on the same UTC day: they get 11:59
    // down to 11:55, the clip 12:00. The video thus has an older neighbour to move on to.
    const QDateTime noon(QDate::currentDate(), QTime(12, 0), Qt::UTC);
    for (int i = 0; i < 5; ++i) {
        StandinMediaRecord photo;
        photo.pool = quint8(i);
        photo.shotAtSecs = noon.addSecs(-60 * (i + 1)).toSecsSinceEpoch();
        store.addMedia(0, photo);
    }
    StandinMediaRecord clip;
    clip.video = true;
    clip.pool = quint8(pool);
    clip.durationSec = StandinMediaPool::clipDurationSec(pool);
    clip.shotAtSecs = noon.toSecsSinceEpoch();
    const qint64 id = store.addMedia(0, clip);
    if (server.state<StandinMediaPool>().hlsFolder(pool).isEmpty())
        qFatal("no clip: is ffmpeg installed?");
    return id;
}

// The server is declared before the application, so the application is destroyed first and does
// not lose its server while running. The window and session pointers are borrowed and are valid
// only as long as `app`.
struct Viewer {
    StandinServer server;
    GalleryAppHarness app;
    qint64 videoId = 0;
    QQuickWindow* window = nullptr;
    MediaViewerSession* session = nullptr;

    // Returns false at the first step that fails, because a QVERIFY in here would leave only this
    // helper and let the test run on. `before` is called after seeding, when the id is known, and
    // before the application starts, so its faults are in force for the first request.
    bool open(int pool, const std::function<void(StandinServer&, qint64)>& before = {}) {
        registerAllStandinRoutes(server);
        if (!server.start(0))
            return false;
        videoId = seedDay(server, pool);
        if (before)
            before(server, videoId);
        if (!app.start(server, QStringLiteral("viewer"), QStringLiteral("viewer@quillane.test"),
                       QStringLiteral(VIEWER_WINDOW_QML)))
            return false;
        window = app.window();
        if (!QTest::qWaitFor([&] { return window->isExposed(); }, kWait))
            return false;
        QQuickItem* tile = nullptr;
        const auto findTile = [&] {
            std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* i) -> QQuickItem* {
                // The tile is identified by the file's id and not by its place in the grid, so the
                // test does not depend on the layout. Only loaded and visible tiles are accepted.
                if (isLoadedGalleryTile(i) && qint64(i->property("file").toMap().value("id").toDouble()) == videoId && i->isVisible())
                    return i;
                for (QQuickItem* c : i->childItems())
                    if (QQuickItem* f = walk(c))
                        return f;
                return nullptr;
            };
            tile = walk(window->contentItem());
            return tile != nullptr;
        };
        if (!QTest::qWaitFor(findTile, kWait))
            return false;
        // The grid may still be settling. The tile is looked up again after the pause, since its
        // delegate may have been replaced or moved and the click uses its current centre.
        QTest::qWait(300);
        findTile();
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(tile));
        QQuickItem* page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = find(window, QStringLiteral("mediaViewerPage"))); }, kWait))
            return false;
        session = page->property("session").value<MediaViewerSession*>();
        // Makes sure that the viewer opened on the video itself and not on one of the photos
        // beside it.
        return session && qint64(session->current().value("id").toDouble()) == videoId;
    }
    QQuickItem* videoItem() const { return find(window, QStringLiteral("viewerVideo")); }
    // Looked up anew on each call and null while no video item exists. Changing the layout builds
    // a new view, so a pointer obtained before the change must not be used after it.
    MediaViewerVideoState* state() const {
        QQuickItem* item = videoItem();
        return item ? item->property("video").value<MediaViewerVideoState*>() : nullptr;
    }
    QString tierPath(int height) const {
        return QStringLiteral("/video/%1/hls/%2/master.m3u8").arg(videoId).arg(height);
    }
    // Opens the quality sheet with the bar's button; its rows top to bottom.
    QStringList openSheet() {
        // An empty list means that the sheet could not be opened. On success there is at least the
        // Auto row, so callers can tell the two apart.
        QQuickItem* button = find(window, QStringLiteral("videoQualityButton"));
        if (!button || !shownOnScreen(button))
            return {};
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(button));
        if (!QTest::qWaitFor([&] { return find(window, QStringLiteral("qualityTitle")); }, kWait))
            return {};
        QTest::qWait(600); // the sheet rises
        QList<QQuickItem*> rows;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            if (i->objectName().startsWith(QLatin1String("qualityRow_")))
                rows.append(i);
            for (QQuickItem* c : i->childItems())
                walk(c);
        };
        walk(window->contentItem());
        // The order of items in the tree need not be the order on screen, so the rows are sorted
        // by their vertical position. The label is what follows the prefix: qualityRow_720p gives
        // 720p.
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        QStringList labels;
        for (QQuickItem* r : rows)
            labels.append(r->objectName().mid(int(qstrlen("qualityRow_"))));
        return labels;
    }
    // A missing item marks the test as failed but returns only from this helper; the calling test
    // continues with its next line.
    void tap(const QString& name) {
        QQuickItem* item = find(window, name);
        QVERIFY2(item, qPrintable(name));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
    }
    // Waits until the title is out of the tree, not merely hidden. Otherwise the next `openSheet`
    // would find the title of the closing sheet and read its rows.
    void sheetGone() { QTRY_VERIFY_WITH_TIMEOUT(!find(window, QStringLiteral("qualityTitle")), kWait); }
};
} // namespace

class TstViewerVideoUi : public QObject {
    Q_OBJECT
private slots:
    // libmpv needs the "C" numeric locale, and the GUI application has already taken over the
    // environment's when this runs.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    // The service locator is global, so registrations from the previous test would otherwise reach
    // the next application.
    void init() { sl().reset(); }

    void playsWithControlsAndQuality() {
        Viewer v;
        QVERIFY(v.open(3)); // the 10 s clip
        QVERIFY(v.session->isFullscreen());
        MediaViewerVideoState* state = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((state = v.state()) && state->opened(), kWait);
        QVERIFY(v.videoItem()->property("isFullscreen").toBool());
        // It plays: the position moves on.
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().positionMs() > 800, kWait);
        QQuickItem* layer = find(v.window, QStringLiteral("videoControlsLayer"));
        QVERIFY(layer);
        // The picture is taken only if the controls are still fully visible. They hide on a timer,
        // so a slow start may miss them, and that is not treated as a failure.
        if (layer->opacity() == 1.0)
            shoot(v.window, QStringLiteral("video_fullscreen_controls.png"), 0);
        // The controls hide by themselves.
        QTRY_COMPARE_WITH_TIMEOUT(layer->opacity(), 0.0, kWait);

        // The windowed layout: a fresh view of the same video, with its controls.
        v.session->toggleFullscreen();
        QTRY_VERIFY_WITH_TIMEOUT(!v.session->isFullscreen(), kWait);
        // The state is fetched again because the windowed layout has its own view and player; the
        // information is awaited too, since the sheet takes its heights from it.
        QTRY_VERIFY_WITH_TIMEOUT((state = v.state()) && state->opened() && state->hasVideoInfo(), kWait);
        QVERIFY(!v.videoItem()->property("isFullscreen").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().positionMs() > 500, kWait);
        layer = find(v.window, QStringLiteral("videoControlsLayer"));
        if (layer->opacity() == 1.0)
            shoot(v.window, QStringLiteral("video_windowed_controls.png"), 0);

        // The sheet: Auto, 720p, 360p; Auto marked.
        QCOMPARE(v.openSheet(), (QStringList{"Auto (adaptive)", "720p", "360p"}));
        QVERIFY(shownOnScreen(find(v.window, QStringLiteral("qualityUpgradeHd"))));
        shoot(v.window, QStringLiteral("video_quality_sheet_light.png"), 0);
        // Calls a function of the QML window by name. The call returns false if no such function
        // exists, so the check also catches a renamed one.
        QVERIFY(QMetaObject::invokeMethod(v.window, "chooseTheme", Q_ARG(QVariant, QStringLiteral("dark"))));
        QTest::qWait(300);
        shoot(v.window, QStringLiteral("video_quality_sheet_dark.png"), 0);
        QVERIFY(QMetaObject::invokeMethod(v.window, "chooseTheme", Q_ARG(QVariant, QStringLiteral("light"))));

        // 720p: reopened from the 720 tier at the same position.
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().positionMs() > 2500, kWait);
        // Read before the tap, and only after 2.5 s, so that continuing can be told from
        // restarting: the new player must reach at least this value less 300 ms, that is more than
        // 2200.
        const qint64 before = state->controller()->value().positionMs();
        v.tap(QStringLiteral("qualityRow_720p"));
        v.sheetGone();
        QTRY_VERIFY_WITH_TIMEOUT(state->selectedHeight() == std::optional<qint64>(720) && state->opened(),
                                 kWait);
        QVERIFY(!v.server.requestsTo(v.tierPath(720)).isEmpty());
        // A fresh player can report 0 until playback gets going; comparing earlier would test that
        // 0 and not the resumed position.
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().positionMs() > 0, kWait);
        QVERIFY2(
            state->controller()->value().positionMs() >= before - 300,
            qPrintable(
                QStringLiteral("%1 after %2").arg(state->controller()->value().positionMs()).arg(before)));

        // Full HD: the request goes out; the next opening shows the processing line.
        QCOMPARE(v.openSheet(), (QStringList{"Auto (adaptive)", "720p", "360p"}));
        v.tap(QStringLiteral("qualityUpgradeHd"));
        v.sheetGone();
        const QString request = QStringLiteral("/video/%1/request-quality").arg(v.videoId);
        QTRY_VERIFY_WITH_TIMEOUT(!v.server.requestsTo(request).isEmpty(), kWait);
        QCOMPARE(v.server.requestsTo(request).first().json().toObject(), (QJsonObject{{"height", 1080}}));
        // The control changes when the answer has been handled, which is later than the request
        // showing up in the server's log, so the sheet is reopened only after this wait.
        QTRY_VERIFY_WITH_TIMEOUT(state->qualitySheet({}).value("hd").toInt() ==
                                     int(MediaViewerVideoState::HdControl::Processing),
                                 kWait);
        QVERIFY(!v.openSheet().isEmpty());
        QVERIFY(shownOnScreen(find(v.window, QStringLiteral("qualityHdProcessing"))));
        QVERIFY(!shownOnScreen(find(v.window, QStringLiteral("qualityUpgradeHd"))));
        shoot(v.window, QStringLiteral("video_quality_sheet_processing.png"), 0);
        QTest::keyClick(v.window, Qt::Key_Escape);
        v.sheetGone();
        QCOMPARE(state->selectedHeight(), std::optional<qint64>(720)); // closed without a choice

        // A fling on the zoomed picture keeps the file; unzoomed it moves on.
        QQuickItem* video = v.videoItem();
        const int index = v.session->currentIndex();
        const QPoint centre = centreOf(video) + QPoint(0, -120);
        // Three notches forward zoom in. While zoomed, a drag moves the picture and must not
        // change the file.
        wheel(v.window, centre, 360);
        QTRY_VERIFY(video->property("isZoomed").toBool());
        fling(v.window, centre);
        // A fixed pause, since the expected result is that nothing happens.
        QTest::qWait(300);
        QCOMPARE(v.session->currentIndex(), index);
        // Ten notches back, far more than the three used to zoom in, so the picture surely ends
        // unzoomed.
        wheel(v.window, centre, -1200);
        QTRY_VERIFY(!video->property("isZoomed").toBool());
        fling(v.window, centre);
        // One further on is the photo of 11:59, the next older file after the clip.
        QTRY_COMPARE_WITH_TIMEOUT(v.session->currentIndex(), index + 1, kWait);
        v.app.engine.clearComponentCache();
    }

    // Tier, stream and file all refused: the crossed-out camera, no controls.
    void failureMark() {
        Viewer v;
        // Two faults are enough: no height has been chosen at the start, so only the stream and
        // the original file are tried. They have to be set before the application starts, or the
        // stream would open.
        QVERIFY(v.open(0, [](StandinServer& server, qint64 id) {
            StandinFault missing;
            missing.status = 404;
            server.setFault(QStringLiteral("/video/%1/hls/index.m3u8").arg(id), missing);
            server.setFault(QStringLiteral("/media/%1/original").arg(id), missing);
        }));
        MediaViewerVideoState* state = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((state = v.state()) && state->failed(), kWait);
        QQuickItem* mark = find(v.window, QStringLiteral("viewerVideoFailed"));
        QVERIFY(mark && shownOnScreen(mark));
        // These must be absent from the tree altogether; a hidden item would still be found and
        // fail the check.
        QVERIFY(!find(v.window, QStringLiteral("controls_%1").arg(v.videoId)));
        QVERIFY(!find(v.window, QStringLiteral("videoQualityButton")));
        QTest::qWait(300);
        shoot(v.window, QStringLiteral("video_failed.png"), 0);
        v.app.engine.clearComponentCache();
    }

    // In the fullscreen layout the end is handed on once; the controls come back.
    void endInFullscreen() {
        Viewer v;
        QVERIFY(v.open(3)); // the 10 s clip: the controls hide well before its end
        QQuickItem* fullscreen = find(v.window, QStringLiteral("viewerFullscreen"));
        QVERIFY(fullscreen);
        // The string form of the signal is needed because the item is known here only as a
        // QQuickItem, a type that does not declare `videoEnded`.
        QSignalSpy ends(fullscreen, SIGNAL(videoEnded()));
        MediaViewerVideoState* state = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((state = v.state()) && state->opened(), kWait);
        QQuickItem* controls = find(v.window, QStringLiteral("controls_%1").arg(v.videoId));
        QVERIFY(controls);
        QObject* logic = controls->property("logic").value<QObject*>();
        // The controls must be hidden first; otherwise the click below could not show that it
        // brings them back.
        QTRY_VERIFY_WITH_TIMEOUT(!logic->property("shown").toBool(), kWait);
        QCOMPARE(ends.size(), 0);
        // A click on the picture pauses (and shows the controls); another plays on.
        const QPoint onPicture = centreOf(v.videoItem()) + QPoint(0, -150);
        QTest::mouseClick(v.window, Qt::LeftButton, {}, onPicture);
        QTRY_VERIFY_WITH_TIMEOUT(!state->controller()->value().isPlaying, kWait);
        QVERIFY(logic->property("shown").toBool());
        QTest::mouseClick(v.window, Qt::LeftButton, {}, onPicture);
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().isPlaying, kWait);
        // The controls come back when the end is reached.
        auto* behaviour = qobject_cast<MediaViewerVideoControls*>(logic);
        QVERIFY(behaviour);
        // Remembers that the controls were seen once the end had been reported, since they may
        // hide again before the test looks. If they appear before the spy has counted the signal,
        // the flag stays false and the direct query of `shown()` below covers that order.
        bool shownAtEnd = false;
        connect(behaviour, &MediaViewerVideoControls::shownChanged, this,
                [&] { shownAtEnd = shownAtEnd || (behaviour->shown() && ends.size() == 1); });
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, kWait);
        QTRY_VERIFY(shownAtEnd || behaviour->shown());
        // Leaves time for a wrong second report before the count is checked again.
        QTest::qWait(500);
        QCOMPARE(ends.size(), 1);
        // The lambda refers to local variables that are destroyed before `v`. Without this, a
        // change of the controls during teardown would write to variables that no longer exist.
        disconnect(behaviour, nullptr, this, nullptr);
        v.app.engine.clearComponentCache();
    }
};

// Unlike the state tests this needs a GUI application, because real windows are exposed, clicked
// and captured.
QTEST_MAIN(TstViewerVideoUi)
#include "tst_viewer_video_ui.moc"
