// The viewer's bars, fullscreen controls, slideshow and EXIF details under a display against the
// stand-in, driven by mouse from a gallery tile.
#include "gallery_app_harness.h"
#include "pages_at_rest.h"
#include "viewer_ui_support.h"

#include "core/di/service_locator.h"
#include "core/platform/linux/xdg_photo_library.h"
#include "core/services/snackbar_service.h"
#include "presentation/media_viewer/media_viewer_opener.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_families.h"
#include "standin_media_pool.h"
#include "standin_media_ops.h"
#include "standin_media_store.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

namespace {
// Counts exact path matches in everything the server has recorded so far, so a caller that wants
// the count for one action clears the recorded requests first.
int requestsTo(StandinServer& server, const QString& path) {
    int n = 0;
    for (const StandinRequest& r : server.requests())
        n += r.path == path ? 1 : 0;
    return n;
}

// Twelve photos of today in a space, each near Paris and with the stand-in's camera details.
QList<qint64> seedToday(StandinServer& server, qint64 space) {
    auto& store = server.state<StandinMediaStore>();
    QList<qint64> ids;
    // The date is the local one while the times are UTC: one photo a minute from 09:00 (i = 0) to
    // 09:11 (i = 11), so no two share a shot time.
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 12; ++i) {
        StandinMediaRecord r;
        r.shotAtSecs = QDateTime(today, QTime(9, 0).addSecs(i * 60), Qt::UTC).toSecsSinceEpoch();
        // The remainder keeps the picture index below kPhotos even if the pool holds fewer than
        // twelve pictures; the pictures then repeat.
        r.pool = quint8(i % StandinMediaPool::kPhotos);
        // Each photo lies 0.001° further north than the one before, so the last is at about
        // 48.8676.
        r.latitude = 48.8566f + 0.001f * i;
        r.longitude = 2.3522f;
        ids.append(store.addMedia(space, r));
    }
    // The ids are in seeding order, which is also ascending shot time.
    return ids;
}

// An item of an open sheet: sheets lie in the window's overlay, among the content item's children.
QQuickItem* inSheet(QQuickWindow* window, const QString& name) {
    return find(window, name);
}

// The ids of the round buttons in a bar, in order (the more button as "more").
QStringList buttonsOf(QQuickItem* bar) {
    QList<QQuickItem*> items;
    // Looks only at direct children of the bar and skips invisible ones, so an action that does
    // not fit or is not allowed must be hidden or absent to drop out of the list.
    for (QQuickItem* c : bar->childItems())
        if (c->isVisible() && c->objectName().startsWith(QLatin1String("viewerAction")))
            items.append(c);
    // Child order is stacking order, not position, so the buttons are sorted by x to compare them
    // as seen from left to right.
    std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
    QStringList out;
    // The more button has no underscore in its name, so cutting the 13 characters of
    // "viewerAction_" would leave "ore"; it is named by hand. "viewerAction_favorite" becomes
    // "favorite".
    for (QQuickItem* c : items)
        out.append(c->objectName() == u"viewerActionMore"
                       ? QStringLiteral("more")
                       : c->objectName().mid(int(strlen("viewerAction_"))));
    return out;
}

// The text of the tooltip shown in the window, empty when none is (tooltips lie in the overlay).
QString shownToolTip(QQuickWindow* window) {
    // A std::function rather than a plain lambda, because the walk calls itself by name.
    std::function<QString(QQuickItem*)> walk = [&](QQuickItem* item) -> QString {
        // A tooltip is a popup, which is not an item itself. The item that draws it is recognised
        // by its QObject parent, not by its visual parent.
        QObject* owner = item->parent();
        if (owner && owner->inherits("QQuickToolTip") && item->isVisible() && item->opacity() > 0)
            return owner->property("text").toString();
        // Depth first: the first non-empty text found ends the search.
        for (QQuickItem* child : item->childItems())
            if (const QString text = walk(child); !text.isEmpty())
                return text;
        return {};
    };
    // Climbs to the topmost item so that the overlay is inside the walked tree; when the content
    // item has no parent, the loop ends at once.
    QQuickItem* root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return walk(root);
}

