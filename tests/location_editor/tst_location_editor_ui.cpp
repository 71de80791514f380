// The location editor under a display, in the signed-in application against the stand-in with its
// tiles, opened as users open it: from the viewer's EXIF panel for a photo near Berlin, and from an
// album page's set-location action. The map opens on the photo at zoom 11 and follows the user's
// drag; manual mode shows the photo's country, its city picker searches once the typing pauses, and
// a saved city reaches the viewer and the server. A save in flight cannot be dismissed; a failed one
// keeps the choices. An album opens on the default point and saves it. With QUILLANE_SHOTS_DIR set
// it saves the dialog (light and dark), the manual mode filled in, both pickers and the saving state.
#include "gallery_app_harness.h"
#include "gallery_tiles.h"
#include "pages_at_rest.h"
#include "scripted_geo.h"
#include "window_shot.h"

#include "core/di/service_locator.h"
#include "core/map/map_tile_layer.h"
#include "core/map/map_tile_source.h"
#include "core/map/tiled_map_view.h"
#include "core/services/snackbar_service.h"
#include "domain/albums/album_entities.h"
#include "domain/media/media_repository.h"
#include "domain/media/media_usecases.h"
#include "presentation/location_editor/location_editor_place_search.h"
#include "presentation/location_editor/location_editor_rules.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "standin_albums.h"
#include "standin_media_store.h"

#include <QJsonDocument>
#include <QGuiApplication>
#include <QStyleHints>
#include <QtTest>

namespace {
// In milliseconds, for steps that depend on the server, on tiles or on pages opening. QTRY checks
// without it use Qt's own default of five seconds.
constexpr int kWait = 20000;

// Every notice, passed on to the window's notice host.
struct RecordingNotices : ISnackbarService {
    // Must be set before the first notice, as showSnackbar uses it without a check; initTestCase
    // sets it before this object is registered.
    std::shared_ptr<ISnackbarService> shown;
    // Grows until a test clears it. Tests clear it just before an action and then compare the
    // whole list, so a second or unexpected notice fails them too.
    QStringList texts;
    void showSnackbar(const QString& message) override {
        texts.append(message);
        shown->showSnackbar(message);
    }
};

// The photo's save, held until the test lets it go on to the server.
struct HeldMediaSave : SetMediaLocationUsecase {
    // Derives from the real use case, so once released the save makes its usual request through
    // the given repository.
    explicit HeldMediaSave(std::shared_ptr<IMediaRepository> repository)
        : SetMediaLocationUsecase(std::move(repository)) {}
    // The test opens it with gate->give(true). It is shared, so the waiting coroutine and the test
    // can both hold it.
    std::shared_ptr<PendingAnswer<bool>> gate = std::make_shared<PendingAnswer<bool>>();
    QCoro::Task<Result<MediaLocationEntity>> operator()(SetMediaLocationParams params) override {
        // A copy in the coroutine's own frame, so the gate lives on while the save is suspended.
        // The object itself must live as well, because the base call below uses it after the wait;
        // the test keeps its own pointer to it.
        auto held = gate;
        auto waiting = awaitAnswer<bool>(held);
        const Result<bool> released = co_await std::move(waiting);
        // The answer's value doesn't matter; its arrival is what lets the save go on.
        Q_UNUSED(released);
        // The qualified name calls the base version directly. A plain call would be virtual and
        // come back to this override, to wait at the gate again.
        auto task = SetMediaLocationUsecase::operator()(std::move(params));
        co_return co_await std::move(task);
    }
};

// Walks the visual tree depth first, each item before its children. Hidden items are included, so
// callers filter by visibility themselves.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, out);
}
} // namespace

