// The map of places under a display against the stand-in, its tiles from the stand-in's tile route:
// the world at first with count markers and the title line, one cluster request after each pause of
// a drag or of the wheel, single-photo thumbnails close in, a cluster of 130 through the veil into
// the viewer and on through the feed, the reset, a space switch, the family without geotagged
// media, and a failed load that keeps the markers with one notice. With QUILLANE_SHOTS_DIR set it
// saves the world (light and dark), a city close in and the empty map there.
#include "gallery_app_harness.h"
#include "pages_at_rest.h"
#include "scene_items.h"
#include "window_shot.h"

#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/map/map_tile_layer.h"
#include "core/map/map_tile_source.h"
#include "core/map/tiled_map_view.h"
#include "core/services/snackbar_service.h"
#include "presentation/geo_map/geo_map_bloc.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_families.h"
#include "standin_media_store.h"

#include <QtTest>

namespace {
// The upper limit in milliseconds. The waits poll and return as soon as their condition holds, so
// a passing run seldom spends it.
constexpr int kWait = 20000;
constexpr double kParisLat = 48.8566, kParisLon = 2.3522;

// Every notice the screens ask for, passed on to the window's notice host.
struct CountingSnackbar : ISnackbarService {
    // Must be set before the first notice, since showSnackbar calls through it without a null
    // check.
    std::shared_ptr<ISnackbarService> shown;
    QStringList texts;
    void showSnackbar(const QString& message) override {
        texts.append(message);
        shown->showSnackbar(message);
    }
};

// Spreads the photos over a tiny grid: 5 latitude steps by 7 longitude steps give 35 distinct
// spots, all within 0.004 by 0.006 degrees. That is far below a pixel at zoom 2, so a whole batch
// falls under one count marker there.
void addPhotos(StandinMediaStore& store, qint64 space, int count, double lat, double lon, bool located = true) {
    for (int i = 0; i < count; ++i) {
        StandinMediaRecord r;
        // Ten minutes apart, so that no two photos of a batch share a time; 130 of them span 21.5
        // hours.
        r.shotAtSecs = 1'650'000'000 + i * 600;
        r.pool = quint8(i % 24);
        r.width = 4000;
        r.height = 3000;
        // Without a location the coordinates keep the record's defaults and the lat and lon
        // arguments are ignored, which is how the family without places gets its 30 photos.
        if (located) {
            r.latitude = float(lat + 0.001 * (i % 5));
            r.longitude = float(lon + 0.001 * (i % 7));
        }
        store.addMedia(space, r);
    }
}
} // namespace