// Keeps every notice and shows it on screen as the application does.
class RecordingNotices : public ISnackbarService {
public:
    // Shares ownership of the wrapped service, which therefore lives on after this object takes
    // its place in the locator. A null service is accepted: notices are then only recorded.
    explicit RecordingNotices(std::shared_ptr<ISnackbarService> real)
        : m_real(std::move(real)) {}
    void showSnackbar(const QString& message) override {
        shown.append(message);
        if (m_real)
            m_real->showSnackbar(message);
    }
    // Texts in order of arrival. Tests clear the list before a step so that what they find in it
    // belongs to that step.
    QStringList shown;

private:
    std::shared_ptr<ISnackbarService> m_real;
};

} // namespace

// Each test builds its own server and application, signs in through startAs, seeds photos, takes
// the window and then opens the viewer. The helpers use QVERIFY, which on failure returns from the
// helper alone, so tests check currentTestFailed() after startAs and openFromTile before they
// touch m_window or m_session any further.
class TstMediaViewerActionsUi : public QObject {
    Q_OBJECT

    QQuickWindow* m_window = nullptr;
    // Taken from the open page's "session" property and not owned here. It is set back to null
    // once a test has closed the viewer.
    MediaViewerSession* m_session = nullptr;

    // Clicks a tile of the gallery and waits for the fullscreen viewer on it.
    void openFromTile(int photoNumber) {
        QQuickItem* gallery = find(m_window, QStringLiteral("galleryView"));
        QVERIFY(gallery);
        QList<QQuickItem*> tiles;
        // The assignment sits inside the macro because the macro evaluates its expression again on
        // each poll, so the tiles are looked up afresh until at least six exist. photoNumber must
        // be a valid index into that list.
        QTRY_VERIFY_WITH_TIMEOUT((tiles = tilesOf(gallery)).size() >= 6, kWait);
        QTest::qWait(300);
        // Fetched again after the pause, since the layout may have changed while the gallery was
        // still filling and the click needs current positions.
        tiles = tilesOf(gallery);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(tiles.at(photoNumber)));
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = find(m_window, QStringLiteral("mediaViewerPage"))), kWait);
        // The session is reachable only once the page exists, hence the wait before this line.
        m_session = page->property("session").value<MediaViewerSession*>();
        QVERIFY(m_session);
    }
    void showControls() {
        // Calls the session's content directly instead of sending a mouse event, so the pointer
        // stays where it is.
        m_session->content()->pointerReleased();
        QQuickItem* controls = nullptr;
        // Waits for the fade to be practically over. The threshold is just below 1, so it does not
        // depend on an exact floating-point end value.
        QTRY_VERIFY((controls = find(m_window, QStringLiteral("viewerFullscreenControls"))) &&
                    controls->opacity() > 0.99);
    }
    // Sends a real click to a point in the window, so whatever lies on top there receives it; the
    // item must be visible, settled and uncovered.
    void click(QQuickItem* item) { QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item)); }
    void clickAction(const char* bar, const char* action) {
        QQuickItem* b = find(m_window, QString::fromLatin1(bar));
        QVERIFY2(b, bar);
        // Only buttons named with the underscore can be reached this way. The more button is named
        // "viewerActionMore" and has to be found and clicked directly.
        QQuickItem* button = findIn(b, QStringLiteral("viewerAction_") + QLatin1String(action));
        QVERIFY2(button, action);
        click(button);
    }
    void closeViewer() {
        QMetaObject::invokeMethod(find(m_window, QStringLiteral("mediaViewerPage")), "close");
        // Closing is not immediate: the session pointer is dropped only after the page has left
        // the window.
        QTRY_VERIFY_WITH_TIMEOUT(!find(m_window, QStringLiteral("mediaViewerPage")), kWait);
        m_session = nullptr;
    }
    void chooseTheme(const char* id) {
        // The function is called by name, and its argument is wrapped in a QVariant because
        // untyped QML function parameters have that type; a plain QString would not match.
        QVERIFY(QMetaObject::invokeMethod(m_window, "chooseTheme", Q_ARG(QVariant, QString::fromLatin1(id))));
    }

    // The stand-in and the application signed in as a new account, in the viewer's test window.
    void startAs(StandinServer& server, GalleryAppHarness& app, const QString& user) {
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        QVERIFY(app.start(server, user, user + QStringLiteral("@quillane.test"),
                          QStringLiteral(VIEWER_TEST_DIR "/ViewerAppWindow.qml")));
    }