// The tests share one application and run in the order they are declared, each building on the
// last: the first leaves the dialog open for the second, the second saves the city the third
// starts from, and the third closes the viewer before the album test. None of the later ones
// stands alone.
class TestLocationEditorUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // Declared after the server, so the application is destroyed first and doesn't outlive what it
    // talks to.
    GalleryAppHarness m_app;
    QQuickWindow* m_window = nullptr;
    std::shared_ptr<RecordingNotices> m_notices = std::make_shared<RecordingNotices>();
    // Not owned: it comes from the viewer page's property and is set back to null once that page
    // has closed.
    MediaViewerSession* m_session = nullptr;
    // The photo that the first test happens to open; the next two tests build their request paths
    // from it.
    qint64 m_photoId = 0;
    qint64 m_albumId = 0;

    // Climbs to the item that has no parent before collecting, so anything drawn beside the
    // content item is covered too. The list is built anew on each call because dialogs and pickers
    // come and go.
    QList<QQuickItem*> items() {
        QQuickItem* root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        QList<QQuickItem*> out;
        collect(root, out);
        return out;
    }
    // Returns the first match in tree order, or null. isVisible() also takes hidden parents into
    // account, so a null result means "not on show", which the tests use to tell that a picker or
    // the dialog has closed.
    QQuickItem* find(const QString& name) {
        for (QQuickItem* item : items())
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    QList<QQuickItem*> findAll(const QString& name) {
        QList<QQuickItem*> out;
        for (QQuickItem* item : items())
            if (item->objectName() == name && item->isVisible())
                out.append(item);
        return out;
    }
    // The search includes the given item itself. It is needed where the same object name occurs in
    // several places, such as the text inside the country and city fields.
    QQuickItem* findIn(QQuickItem* in, const QString& name) {
        QList<QQuickItem*> all;
        collect(in, all);
        for (QQuickItem* item : all)
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // A missing item gives an empty string, so a comparison with real text fails instead of
    // crashing.
    QString textOf(const QString& name) {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    QString fieldText(const QString& field) {
        QQuickItem* f = find(field);
        QQuickItem* text = f ? findIn(f, QStringLiteral("locationEditorFieldText")) : nullptr;
        return text ? text->property("text").toString() : QString();
    }
    QPoint centreOf(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // The centre is worked out after the page and the item have come to rest; a click at a point
    // taken in mid-animation could land beside the item. A failing QVERIFY returns from this
    // helper only, so the calling test still runs its next line.
    void click(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(pagesAtRest(m_window));
        QVERIFY(itemAtRest(item));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item));
    }
    // The lookup sits inside the retried condition, so each try searches the current tree and an
    // item created late is still found.
    void clickNamed(const QString& name) {
        QQuickItem* item = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((item = find(name)), kWait);
        click(item);
    }
    TiledMapView* map() {
        QQuickItem* widget = find(QStringLiteral("locationEditorMap"));
        return widget ? widget->property("map").value<TiledMapView*>() : nullptr;
    }
    // The state holder is a property of the section around the manual row, so it is reached
    // through that row's parent. Null while the dialog is closed, hence the "bloc() &&" in the
    // waits.
    LocationEditorBloc* bloc() {
        QQuickItem* panel = find(QStringLiteral("locationEditorManualRow"));
        QQuickItem* section = panel ? panel->parentItem() : nullptr;
        return section ? section->property("bloc").value<LocationEditorBloc*>() : nullptr;
    }
    // The map stands for the whole dialog. While it is still visible during closing the dialog
    // counts as open, so tests wait for this to turn false.
    bool dialogOpen() { return find(QStringLiteral("locationEditorMap")) != nullptr; }
    bool tilesLoaded() {
        return QTest::qWaitFor(
            [this] {
                QQuickItem* widget = find(QStringLiteral("locationEditorMap"));
                auto* tiles = widget ? widget->findChild<MapTileLayer*>(QStringLiteral("geoMapTileLayer")) : nullptr;
                // Both halves are needed: before the first tile is asked for nothing is loading
                // either, so zero loading tiles alone would pass on an empty map.
                return tiles && tiles->loadingTiles() == 0 && tiles->readyTiles() > 0;
            },
            kWait);
    }
    // A picker or the dialog that has risen into place.
    QQuickItem* risen(const QString& name) {
        return foundAtRest([&] { return find(name); });
    }
    // Twelve moves about 16 ms apart, so that the map sees a real drag and not one jump. The
    // offset is multiplied before it is divided, so rounding doesn't add up: for (-160, 90) step 6
    // is (-80, 45) and step 12 exactly (-160, 90).
    void drag(QPoint from, QPoint by) {
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(m_window, from + by * i / 12);
            QTest::qWait(16);
        }
        QTest::qWait(120); // a pause before letting go: no fling
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, from + by);
    }
    void chooseTheme(const char* id) {
        // A function written in QML takes its arguments as QVariant, so the id is wrapped even
        // though it is plain text.
        QVERIFY(QMetaObject::invokeMethod(m_window, "chooseTheme", Q_ARG(QVariant, QString::fromLatin1(id))));
    }
    // Counts over all requests the server has recorded, not just recent ones, so a check for one
    // or zero holds only for a text no earlier test searched for. The whole text must match: "Ham"
    // doesn't count towards "Ha".
    int placeSearchesWith(const QString& q) {
        int n = 0;
        for (const StandinRequest& r : m_server.requestsTo(QStringLiteral("/geo/places")))
            n += r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded) == q ? 1 : 0;
        return n;
    }
    // The gallery's laid-out tiles in reading order.
    QList<QQuickItem*> tilesOf(QQuickItem* root) {
        QList<QQuickItem*> all, tiles;
        collect(root, all);
        for (QQuickItem* i : all)
            if (isLoadedGalleryTile(i) && i->isVisible() && i->width() > 0)
                tiles.append(i);
        // Tree order need not be screen order, so tiles are sorted by row and then by column.
        // Positions are mapped to one common root because tiles may have different parents.
        std::sort(tiles.begin(), tiles.end(), [root](QQuickItem* a, QQuickItem* b) {
            const QPointF pa = a->mapToItem(root, QPointF()), pb = b->mapToItem(root, QPointF());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return tiles;
    }
    // From the viewer's EXIF panel, as a user opens it.
    void openFromTheViewer() {
        // Needs the viewer open with its EXIF panel showing. On return the dialog has stopped
        // moving and the countries are loaded, so the country field can be read straight away.
        QQuickItem* button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((button = find(QStringLiteral("exifLocationButton"))), kWait);
        click(button);
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(), kWait);
        QVERIFY(risen(QStringLiteral("locationEditorSave")));
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && !bloc()->state().countriesLoading, kWait);
    }
    void openCityPicker() {
        clickNamed(QStringLiteral("locationEditorCityField"));
        QVERIFY(risen(QStringLiteral("locationEditorCitySearch")));
    }
    // A row of the open picker by its name.
    QQuickItem* row(const QString& rowName, const QString& title) {
        // Matches by title, so it doesn't depend on a row's position in the list; null if no such
        // row turns up.
        return foundAtRest([&]() -> QQuickItem* {
            for (QQuickItem* r : findAll(rowName))
                if (r->property("title").toString() == title)
                    return r;
            return nullptr;
        });
    }
    // Keys are sent one straight after another, which keeps a whole word inside one typing pause.
    // Latin-1 text only: toLatin1() gives 0 for other characters.
    void typeKeys(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }
    void typeInto(const QString& field, const QString& text) {
        QQuickItem* box = find(field);
        QVERIFY(box);
        QQuickItem* input = findIn(box, QStringLiteral("locationEditorSearchInput"));
        QVERIFY(input);
        // Keys go to whatever item has the focus, so the box is clicked and its focus awaited
        // before typing starts.
        click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        typeKeys(text);
    }