// Qt Test runs the private slots in the order they are declared, here against one window, one
// server and one map. A slot starts from the view the previous one left, so moving or removing one
// can break its neighbours.
class TestGeoMapUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // Declared after the server and therefore destroyed before it, so the application never
    // outlives the server it talks to.
    GalleryAppHarness m_app;
    QQuickWindow* m_window = nullptr;
    std::shared_ptr<CountingSnackbar> m_notices = std::make_shared<CountingSnackbar>();
    qint64 m_harbour = 0; // a family with geotagged media
    qint64 m_attic = 0;   // one without

    // From the window's root, so that the overlay with the coach marks is searched too.
    QQuickItem* find(const QString& name) {
        // Null when nothing of that name is shown. The tests use this both to reach an item and to
        // prove that it is gone.
        const QList<QQuickItem*> shown = shownItemsNamed(m_window, name);
        return shown.isEmpty() ? nullptr : shown.first();
    }
    // Those whose middle lies in the window.
    QList<QQuickItem*> findAll(const QString& name) {
        QList<QQuickItem*> out;
        const QRectF window(0, 0, m_window->width(), m_window->height());
        // Clicks go to an item's middle, so a marker that merely pokes in from the edge would be
        // no use: with its middle at x = -5 it is left out.
        for (QQuickItem* item : shownItemsNamed(m_window, name))
            if (window.contains(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))))
                out.append(item);
        return out;
    }
    QQuickItem* screen() { return find(QStringLiteral("geoMapScreen")); }
    // Looked up afresh at each call, because a space switch replaces the bloc. Null while no map
    // screen is shown, so polling code has to test it first.
    GeoMapBloc* bloc() {
        QQuickItem* s = screen();
        return s ? s->property("bloc").value<GeoMapBloc*>() : nullptr;
    }
    TiledMapView* map() {
        QQuickItem* s = screen();
        return s ? s->findChild<TiledMapView*>(QStringLiteral("geoMapView")) : nullptr;
    }
    MapTileLayer* tiles() {
        QQuickItem* s = screen();
        return s ? s->findChild<MapTileLayer*>(QStringLiteral("geoMapTileLayer")) : nullptr;
    }
    int clusterRequests() {
        int n = 0;
        // Matching the end of the path counts the personal route and the families' routes alike,
        // and leaves out /geo/clusters/photos, which opening a marker asks for.
        for (const StandinRequest& r : m_server.requests())
            n += r.path.endsWith(QLatin1String("/geo/clusters")) ? 1 : 0;
        return n;
    }
    // The map stands still, its pause has passed and its clusters have come (or failed).
    bool atRest() {
        return QTest::qWaitFor(
            [this] {
                GeoMapBloc* b = bloc();
                // The pending check matters most: straight after a drag the status is still
                // "loaded" from the previous answer, and without it the wait would end before the
                // new request went out. A failure counts as rest too, so a test that needs success
                // must check the status itself.
                return b && map() && !map()->isFlinging() && !b->isViewportPending() &&
                       (b->statusName() == u"loaded" || b->statusName() == u"failure") && !b->isOpeningCluster();
            },
            kWait);
    }
    bool tilesLoaded() {
        // Zero loading tiles is also true before the layer has asked for any, hence the demand for
        // at least one ready tile.
        return QTest::qWaitFor([this] { return tiles() && tiles()->loadingTiles() == 0 && tiles()->readyTiles() > 0; },
                               kWait);
    }
    void click(QQuickItem* item) {
        QVERIFY(item);
        // The position is computed once, so an item still sliding or growing would have moved away
        // before the click landed. A failed check in this helper leaves the helper alone; the
        // calling test carries on, though it is marked as failed.
        QVERIFY(itemAtRest(item));
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, p.toPoint());
    }
    void wheel(QPointF at, int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            // One notch is 120 units, positive to zoom in. The event goes straight to the window
            // with a position in window coordinates, so callers must convert from the map's own.
            QWheelEvent event(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_window, &event);
            // Short enough that a run of notches counts as one gesture, without the pause that
            // sends a cluster request.
            QTest::qWait(30);
        }
    }
    void drag(QPoint from, QPoint by) {
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 12; ++i) {
            // Multiplying before dividing keeps rounding from adding up: for a move of 10 px the
            // last step is 10 * 12 / 12 = 10, whereas 10 / 12 rounded to 1 first would end at 12.
            QTest::mouseMove(m_window, from + by * i / 12);
            QTest::qWait(16);
        }
        QTest::qWait(120); // a pause before letting go: no fling
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, from + by);
    }
    QQuickItem* markerLabelled(const QString& label) {
        // Compares the whole label text, so "130" does not match "1300". Null when no such marker
        // has its middle in the window.
        for (QQuickItem* marker : findAll(QStringLiteral("geoMapClusterMarker")))
            if (marker->property("label").toString() == label)
                return marker;
        return nullptr;
    }
    // Back from the viewer, as a user goes: the pointer brings its controls up, then its back button.
    void closeViewer() {
        QVERIFY(pagesAtRest(m_window));
        QQuickItem* back = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The clock moves x between 700 and 739, so that repeated polls make the pointer
                // travel instead of resting on one spot, and the controls come up.
                QTest::mouseMove(m_window, QPoint(700 + int(QDateTime::currentMSecsSinceEpoch() % 40), 450));
                back = find(QStringLiteral("viewerBack"));
                QQuickItem* full = find(QStringLiteral("viewerFullscreenBack"));
                // The full-screen button serves when the ordinary one is not shown, and then only
                // once it is enabled and its parent has all but finished fading in; before that a
                // click could be lost.
                if (!back && full && full->isEnabled() && full->parentItem()->opacity() > 0.99)
                    back = full;
                return back != nullptr;
            },
            kWait));
        click(back);
        // The viewer has to be gone and the pages still before the caller goes on, or its next
        // drag would land on the closing page.
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("mediaViewerPage")), kWait);
        QVERIFY(pagesAtRest(m_window));
    }
    ThemeSettings* theme() {
        return m_app.engine.singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
    }