private slots:
    // Qt Test runs this before each test function. It empties the service locator, so a service
    // registered by one test, such as RecordingNotices, is not found by the next.
    void init() { sl().reset(); }

    void fromATileThroughTheBars() {
        // Declared before the application, so it is destroyed after it: the server outlives its
        // client.
        StandinServer server;
        GalleryAppHarness app;
        // Originals go to the real Pictures folder (the test's own HOME).
        app.platform.savingPhotoLibrary = std::make_shared<XdgPhotoLibrary>();
        startAs(server, app, QStringLiteral("bars"));
        // A failed check inside startAs has only left that helper; without this test the function
        // would carry on with an application that did not start.
        if (QTest::currentTestFailed())
            return;
        auto& store = server.state<StandinMediaStore>();
        const QList<qint64> ids = seedToday(server, store.personalSpace(app.accountId));
        Q_UNUSED(ids);
        // The real service is fetched after startAs has set up the locator and before the next
        // line replaces it, otherwise there would be nothing to wrap. Both happen before the
        // viewer opens.
        auto notices = std::make_shared<RecordingNotices>(sl().get<ISnackbarService>());
        sl().registerSingleton<ISnackbarService>(notices);
        m_window = app.window();
        QTRY_VERIFY(m_window->isExposed());
        openFromTile(1);
        if (QTest::currentTestFailed())
            return;

        // Fullscreen: the controls show, hide after 3 s, and a click shows them again.
        QQuickItem* controls = nullptr;
        QTRY_VERIFY((controls = find(m_window, QStringLiteral("viewerFullscreenControls"))));
        QVERIFY(m_session->content()->navVisible());
        QQuickItem* fsBar = find(m_window, QStringLiteral("viewerFullscreenActions"));
        QCOMPARE(buttonsOf(fsBar), (QStringList{"slideshow", "favorite", "edit", "info", "more"}));
        // Either condition ends the wait. A photo whose id is divisible by 3 keeps "—" as its
        // final camera value, so waiting for a camera name alone would time out on it.
        QTRY_VERIFY_WITH_TIMEOUT(m_session->exif().value("camera").toString() != u"—" ||
                                     !m_session->exif().value("loading").toBool(),
                                 kWait);
        shoot(m_window, QStringLiteral("viewer_fullscreen_controls_light.png"));
        // The limit is twice the three seconds after which the controls hide, which leaves room
        // for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->content()->navVisible(), 6000);
        QTRY_COMPARE(controls->opacity(), 0.0);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          QPoint(m_window->width() / 2, m_window->height() / 2));
        QTRY_VERIFY(m_session->content()->navVisible());

        // The favourite: one request, and the heart turns gold.
        server.clearRequests();
        // The controls hide by themselves, so they are brought back before each click on the
        // fullscreen bar.
        showControls();
        clickAction("viewerFullscreenActions", "favorite");
        // Waits for the confirmed flag, not just for a changed icon. The request has then been
        // answered, and the count below can be checked without polling.
        QTRY_VERIFY_WITH_TIMEOUT(m_session->bloc()->state().confirmedFlags->size() == 1, kWait);
        QCOMPARE(requestsTo(server, QStringLiteral("/gallery/file/favorite")), 1);
        QQuickItem* heart = findIn(fsBar, QStringLiteral("viewerAction_favorite"));
        // Polled because the icon follows the state through bindings; the colour is compared with
        // the button's own activeColor, so the check holds in either theme.
        QTRY_COMPARE(heart->property("iconAsset").toString(),
                     QStringLiteral("assets/vectors/icons/heart_fill.svg"));
        QVERIFY(heart->property("isActive").toBool());
        QCOMPARE(findIn(heart, QStringLiteral("flagIcon"))->property("color").value<QColor>(),
                 heart->property("activeColor").value<QColor>());
        chooseTheme("dark");
        showControls();
        shoot(m_window, QStringLiteral("viewer_fullscreen_controls_dark.png"));
        chooseTheme("light");

        // The slideshow through three photos, then off.
        const int start = m_session->currentIndex();
        showControls();
        clickAction("viewerFullscreenActions", "slideshow");
        QVERIFY(m_session->bloc()->state().isSlideshowEnabled);
        // Three steps of 5 s plus 4 s to spare make a limit of 19 s. From index 1, for example, it
        // waits for index 4; the twelve seeded photos leave room for that.
        QTRY_COMPARE_WITH_TIMEOUT(m_session->currentIndex(), start + 3, 3 * 5000 + 4000);
        showControls();
        clickAction("viewerFullscreenActions", "slideshow");
        QVERIFY(!m_session->bloc()->state().isSlideshowEnabled);
        // Longer than one 5 s step, so a timer still running would have moved the index by the
        // time it is compared.
        QTest::qWait(5500);
        QCOMPARE(m_session->currentIndex(), start + 3);

        // Info: the EXIF sheet with the stand-in's camera and place.
        showControls();
        // Created before the click, because a spy records only signals emitted after its
        // construction.
        QSignalSpy infoAsked(m_session, &MediaViewerSession::exifSheetRequested);
        clickAction("viewerFullscreenActions", "info");
        QTRY_COMPARE(infoAsked.count(), 1);
        QQuickItem* sheet = nullptr;
        QTRY_VERIFY((sheet = inSheet(m_window, QStringLiteral("viewerExifSheetScroll"))));
        // The id travels through a variant map as a double, which holds whole numbers exactly up
        // to 2^53, and is turned back into an integer for the remainders below.
        const qint64 id = qint64(m_session->current().value("id").toDouble());
        QQuickItem* camera = findIn(sheet, QStringLiteral("exifValue_camera"));
        QVERIFY(camera);
        // The expected values follow from the id. Id 7 gives "Orca M5" (7 % 3 = 1) and "Paris ·
        // France" (7 % 5 = 2); id 15 gives "—" and plain "France".
        const QString expectedCamera = id % 3 == 0   ? QStringLiteral("—")
                                       : id % 3 == 1 ? QStringLiteral("Orca M5")
                                                     : QStringLiteral("Fennel Pro 12");
        QTRY_COMPARE(camera->property("text").toString(), expectedCamera);
        QQuickItem* place = findIn(sheet, QStringLiteral("exifValue_location"));
        QVERIFY(place);
        QCOMPARE(place->property("text").toString(),
                 id % 5 == 0 ? QStringLiteral("France") : QStringLiteral("Paris · France"));
        QVERIFY(findIn(sheet, QStringLiteral("exifLocationButton")));
        shoot(m_window, QStringLiteral("viewer_exif_sheet.png"));
        // A short window: the sheet takes at most 85 % of it and its panel scrolls.
        m_window->resize(1440, 260);
        // Content taller than the visible area is what makes the panel scroll. The cap is 85 % of
        // 260, which is 221 pixels.
        QTRY_VERIFY(sheet->height() < sheet->property("contentHeight").toReal());
        QVERIFY(sheet->height() <= 260 * 0.85);
        shoot(m_window, QStringLiteral("viewer_exif_sheet_short.png"));
        // Back to the wide window, since the windowed bar below shows its eight actions only when
        // there is room.
        m_window->resize(1440, 900);
        // Escape closes the sheet alone; the viewer behind it stays open and the test goes on
        // using its session.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!inSheet(m_window, QStringLiteral("viewerExifSheetScroll")));

        // Windowed: the eight personal-space actions, the brackets and the EXIF panel.
        QTest::mouseDClick(m_window, Qt::LeftButton, {},
                           QPoint(m_window->width() / 2, m_window->height() / 2));
        // A double click on the picture leaves fullscreen, and the windowed bar is looked up only
        // after that change.
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->isFullscreen(), kWait);
        QQuickItem* top = nullptr;
        QTRY_VERIFY((top = find(m_window, QStringLiteral("viewerTopActions"))));
        // There is no "info" here because the details stand in a panel beside the picture, and no
        // "more" because all the actions fit.
        QCOMPARE(buttonsOf(top), (QStringList{"slideshow", "favorite", "edit", "move", "copy", "history",
                                              "download", "share"}));
        QVERIFY(find(m_window, QStringLiteral("viewerBrackets")));
        QVERIFY(find(m_window, QStringLiteral("exifTitle")));
        shoot(m_window, QStringLiteral("viewer_windowed_bar_light.png"));
        chooseTheme("dark");
        shoot(m_window, QStringLiteral("viewer_windowed_bar_dark.png"));
        chooseTheme("light");

        // Download original: the notice, and the file in Pictures.
        const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        // A Pictures folder that does not exist yet counts as empty, so the later comparison with
        // before + 1 also holds when the download creates it.
        const int before = pictures.exists() ? int(pictures.entryList(QDir::Files).size()) : 0;
        notices->shown.clear();
        clickAction("viewerTopActions", "download");
        // On a timeout the message lists the notices that did arrive, joined by "|".
        QTRY_VERIFY2_WITH_TIMEOUT(notices->shown.contains(QStringLiteral("Original saved")),
                                  qPrintable(notices->shown.join(QLatin1Char('|'))), kWait);
        // A new QDir is built so that the count cannot come from a listing held by the first one.
        // Exactly one file must have been added.
        QCOMPARE(int(QDir(pictures.path()).entryList(QDir::Files).size()), before + 1);

        // Move opens the move media sheet; left without a choice, nothing moves and no notice shows.
        const int count = m_session->count();
        notices->shown.clear();
        clickAction("viewerTopActions", "move");
        QTRY_VERIFY(inSheet(m_window, QStringLiteral("moveMediaTitle")));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!inSheet(m_window, QStringLiteral("moveMediaTitle")));
        // Checked after the sheet has gone, so a move started by closing it would have had its
        // chance to change the count.
        QCOMPARE(m_session->count(), count);
        QVERIFY(notices->shown.isEmpty());

        // A 1200 × 700 window: 4 buttons and the rest behind "more".
        m_window->resize(1200, 700);
        // Polled because the bar rearranges after the resize. Of the eight actions the first four
        // stay, and copy, history, download and share go to the sheet.
        QTRY_COMPARE(buttonsOf(top), (QStringList{"slideshow", "favorite", "edit", "move", "more"}));
        click(findIn(top, QStringLiteral("viewerActionMore")));
        // Waiting for one row is enough to know that the sheet is open; the title and the other
        // rows are then checked at once.
        QTRY_VERIFY(inSheet(m_window, QStringLiteral("viewerMoreRow_share")));
        QCOMPARE(inSheet(m_window, QStringLiteral("viewerMoreTitle"))->property("text").toString(),
                 QStringLiteral("MORE"));
        for (const char* row : {"copy", "history", "download"})
            QVERIFY2(inSheet(m_window, QStringLiteral("viewerMoreRow_") + QLatin1String(row)), row);
        shoot(m_window, QStringLiteral("viewer_compact_more_sheet.png"));
        // A row closes the sheet first, then acts.
        notices->shown.clear();
        click(inSheet(m_window, QStringLiteral("viewerMoreRow_copy")));
        QTRY_VERIFY(!inSheet(m_window, QStringLiteral("viewerMoreRow_copy")));
        // Copy uses the same sheet as move, so the same title is awaited; it can appear only after
        // the more sheet has closed.
        QTRY_VERIFY(inSheet(m_window, QStringLiteral("moveMediaTitle")));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!inSheet(m_window, QStringLiteral("moveMediaTitle")));
        // The edit history opens over the viewer with the photo's versions; closed, nothing changes.
        click(findIn(top, QStringLiteral("viewerActionMore")));
        QTRY_VERIFY(inSheet(m_window, QStringLiteral("viewerMoreRow_history")));
        click(inSheet(m_window, QStringLiteral("viewerMoreRow_history")));
        QQuickItem* history = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((history = inSheet(m_window, QStringLiteral("editVersionsSubtitle"))), kWait);
        shoot(m_window, QStringLiteral("viewer_edit_history.png"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!inSheet(m_window, QStringLiteral("editVersionsSubtitle")));
        QCOMPARE(m_session->count(), count);
        // The notices were last cleared before the copy row was clicked, so this covers both the
        // copy and the history steps.
        QVERIFY2(!notices->shown.contains(QStringLiteral("Coming soon")), qPrintable(notices->shown.join(u'|')));
        m_window->resize(1440, 900);

        // A read-only viewer: only back and the date in the bar; slideshow and info in fullscreen.
        const MediaFileList files = m_session->bloc()->state().files;
        // The file list was copied before this call, because closeViewer sets m_session to null.
        closeViewer();
        MediaViewerParams params;
        params.files = files;
        params.initialIndex = 2;
        params.readOnly = true;
        // Opened directly through the opener, not from a tile, since a click in the gallery would
        // open the ordinary viewer. The parameters are moved from and must not be used afterwards.
        MediaViewerOpener::create(nullptr, nullptr)->open(std::move(params));
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = find(m_window, QStringLiteral("mediaViewerPage"))), kWait);
        m_session = page->property("session").value<MediaViewerSession*>();
        // fsBar still pointed into the page that was closed, so it is looked up again before use.
        QTRY_VERIFY((fsBar = find(m_window, QStringLiteral("viewerFullscreenActions"))));
        QCOMPARE(buttonsOf(fsBar), (QStringList{"slideshow", "info"}));
        shoot(m_window, QStringLiteral("viewer_readonly_fullscreen.png"));
        m_session->exitFullscreen();
        QTRY_VERIFY(find(m_window, QStringLiteral("viewerDateLabel")));
        // An absence proves something only once the bar has been built, which the date label above
        // has shown.
        QVERIFY(!find(m_window, QStringLiteral("viewerTopActions")));
        // The location button could also be missing because the details have not arrived, so
        // loading must end before its absence is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->exif().value("loading").toBool(), kWait);
        QVERIFY(!find(m_window, QStringLiteral("exifLocationButton")));
        shoot(m_window, QStringLiteral("viewer_readonly_windowed.png"));
        closeViewer();
        app.engine.clearComponentCache();
    }

    // Another version made active from the history while in fullscreen: the picture on screen is
    // that version's, fetched under its new address.
    void fullscreenShowsTheVersionMadeActive() {
        StandinServer server;
        GalleryAppHarness app;
        startAs(server, app, QStringLiteral("versions"));
        if (QTest::currentTestFailed())
            return;
        auto& store = server.state<StandinMediaStore>();
        const QList<qint64> ids = seedToday(server, store.personalSpace(app.accountId));
        // Gives each record edits, and so a history with more than one version, before the viewer
        // is opened.
        for (qint64 id : ids)
            store.find(id)->editCount = 2;
        m_window = app.window();
        QTRY_VERIFY(m_window->isExposed());
        openFromTile(1);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_session->isFullscreen());
        const qint64 id = qint64(m_session->current().value("id").toDouble());
        QQuickItem* image = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((image = find(m_window, QStringLiteral("viewerImage"))), kWait);
        // The address of the picture before the change; the end of the test compares against it.
        const QString before = image->property("screenUrl").toString();
        QVERIFY(!before.isEmpty());
        const QPoint centre(m_window->width() / 2, m_window->height() / 2);
        // Compares a single pixel in the middle of the window, which works as long as the two
        // versions differ in colour there.
        const auto centreColour = [&] {
            // The controls fade out first, so only the picture is seen.
            return m_window->grabWindow().pixelColor(centre);
        };
        // The controls must be hidden in both grabs, so that a difference in colour can come only
        // from the picture.
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->content()->navVisible(), kWait);
        QTest::qWait(1500); // the picture arrives
        const QColor shownBefore = centreColour();

        showControls();
        QQuickItem* fsBar = find(m_window, QStringLiteral("viewerFullscreenActions"));
        click(findIn(fsBar, QStringLiteral("viewerActionMore")));
        QTRY_VERIFY(inSheet(m_window, QStringLiteral("viewerMoreRow_history")));
        click(inSheet(m_window, QStringLiteral("viewerMoreRow_history")));
        QQuickItem* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = find(m_window, QStringLiteral("editVersionCard1"))), kWait);
        QQuickItem* activate = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((activate = findIn(card, QStringLiteral("editVersionActivate"))), kWait);
        // Lets the dialog settle, because the click goes to the button's position at that moment.
        QTest::qWait(300);
        click(activate);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const StandinEditVersion& v : standinEditVersions(store, *store.find(id)))
                    if (v.active)
                        return v.versionNo == 1;
                return false;
            }(),
            kWait);
        QQuickItem* close = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((close = find(m_window, QStringLiteral("editVersionsClose"))), kWait);
        QTest::qWait(300);
        click(close);
        QTRY_VERIFY_WITH_TIMEOUT(!find(m_window, QStringLiteral("editVersionsDialog")), kWait);

        // Still fullscreen, on the same file, with the new version's address and picture.
        QVERIFY(m_session->isFullscreen());
        QCOMPARE(qint64(m_session->current().value("id").toDouble()), id);
        // The image item is looked up again on each poll, as it may have been replaced when the
        // version changed.
        QTRY_VERIFY_WITH_TIMEOUT((image = find(m_window, QStringLiteral("viewerImage"))) &&
                                     image->property("screenUrl").toString() != before,
                                 kWait);
        QVERIFY(image->property("screenUrl").toString().contains(QStringLiteral("v=")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->content()->navVisible(), kWait);
        // The new address comes before the new picture, so the colour is polled until the loaded
        // version is on screen.
        QTRY_VERIFY_WITH_TIMEOUT(centreColour() != shownBefore, kWait);
        shoot(m_window, QStringLiteral("viewer_fullscreen_other_version.png"));
        closeViewer();
        app.engine.clearComponentCache();
    }

    // The fullscreen viewer covers the window's title bar. Its hidden controls take no pointer: the
    // mouse resting on Back shows no tooltip once they are gone, and the first move brings them back,
    // so the click that follows reaches Back.
    void hiddenControlsWaitForTheMouse() {
        StandinServer server;
        GalleryAppHarness app;
        startAs(server, app, QStringLiteral("rester"));
        if (QTest::currentTestFailed())
            return;
        seedToday(server, server.state<StandinMediaStore>().personalSpace(app.accountId));
        m_window = app.window();
        QTRY_VERIFY(m_window->isExposed());
        openFromTile(0);
        if (QTest::currentTestFailed())
            return;
        // The position checked below is meaningful only after the page's opening transition has
        // ended.
        QVERIFY(pagesAtRest(m_window));
        // Kept for the end of the test, where the title bar must be visible again after the viewer
        // has closed.
        QQuickItem* titleBar = m_window->findChild<QQuickItem*>(QStringLiteral("windowChrome"));
        QVERIFY(titleBar);
        QTRY_VERIFY(!titleBar->isVisible());
        QQuickItem* back = nullptr;
        // Back's offset of 16 from the top of the scene, checked next, would be larger if the
        // title bar still took up space above the page.
        QTRY_VERIFY((back = find(m_window, QStringLiteral("viewerFullscreenBack"))));
        // The black page reaches the window's top edge.
        QCOMPARE(back->mapToScene(QPointF()).y(), 16.0);

        // The pointer comes to rest on Back: its tooltip shows while the controls do.
        QVERIFY(itemAtRest(back));
        const QPoint onBack = centreOf(back);
        // Two moves, the first 4 pixels short in each direction, so that the pointer really
        // travels and then rests on the button.
        QTest::mouseMove(m_window, onBack - QPoint(4, 4));
        QTest::mouseMove(m_window, onBack);
        QTRY_COMPARE(shownToolTip(m_window), QStringLiteral("Back"));
        shoot(m_window, QStringLiteral("viewer_fullscreen_back_tooltip.png"));

        // Three seconds later the controls go, and with them the tooltip; the resting pointer does not
        // bring them back.
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->content()->navVisible(), kWait);
        // The fade is applied to the item that holds Back, so its opacity is read there and not on
        // the button.
        QTRY_COMPARE(back->parentItem()->opacity(), 0.0);
        QTRY_COMPARE(shownToolTip(m_window), QString());
        // Transparent is not enough: a button that was still visible at zero opacity would go on
        // taking hover and clicks.
        QVERIFY(!back->property("hovered").toBool());
        QVERIFY(!back->isVisible());
        // Gives the resting pointer half a second in which it could wrongly bring the controls
        // back.
        QTest::qWait(500);
        QVERIFY(!m_session->content()->navVisible());
        QCOMPARE(shownToolTip(m_window), QString());
        shoot(m_window, QStringLiteral("viewer_fullscreen_controls_hidden.png"));

        // A move shows them; then Back closes the viewer.
        QTest::mouseMove(m_window, onBack + QPoint(2, 1));
        // The small move must be enough on its own. The click below uses the same point, so it
        // reaches a button that is already shown.
        QTRY_VERIFY(m_session->content()->navVisible());
        QTRY_VERIFY(back->isVisible() && back->isEnabled());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, onBack + QPoint(2, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!find(m_window, QStringLiteral("mediaViewerPage")), kWait);
        QVERIFY(pagesAtRest(m_window));
        QTRY_VERIFY(titleBar->isVisible());
        // Back closed the viewer here, not closeViewer, so the pointer is reset by hand.
        m_session = nullptr;
        app.engine.clearComponentCache();
    }

    void aViewerOfAFamilySeesItsRole() {
        StandinServer server;
        GalleryAppHarness app;
        startAs(server, app, QStringLiteral("grandchild"));
        if (QTest::currentTestFailed())
            return;
        auto& families = server.state<StandinFamiliesStore>();
        families.seedFor(app.accountId);
        // Zero stands for "not found": if no seeded family has the name, the check after the loop
        // stops the test.
        qint64 viewing = 0;
        for (const auto& f : families.all())
            if (f.name == u"Grandma's Albums")
                viewing = f.id;
        QVERIFY(viewing);
        // The photos go to the family's space, not the account's own, so the gallery has tiles
        // only for that family.
        seedToday(server, StandinMediaStore::familySpace(viewing));
        m_window = app.window();
        QTRY_VERIFY(m_window->isExposed());
        // Selected before the tile is clicked, because the role given here decides which actions
        // the viewer offers.
        sl().get<WorkspaceCubit>()->selectFamily(viewing, QStringLiteral("Grandma's Albums"), false,
                                                 FamilyRole::memberView);
        openFromTile(0);
        if (QTest::currentTestFailed())
            return;
        QQuickItem* fsBar = nullptr;
        QTRY_VERIFY((fsBar = find(m_window, QStringLiteral("viewerFullscreenActions"))));
        // Compared with the personal space, edit is missing, while the favourite and the more
        // button remain.
        QCOMPARE(buttonsOf(fsBar), (QStringList{"slideshow", "favorite", "info", "more"}));
        m_session->exitFullscreen();
        QQuickItem* top = nullptr;
        QTRY_VERIFY((top = find(m_window, QStringLiteral("viewerTopActions"))));
        // With view rights, edit, move, copy, history and share are gone. The three that are left
        // fit, so there is no "more".
        QCOMPARE(buttonsOf(top), (QStringList{"slideshow", "favorite", "download"}));
        shoot(m_window, QStringLiteral("viewer_family_viewer_windowed.png"));
        closeViewer();
        app.engine.clearComponentCache();
    }
};

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TstMediaViewerActionsUi)
#include "tst_media_viewer_actions_ui.moc"