private slots:
    // The tile address is set before the application starts, so that no map asks anywhere else for
    // its tiles. The photos go in after the start because they need the id of the account the
    // application signed in with.
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        MapTileSource::overrideTemplateForTesting(m_server.baseUrl().toString() +
                                                  QStringLiteral("/tiles/{z}/{x}/{y}.png"));
        QVERIFY(m_app.start(m_server, QStringLiteral("placer"), QStringLiteral("placer@quillane.test"),
                            QStringLiteral(LOCATION_EDITOR_TEST_DIR "/LocationEditorAppWindow.qml")));
        // Twelve photos of today near Berlin; none has an id the stand-in's EXIF names by country only.
        auto& store = m_server.state<StandinMediaStore>();
        const qint64 space = store.personalSpace(m_app.accountId);
        // Multiples of five are stepped over: the twelve ids are 3001 to 3004, 3006 to 3009 and
        // 3011 to 3014.
        qint64 id = 3001;
        const QDate today = QDate::currentDate();
        for (int i = 0; i < 12; ++i, ++id) {
            if (id % 5 == 0)
                ++id;
            StandinMediaRecord r;
            r.id = id;
            r.shotAtSecs = QDateTime(today, QTime(9, 0).addSecs(i * 60), Qt::UTC).toSecsSinceEpoch();
            r.pool = quint8(i % 8);
            // From 52.520 to about 52.531. Each photo has its own latitude, so a dialog opened on
            // the wrong photo shows the wrong coordinates.
            r.latitude = 52.52f + 0.001f * float(i);
            r.longitude = 13.405f;
            store.addMedia(space, r);
        }
        StandinAlbum& album = m_server.state<StandinAlbumsStore>().addPersonal(m_app.accountId, QStringLiteral("Summer"));
        m_albumId = album.id;
        // Three older photos for the album, with no coordinates set. Their ids are left to the
        // store and taken from what addMedia returns.
        for (int i = 0; i < 3; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = 1690000000 + i * 3600;
            store.addToAlbum(album.id, store.addMedia(space, r));
        }
        m_window = m_app.window();
        // Clicks and screenshots need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The real service is fetched first and tied to the window's notice host; only then does
        // the recorder take its place in the locator. The notices are thus both recorded and
        // shown.
        auto real = sl().get<SnackbarServiceImpl>();
        real->attachPresenter(m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        m_notices->shown = real;
        sl().registerSingleton<ISnackbarService>(m_notices);
    }
    void cleanupTestCase() { sl().reset(); }

    // Opens the second gallery photo, then its editor, and leaves the editor open for the next
    // test.
    void aPhotoOpensOnItsPlaceAndTheMapMovesThePin() {
        QQuickItem* gallery = find(QStringLiteral("galleryView"));
        QVERIFY(gallery);
        QList<QQuickItem*> tiles;
        QTRY_VERIFY_WITH_TIMEOUT((tiles = tilesOf(gallery)).size() >= 6, kWait);
        // The first tiles may still move or be replaced as the layout settles, so after a pause
        // they are collected again; the old pointers are not used for the click.
        QTest::qWait(300);
        tiles = tilesOf(gallery);
        click(tiles.at(1));
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = find(QStringLiteral("mediaViewerPage"))), kWait);
        m_session = page->property("session").value<MediaViewerSession*>();
        QVERIFY(m_session);
        // The id arrives as a double, which holds whole numbers exactly up to 2^53, so the cast
        // loses nothing.
        m_photoId = qint64(m_session->current().value("id").toDouble());
        QVERIFY(pagesAtRest(m_window));
        // The viewer opens fullscreen; a double click in the middle leaves that mode, and the EXIF
        // panel's values and button can be used.
        QTest::mouseDClick(m_window, Qt::LeftButton, {}, QPoint(m_window->width() / 2, m_window->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->isFullscreen(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->exif().value("loading").toBool(), kWait);
        QTRY_COMPARE(textOf(QStringLiteral("exifValue_location")), QStringLiteral("Berlin · Germany"));

        openFromTheViewer();
        StandinMediaRecord* record = m_server.state<StandinMediaStore>().find(m_photoId);
        QVERIFY(record);
        // The stored floats are widened, not written out as decimals: 52.52f as a double is about
        // 52.5200005. The expected text and the exact comparisons at the end therefore start from
        // the same numbers the photo has.
        const QString start = LocationEditorRules::coordinatesText(double(record->latitude), double(record->longitude));
        QCOMPARE(textOf(QStringLiteral("locationEditorFooterCoordinates")), start);
        QCOMPARE(textOf(QStringLiteral("locationEditorMapCoordinates")), start);
        QCOMPARE(map()->zoom(), 11.0);
        QVERIFY(std::fabs(map()->latitude() - double(record->latitude)) < 1e-9);
        // The file's name, in capitals.
        const QString name = textOf(QStringLiteral("locationEditorDisplayName"));
        QVERIFY(!name.isEmpty());
        QCOMPARE(name, name.toUpper());
        QVERIFY(tilesLoaded());
        QVERIFY(find(QStringLiteral("geoMapAttribution")));
        shoot(m_window, QStringLiteral("location_editor_light.png"), 600);
        chooseTheme("dark");
        shoot(m_window, QStringLiteral("location_editor_dark.png"), 800);
        chooseTheme("light");

        // A single click changes nothing; a drag moves the pin and both coordinate texts.
        QQuickItem* mapItem = find(QStringLiteral("locationEditorMap"));
        const QPoint mid = centreOf(mapItem);
        const int shown = m_session->currentIndex();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, mid + QPoint(60, 40));
        // Waits out the double-click interval, so an action put off until the click proves single
        // would have happened by now, and the press that starts the drag isn't taken for a second
        // click.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QCOMPARE(textOf(QStringLiteral("locationEditorFooterCoordinates")), start);
        drag(mid, QPoint(-160, 90));
        // The centre must have stopped moving before the texts and the map are compared, or they
        // could be read at different moments.
        QTRY_VERIFY(!map()->isFlinging());
        // The drag moved the map only: the viewer below did not swipe on to another photo.
        QCOMPARE(m_session->currentIndex(), shown);
        const QString moved = textOf(QStringLiteral("locationEditorFooterCoordinates"));
        QVERIFY(moved != start);
        QCOMPARE(moved, LocationEditorRules::coordinatesText(map()->latitude(), map()->longitude()));
        QCOMPARE(textOf(QStringLiteral("locationEditorMapCoordinates")), moved);
        // Footer, map label and state holder must all give the same point; each could lag behind
        // on its own.
        QCOMPARE(bloc()->coordinatesText(), moved);
        QVERIFY(map()->longitude() > double(record->longitude)); // dragged left: the centre went east
        QVERIFY(map()->latitude() > double(record->latitude));   // dragged down: the centre went north
        // Recentre: back to the photo's point and zoom.
        map()->zoomAround(mid.x() - mapItem->mapToScene(QPointF()).x(), 100, 13);
        // By now the drag has moved the centre and the zoom has been set to 13 around a point off
        // the middle, so the button has to undo both.
        clickNamed(QStringLiteral("locationEditorRecentre"));
        QTRY_COMPARE(textOf(QStringLiteral("locationEditorFooterCoordinates")), start);
        QCOMPARE(map()->zoom(), 11.0);
        // Compared without tolerance: recentring must bring back the starting numbers themselves,
        // not values worked back from the map's position.
        QCOMPARE(bloc()->state().pinLat, double(record->latitude));
        QCOMPARE(bloc()->state().pinLon, double(record->longitude));
    }

    // Carries on in the dialog left open by the test before, where the pin is back on the photo's
    // own place.
    void manualModeSavesACityThatReachesTheViewer() {
        QVERIFY(dialogOpen());
        // The photo's country is chosen already, while manual mode is still off.
        QCOMPARE(fieldText(QStringLiteral("locationEditorCountryField")), QStringLiteral("Germany"));
        QVERIFY(!find(QStringLiteral("locationEditorCountryField"))->isEnabled());
        QVERIFY(!find(QStringLiteral("locationEditorCityField"))->isEnabled());
        QCOMPARE(fieldText(QStringLiteral("locationEditorCityField")), QStringLiteral("Select city"));
        // With manual mode off the pin is what would be saved, so the button is active although no
        // city has been chosen.
        QVERIFY(find(QStringLiteral("locationEditorSave"))->property("active").toBool());
        const int searchesBefore = int(m_server.requestsTo(QStringLiteral("/geo/places")).size());
        clickNamed(QStringLiteral("locationEditorManualToggle"));
        QTRY_VERIFY(bloc()->state().manualMode);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc()->state().placesLoading && !bloc()->state().places.isEmpty(), kWait);
        // Switching manual mode on loads the chosen country's places with exactly one request.
        QCOMPARE(int(m_server.requestsTo(QStringLiteral("/geo/places")).size()), searchesBefore + 1);
        QVERIFY(find(QStringLiteral("locationEditorCountryField"))->isEnabled());
        QVERIFY(find(QStringLiteral("locationEditorCityField"))->isEnabled());
        // Manual mode without a city: nothing to save yet.
        QVERIFY(!find(QStringLiteral("locationEditorSave"))->property("active").toBool());

        // The city search waits for the typing to pause: keys typed at once make one search, for
        // all of them (its timer is tested on a virtual clock in the stand-in suite).
        openCityPicker();
        QTRY_VERIFY(row(QStringLiteral("locationEditorCityRow"), QStringLiteral("Berlin")));
        // The count shown is the server's total for the country, which need not equal the number
        // of rows loaded so far.
        const qint64 total = bloc()->state().placesTotal;
        QCOMPARE(textOf(QStringLiteral("locationEditorCityCount")), QStringLiteral("GERMANY · %1 CITIES").arg(total));
        shoot(m_window, QStringLiteral("location_editor_city_picker.png"));
        typeInto(QStringLiteral("locationEditorCitySearch"), QStringLiteral("Ham"));
        QTRY_COMPARE_WITH_TIMEOUT(placeSearchesWith(QStringLiteral("Ham")), 1, kWait);
        QCOMPARE(placeSearchesWith(QStringLiteral("H")) + placeSearchesWith(QStringLiteral("Ha")), 0);
        QQuickItem* hamburg = nullptr;
        // Hamburg may already be in the unfiltered list, so finding it proves nothing by itself.
        // Waiting for a single row makes sure the search's answer has replaced the old list, and
        // the row no longer shifts when it is clicked.
        QTRY_VERIFY_WITH_TIMEOUT((hamburg = row(QStringLiteral("locationEditorCityRow"), QStringLiteral("Hamburg"))) &&
                                     findAll(QStringLiteral("locationEditorCityRow")).size() == 1,
                                 kWait);
        shoot(m_window, QStringLiteral("location_editor_city_search.png"));
        click(hamburg);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("locationEditorCitySearch")), kWait);
        QCOMPARE(fieldText(QStringLiteral("locationEditorCityField")), QStringLiteral("Hamburg"));
        QVERIFY(find(QStringLiteral("locationEditorSave"))->property("active").toBool());
        shoot(m_window, QStringLiteral("location_editor_manual.png"));

        // Closing the picker before the pause ends searches nothing (no event is handled between the
        // keys and Escape, so the pause cannot end first).
        openCityPicker();
        typeInto(QStringLiteral("locationEditorCitySearch"), QStringLiteral("Mun"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("locationEditorCitySearch")), kWait);
        // Escape closed the picker alone; the dialog under it must not take the same key as its
        // own.
        QVERIFY(dialogOpen());
        // Twice the pause, so a timer that had survived the closing would have fired and its
        // request been counted.
        QTest::qWait(2 * LocationEditorPlaceSearch::kDebounceMs);
        QCOMPARE(placeSearchesWith(QStringLiteral("Mun")), 0);
        QCOMPARE(fieldText(QStringLiteral("locationEditorCityField")), QStringLiteral("Hamburg"));

        // The save, held on its way: the loader shows and nothing dismisses the dialog.
        auto held = std::make_shared<HeldMediaSave>(sl().get<IMediaRepository>());
        // Kept so that it can be put back. The swap comes after the dialog was opened, so the test
        // relies on the save looking up its use case when it runs and not when the dialog is
        // built.
        const auto realSave = sl().get<SetMediaLocationUsecase>();
        sl().registerSingleton<SetMediaLocationUsecase>(held);
        m_notices->texts.clear();
        clickNamed(QStringLiteral("locationEditorSave"));
        QTRY_VERIFY(find(QStringLiteral("locationEditorSaveLoader")));
        QVERIFY(!find(QStringLiteral("locationEditorSaveLabel")));
        shoot(m_window, QStringLiteral("location_editor_saving.png"));
        // Four ways out are tried while the save is held: Escape, the close button, Cancel and a
        // click near the window's lower left corner.
        QTest::keyClick(m_window, Qt::Key_Escape);
        clickNamed(QStringLiteral("locationEditorClose"));
        clickNamed(QStringLiteral("locationEditorCancel"));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(30, m_window->height() - 30));
        // Closing may take a moment to show. Without this wait the next check could pass while the
        // dialog was already on its way out.
        QTest::qWait(300);
        QVERIFY(dialogOpen());
        QVERIFY(bloc()->isSaving());
        held->gate->give(true);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogOpen(), kWait);
        QCOMPARE(m_notices->texts, QStringList{QStringLiteral("Location updated")});
        // Puts the plain save back, so the later tests send theirs without going through the gate.
        sl().registerSingleton<SetMediaLocationUsecase>(realSave);
        const QList<StandinRequest> puts = m_server.requestsTo(QStringLiteral("/media/%1/location").arg(m_photoId));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().object(), (QJsonObject{{QStringLiteral("geo_place_id"), 29}}));
        // The viewer shows the new place at once, and the server names it for the photo.
        QTRY_COMPARE(textOf(QStringLiteral("exifValue_location")), QStringLiteral("Hamburg · Germany"));
        StandinMediaRecord* record = m_server.state<StandinMediaStore>().find(m_photoId);
        // Saving a place also moves the photo to the city's own point. The record's coordinates
        // started as floats, which cannot hold 53.5511 exactly, hence the small tolerance.
        QVERIFY(std::fabs(record->latitude - 53.5511) < 1e-4 && std::fabs(record->longitude - 9.9937) < 1e-4);
        shoot(m_window, QStringLiteral("location_editor_saved_viewer.png"));
    }

    // Starts from the viewer that the last test left open on the photo now in Hamburg. It changes
    // both country and city, lets the save fail once and then cancels.
    void aFailedSaveKeepsTheChoices() {
        openFromTheViewer();
        // A new opening starts on the photo's new place, with manual mode off.
        QCOMPARE(textOf(QStringLiteral("locationEditorFooterCoordinates")),
                 LocationEditorRules::coordinatesText(53.5511, 9.9937));
        QVERIFY(!bloc()->state().manualMode);
        QCOMPARE(fieldText(QStringLiteral("locationEditorCountryField")), QStringLiteral("Germany"));
        // Clicks the row itself this time, not the switch inside it; either must turn manual mode
        // on.
        clickNamed(QStringLiteral("locationEditorManualRow"));
        QTRY_VERIFY(bloc()->state().manualMode);
        clickNamed(QStringLiteral("locationEditorCountryField"));
        QVERIFY(risen(QStringLiteral("locationEditorCountryList")));
        QQuickItem* germany = row(QStringLiteral("locationEditorCountryRow"), QStringLiteral("Germany"));
        QVERIFY(germany);
        // The country preselected from the photo's place carries the check mark in the list.
        QVERIFY(findIn(germany, QStringLiteral("locationEditorPickerRowCheck")));
        shoot(m_window, QStringLiteral("location_editor_country_picker.png"));
        // The list must end up with one visible row per country, so none is missing from the
        // picker.
        QTRY_COMPARE(findAll(QStringLiteral("locationEditorCountryRow")).size(), int(bloc()->state().countries.size()));
        click(row(QStringLiteral("locationEditorCountryRow"), QStringLiteral("Portugal")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("locationEditorCountryList")), kWait);
        QCOMPARE(fieldText(QStringLiteral("locationEditorCountryField")), QStringLiteral("Portugal"));
        QTRY_VERIFY_WITH_TIMEOUT(!bloc()->state().placesLoading && !bloc()->state().places.isEmpty(), kWait);
        openCityPicker();
        QTRY_COMPARE(textOf(QStringLiteral("locationEditorCityCount")).left(11), QStringLiteral("PORTUGAL · "));
        click(row(QStringLiteral("locationEditorCityRow"), QStringLiteral("Porto")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("locationEditorCitySearch")), kWait);

        // One failing answer for this photo's path, set just before the click so that nothing else
        // uses it up.
        m_server.setFault(QStringLiteral("/media/%1/location").arg(m_photoId), StandinFault{.status = 500, .times = 1});
        m_notices->texts.clear();
        clickNamed(QStringLiteral("locationEditorSave"));
        QTRY_COMPARE_WITH_TIMEOUT(m_notices->texts, QStringList{QStringLiteral("Couldn't save location")}, kWait);
        QVERIFY(dialogOpen());
        QVERIFY(bloc()->state().manualMode);
        QCOMPARE(fieldText(QStringLiteral("locationEditorCountryField")), QStringLiteral("Portugal"));
        QCOMPARE(fieldText(QStringLiteral("locationEditorCityField")), QStringLiteral("Porto"));
        // After the failure the button must become active again, so the user can try once more
        // without choosing anything again.
        QTRY_VERIFY(find(QStringLiteral("locationEditorSave"))->property("active").toBool());
        shoot(m_window, QStringLiteral("location_editor_save_failed.png"));
        // Cancel leaves without a save: the viewer keeps Hamburg.
        clickNamed(QStringLiteral("locationEditorCancel"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialogOpen(), kWait);
        QCOMPARE(textOf(QStringLiteral("exifValue_location")), QStringLiteral("Hamburg · Germany"));
        // One is the Hamburg save of the test before, the other the failed one, which the server
        // records as well. Cancel must not have added a third.
        QCOMPARE(m_server.requestsTo(QStringLiteral("/media/%1/location").arg(m_photoId)).size(), 2);
        QVERIFY(!m_notices->texts.contains(QStringLiteral("Coming soon")));
        QMetaObject::invokeMethod(find(QStringLiteral("mediaViewerPage")), "close");
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("mediaViewerPage")), kWait);
        // The session came from the page that has just gone, so the pointer must not be used after
        // this.
        m_session = nullptr;
    }

    // An album brings no coordinates of its own, so the editor falls back to latitude 20,
    // longitude 0 at zoom 2 and preselects no country.
    void anAlbumOpensOnTheDefaultPointAndSavesIt() {
        QVERIFY(pagesAtRest(m_window));
        // Filled in by hand with just the id and the name; the id leads the page and the save to
        // the server's album, the name is what the dialog shows in capitals.
        AlbumEntity album;
        album.id = m_albumId;
        album.name = QStringLiteral("Summer");
        QVERIFY(QMetaObject::invokeMethod(m_window, "openAlbum", Q_ARG(QVariant, QVariant::fromValue(album))));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("albumDetailPage")), kWait);
        m_notices->texts.clear();
        clickNamed(QStringLiteral("albumAction_setLocation"));
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(), kWait);
        QVERIFY(risen(QStringLiteral("locationEditorSave")));
        QCOMPARE(textOf(QStringLiteral("locationEditorDisplayName")), QStringLiteral("SUMMER"));
        QCOMPARE(textOf(QStringLiteral("locationEditorFooterCoordinates")), QStringLiteral("20.0000, 0.0000"));
        QCOMPARE(map()->zoom(), 2.0);
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && !bloc()->state().countriesLoading, kWait);
        QVERIFY(!bloc()->state().selectedCountry);
        // With no country there is nothing to search in, so the field says so. For a photo with a
        // known country it read "Select city" instead.
        QCOMPARE(fieldText(QStringLiteral("locationEditorCityField")), QStringLiteral("Choose a country first"));
        QVERIFY(tilesLoaded());
        shoot(m_window, QStringLiteral("location_editor_album.png"));
        // The map hasn't been touched: the default point can be saved as it stands.
        clickNamed(QStringLiteral("locationEditorSave"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialogOpen(), kWait);
        QCOMPARE(m_notices->texts, QStringList{QStringLiteral("Location updated")});
        const QList<StandinRequest> puts = m_server.requestsTo(QStringLiteral("/albums/%1/location").arg(m_albumId));
        QCOMPARE(puts.size(), 1);
        // Compared byte for byte, so this also fixes the order of the keys and the spelling 20.0
        // and 0.0, which a parsed comparison would let pass.
        QCOMPARE(puts.first().body, QByteArray(R"({"lat":20.0,"lon":0.0})"));
        // Saving closes the dialog alone and returns the user to the album's page.
        QVERIFY(find(QStringLiteral("albumDetailPage")));
    }
};

// Unlike the suite without a window, this one needs an application object with GUI support, and so
// a display or a platform plugin that stands in for one.
QTEST_MAIN(TestLocationEditorUi)
#include "tst_location_editor_ui.moc"