private slots:
    // The order counts. The server must run before its address goes into the tile template, and
    // the template must be set before the application starts. The families need the account id,
    // which is there after the start, and the map is shown last, when data and notices are ready.
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        MapTileSource::overrideTemplateForTesting(m_server.baseUrl().toString() +
                                                  QStringLiteral("/tiles/{z}/{x}/{y}.png"));
        auto& store = m_server.state<StandinMediaStore>();
        // The personal library: photos geotagged around twelve cities, and 130 on an island of their own.
        store.generate(0, 6000, QDate::currentDate(), 5, 11, true);
        addPhotos(store, 0, 130, 21.30, -157.85);
        QVERIFY(m_app.start(m_server, QStringLiteral("mapper"), QStringLiteral("mapper@quillane.test"),
                            QStringLiteral(GEO_TEST_DIR "/GeoMapAppWindow.qml")));
        m_window = m_app.window();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        auto& families = m_server.state<StandinFamiliesStore>();
        m_harbour = families.addFamily(QStringLiteral("Harbour"), m_app.accountId).id;
        m_attic = families.addFamily(QStringLiteral("Attic"), m_app.accountId).id;
        addPhotos(store, StandinMediaStore::familySpace(m_harbour), 20, 38.72, -9.14);
        addPhotos(store, StandinMediaStore::familySpace(m_attic), 30, 0, 0, false);

        // Fetched by its concrete type, so the real service stays reachable when the interface is
        // registered anew below and can still draw the notices that the counting one passes on.
        auto real = sl().get<SnackbarServiceImpl>();
        real->attachPresenter(m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        m_notices->shown = real;
        sl().registerSingleton<ISnackbarService>(m_notices);
        // Shows the map, and so sets off the first cluster request that the first test counts.
        m_window->setProperty("showMap", true);
    }
    void cleanupTestCase() { sl().reset(); }

    void opensAtTheWorldWithCountMarkersAndTheTitleLine() {
        QVERIFY(atRest());
        QCOMPARE(bloc()->statusName(), QStringLiteral("loaded"));
        QCOMPARE(map()->zoom(), 2.0);
        QVERIFY(std::fabs(map()->latitude() - 20.0) < 1e-9 && std::fabs(map()->longitude()) < 1e-9);
        // An absolute count, valid because this slot runs first. The later tests compare with a
        // count taken beforehand.
        QCOMPARE(clusterRequests(), 1);
        const QList<StandinRequest> first = m_server.requestsTo(QStringLiteral("/geo/clusters"));
        QCOMPARE(first.first().query.queryItemValue(QStringLiteral("zoom")), QStringLiteral("2"));
        QTRY_VERIFY(findAll(QStringLiteral("geoMapClusterMarker")).size() >= 5);
        // The full 130 proves that the island's photos were neither split nor merged with those of
        // another place.
        QVERIFY(markerLabelled(QStringLiteral("130")));
        QVERIFY(findAll(QStringLiteral("geoMapSingleMarker")).isEmpty());
        // The photo count is a double; cast to a whole number it prints as plain digits, where a
        // large double would turn to exponent form.
        const QString line = QStringLiteral("%1 PHOTOS · %2 PLACES").arg(qint64(bloc()->photoCount())).arg(bloc()->clusterCount());
        QCOMPARE(find(QStringLiteral("geoMapTitleLine"))->property("text").toString(), line);
        QCOMPARE(find(QStringLiteral("geoMapSummaryPillText"))->property("text").toString(), line);
        QVERIFY(tilesLoaded());
        QVERIFY(find(QStringLiteral("geoMapAttribution")));
        shoot(m_window, QStringLiteral("geo_map_world_light.png"), 600);
        // Remembered so that the later tests run in the theme found here. An empty id means that
        // nothing was stored, and light is chosen then.
        const QString before = theme()->storedId();
        theme()->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme()->dark());
        shoot(m_window, QStringLiteral("geo_map_world_dark.png"), 800);
        theme()->choose(before.isEmpty() ? QStringLiteral("light") : before);
    }

    void aDragAndTheWheelAskOnceAfterEachPause() {
        QVERIFY(atRest());
        const int before = clusterRequests();
        const QPointF centreBefore(map()->longitude(), map()->latitude());
        drag(QPoint(700, 500), QPoint(-240, 60));
        QVERIFY(atRest());
        // Pulling the map left brings the east into view: at zoom 2 the world is 1024 px wide, so
        // 240 px are about 84 degrees of longitude.
        QVERIFY(map()->longitude() > centreBefore.x());
        // Twelve pointer moves, yet one request: those in between must not ask.
        QCOMPARE(clusterRequests(), before + 1);
        wheel(QPointF(720, 450), 2);
        QVERIFY(atRest());
        // Two notches make one level, so a notch is worth half a level.
        QCOMPARE(map()->zoom(), 3.0);
        QCOMPARE(clusterRequests(), before + 2);
        QCOMPARE(m_server.requestsTo(QStringLiteral("/geo/clusters")).last().query.queryItemValue(QStringLiteral("zoom")),
                 QStringLiteral("3"));
    }

    void closeInSinglePhotosShowTheirThumbnails() {
        QVERIFY(atRest());
        // The wheel over Paris keeps Paris under the pointer all the way in.
        for (int i = 0; i < 20; ++i)
            wheel(map()->pointOf(kParisLat, kParisLon) + map()->mapToScene(QPointF()), 1);
        QVERIFY(atRest());
        QCOMPARE(map()->roundedZoom(), 13);
        QTRY_VERIFY_WITH_TIMEOUT(!findAll(QStringLiteral("geoMapSingleMarker")).isEmpty(), kWait);
        // The lambda is called inside the macro's expression, so each poll runs it again and finds
        // newly made thumbnails. A valid fileUrl shows that the picture has arrived, not just its
        // frame.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                for (QQuickItem* thumb : findAll(QStringLiteral("geoMapSingleThumb")))
                    if (thumb->property("fileUrl").toUrl().isValid())
                        return true;
                return false;
            }(),
            kWait);
        QVERIFY(tilesLoaded());
        shoot(m_window, QStringLiteral("geo_map_city.png"), 800);
    }

    void resetReturnsToTheWorld() {
        // Starts from the close view over Paris that the previous test left, so zoom and centre
        // both have a long way to return.
        click(find(QStringLiteral("geoMapResetButton")));
        QVERIFY(atRest());
        QCOMPARE(map()->zoom(), 2.0);
        QVERIFY(std::fabs(map()->latitude() - 20.0) < 1e-9 && std::fabs(map()->longitude()) < 1e-9);
        QCOMPARE(m_server.requestsTo(QStringLiteral("/geo/clusters")).last().query.queryItemValue(QStringLiteral("zoom")),
                 QStringLiteral("2"));
    }

    void theHelpShowsTheTitlesCoachMark() {
        QVERIFY(atRest());
        click(find(QStringLiteral("geoMapHelpButton")));
        QTRY_VERIFY(find(QStringLiteral("coachMarkTitle")));
        QCOMPARE(find(QStringLiteral("coachMarkTitle"))->property("text").toString(), QStringLiteral("Places"));
        QCOMPARE(find(QStringLiteral("coachMarkBody"))->property("text").toString(),
                 QStringLiteral("Tap a marker to open the photos taken in that place."));
        // There is a single mark, so Next ends the help. The layer must be gone before the next
        // test, whose clicks it could otherwise take.
        click(find(QStringLiteral("coachMarkNext")));
        QTRY_VERIFY(!find(QStringLiteral("coachMarkLayer")));
    }

    void aDoubleClickAndAHeldDoubleClickDraggedZoomAboutThePoint() {
        QVERIFY(atRest());
        const double zoom = map()->zoom();
        // Out in the South Pacific, where no marker takes the clicks.
        const QPoint at = map()->mapToScene(map()->pointOf(-45, -140)).toPoint();
        // The click point was rounded to whole pixels, and half a pixel at zoom 2 is about 0.18
        // degrees. Mapping the rounded point back gives the place really clicked, which a
        // tolerance of 1e-6 needs.
        const QPointF local = map()->mapFromScene(at);
        const QVariantMap before = map()->coordinateAt(local.x(), local.y());
        QTest::mouseDClick(m_window, Qt::LeftButton, {}, at);
        QTRY_COMPARE(map()->zoom(), zoom + 1);
        const QVariantMap after = map()->coordinateAt(local.x(), local.y());
        QVERIFY2(std::fabs(after.value("latitude").toDouble() - before.value("latitude").toDouble()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(before.value("latitude").toDouble()).arg(before.value("longitude").toDouble())
                            .arg(after.value("latitude").toDouble()).arg(after.value("longitude").toDouble())));
        QVERIFY(std::fabs(after.value("longitude").toDouble() - before.value("longitude").toDouble()) < 1e-6);
        QVERIFY(atRest());
        // A click, then a press held and dragged down 120 px: one level further in, about the same place.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
        // Short enough for the press that follows to count as the second half of a double click.
        QTest::qWait(60);
        QTest::mousePress(m_window, Qt::LeftButton, {}, at);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(m_window, at + QPoint(0, 10 * i));
            QTest::qWait(16);
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, at + QPoint(0, 120));
        QVERIFY(atRest());
        // Zoom 2 became 3 by the double click, and the 120 px drag brings it to about 4. The drag
        // is continuous, hence the tolerance instead of an exact comparison.
        QVERIFY2(std::fabs(map()->zoom() - (zoom + 2)) < 0.1, qPrintable(QString::number(map()->zoom())));
        const QVariantMap dragged = map()->coordinateAt(local.x(), local.y());
        QVERIFY(std::fabs(dragged.value("longitude").toDouble() - before.value("longitude").toDouble()) < 1e-6);
        // Back to the world, where the next test looks for the marker of 130.
        click(find(QStringLiteral("geoMapResetButton")));
        QVERIFY(atRest());
        QCOMPARE(map()->zoom(), 2.0);
    }

    void aClusterOf130OpensTheViewerThroughTheVeilAndPagesOn() {
        QVERIFY(atRest());
        QTRY_VERIFY(markerLabelled(QStringLiteral("130")));
        // Holds back the first page alone, long enough for polling to catch the veil; the later
        // pages come without delay.
        m_server.setFault(QStringLiteral("/geo/clusters/photos"), StandinFault{.delayMs = 800, .times = 1});
        click(markerLabelled(QStringLiteral("130")));
        QTRY_VERIFY(find(QStringLiteral("geoMapOpeningVeil")));
        QQuickItem* viewer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((viewer = find(QStringLiteral("mediaViewerPage"))), kWait);
        QVERIFY(!find(QStringLiteral("geoMapOpeningVeil")));
        auto* session = qobject_cast<MediaViewerSession*>(viewer->property("session").value<QObject*>());
        // The page can appear before its session is set. The macro repeats the assignment until
        // the cast yields one, so the lines below can use the pointer.
        QTRY_VERIFY((session = qobject_cast<MediaViewerSession*>(viewer->property("session").value<QObject*>())));
        QCOMPARE(session->count(), 60);
        QCOMPARE(session->currentIndex(), 0);
        QVERIFY(pagesAtRest(m_window));
        // To the last photo (the filmstrip's end) and on: the feed brings the cluster's next pages.
        session->selectIndex(session->count() - 1);
        // Pages hold 60 photos, and selecting the last one fetches the next page: 60, then 120,
        // then 130 with the final ten.
        QTRY_COMPARE_WITH_TIMEOUT(session->count(), 120, kWait);
        session->selectIndex(session->count() - 1);
        QTRY_COMPARE_WITH_TIMEOUT(session->count(), 130, kWait);
        session->selectIndex(session->count() - 1);
        // Gives a wrong fourth request time to show up before the count and the list of pages are
        // checked.
        QTest::qWait(500);
        QCOMPARE(session->count(), 130);
        QStringList pages;
        for (const StandinRequest& r : m_server.requestsTo(QStringLiteral("/geo/clusters/photos")))
            pages << r.query.queryItemValue(QStringLiteral("page"));
        // Covers the whole run so far, so it also relies on no earlier test having opened a
        // cluster.
        QCOMPARE(pages, (QStringList{"1", "2", "3"}));
        closeViewer();
        QVERIFY(screen());
    }

    void aSpaceSwitchStartsAfreshAndAFamilyWithoutPlacesIsEmpty() {
        QVERIFY(atRest());
        GeoMapBloc* personal = bloc();
        // Moves the centre some 70 degrees west. The zoom stays at 2, so it is the longitude of 0
        // after the switch that proves a fresh start.
        drag(QPoint(700, 500), QPoint(200, 0));
        QVERIFY(atRest());
        QPointer<GeoMapBloc> old(personal);
        sl().get<WorkspaceCubit>()->selectFamily(m_harbour, QStringLiteral("Harbour"), true, FamilyRole::owner);
        // The QPointer turns null when the old bloc is destroyed. The plain pointer is just
        // compared and must not be followed after the switch.
        QTRY_VERIFY(bloc() && bloc() != personal && !old);
        QVERIFY(atRest());
        QCOMPARE(map()->zoom(), 2.0);
        QVERIFY(std::fabs(map()->longitude()) < 1e-9);
        QCOMPARE(bloc()->photoCount(), 20.0);
        QVERIFY(m_server.requestsTo(QStringLiteral("/families/%1/geo/clusters").arg(m_harbour)).size() >= 1);

        // The family without geotagged media: the loader, then the empty message; no line, no pill.
        m_server.setFault(QStringLiteral("/families/%1/geo/clusters").arg(m_attic), StandinFault{.delayMs = 600, .times = 1});
        sl().get<WorkspaceCubit>()->selectFamily(m_attic, QStringLiteral("Attic"), true, FamilyRole::owner);
        QTRY_VERIFY(find(QStringLiteral("geoMapLoading")));
        QVERIFY(atRest());
        QTRY_VERIFY(find(QStringLiteral("geoMapEmpty")));
        QVERIFY(!find(QStringLiteral("geoMapLoading")));
        QVERIFY(!find(QStringLiteral("geoMapSummaryPill")));
        QVERIFY(!find(QStringLiteral("geoMapTitleLine")));
        QVERIFY(tilesLoaded());
        shoot(m_window, QStringLiteral("geo_map_empty.png"), 600);
        sl().get<WorkspaceCubit>()->selectPersonal();
        // No family id means the personal space; the tests that follow need its markers back.
        QTRY_VERIFY(bloc() && bloc()->familyId() == std::nullopt);
        QVERIFY(atRest());
    }

    void aFailedLoadKeepsTheMarkersWithOneNoticePerFailure() {
        QVERIFY(atRest());
        QTRY_VERIFY(findAll(QStringLiteral("geoMapClusterMarker")).size() >= 5);
        const int markers = bloc()->clusterCount();
        m_notices->texts.clear();
        // No number of times is given, as the fault must last for both drags below. The route for
        // a cluster's photos still answers, which the tap in between needs.
        m_server.setFault(QStringLiteral("/geo/clusters"), StandinFault{.status = 503, .body = "{}"});
        // A short drag is enough to ask again and keeps the marker of 130 inside the window for
        // the tap.
        drag(QPoint(700, 500), QPoint(30, 10));
        QVERIFY(atRest());
        QCOMPARE(bloc()->statusName(), QStringLiteral("failure"));
        QCOMPARE(bloc()->clusterCount(), markers);
        QVERIFY(markerLabelled(QStringLiteral("130")));
        // Comparing the whole list, emptied above, checks the wording and that there was exactly
        // one notice.
        QCOMPARE(m_notices->texts, QStringList{QStringLiteral("Couldn't load the map")});
        QTRY_VERIFY(m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost"))->property("showing").toBool());
        // A tap that works shows nothing more; the next failed request its own notice.
        click(markerLabelled(QStringLiteral("130")));
        QQuickItem* viewer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((viewer = find(QStringLiteral("mediaViewerPage"))), kWait);
        QCOMPARE(m_notices->texts.size(), 1);
        closeViewer();
        drag(QPoint(700, 500), QPoint(-30, 0));
        QVERIFY(atRest());
        QCOMPARE(m_notices->texts.size(), 2);
        m_server.clearFaults();
    }

    // In the section the bar has no Back; as a page of its own, Back closes it.
    void backClosesTheMapOpenedAsAPage() {
        // The last request of the previous test failed, and this wait accepts that state as rest.
        QVERIFY(atRest());
        const auto backButtons = [this] { return shownItemsNamed(m_window, QStringLiteral("appBarBack")); };
        QVERIFY(backButtons().isEmpty());
        QVERIFY(QMetaObject::invokeMethod(m_window, "pushMap"));
        QTRY_COMPARE(m_window->property("depth").toInt(), 2);
        QVERIFY(pagesAtRest(m_window));
        // Exactly one, since the map in the section beneath has none of its own to add.
        QCOMPARE(backButtons().size(), 1);
        QQuickItem* back = backButtons().first();
        click(back);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->property("depth").toInt(), 1, kWait);
        QVERIFY(pagesAtRest(m_window));
        QVERIFY(backButtons().isEmpty());
        // Closing the pushed page must leave the section's own map in place.
        QVERIFY(screen());
    }
};

QTEST_MAIN(TestGeoMapUi)
#include "tst_geo_map_ui.moc"
