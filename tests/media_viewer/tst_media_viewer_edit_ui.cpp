// The viewer's edit action under a display against the stand-in: from a gallery tile through the
// editor and the confirmation to the upload of the edit, and the viewer showing it at once; the
// editor's page keeps the window's title bar, and a session that ends meanwhile takes it away.
#include "gallery_app_harness.h"
#include "pages_at_rest.h"
#include "viewer_ui_support.h"

#include "core/di/service_locator.h"
#include "core/services/session_expiry_notifier.h"
#include "core/services/snackbar_service.h"
#include "presentation/app/main_app_bloc.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "standin_media_pool.h"
#include "standin_media_store.h"
#include "standin_photo_edits.h"

#include <QDir>
#include <QtTest>

namespace {
// A dialog button by its label.
QQuickItem* dialogButton(QQuickItem* item, const QString& label) {
    // A type defined in QML gets a generated suffix on its class name, so only the beginning is
    // compared. Visibility takes the parents into account, so a button in a hidden dialog does not
    // match.
    if (item->isVisible() && item->property("label").toString() == label &&
        QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("DialogButton")))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = dialogButton(child, label))
            return found;
    // A null result means "not there yet", which lets callers poll this function while a dialog
    // opens, and also use it to check that none did.
    return nullptr;
}

// Takes the place of the application's snackbar service and keeps each text, so a test can look
// for a notice after it would have left the screen.
class RecordingNotices : public ISnackbarService {
public:
    void showSnackbar(const QString& message) override { shown.append(message); }
    QStringList shown;
};

// The window manager of the application, with the title bar's requests counted (this display has no
// window manager to minimise to).
class CountingWindowManager : public QuickWindowManager {
public:
    // Calls are kept in order, so one comparison checks which requests came, how often and in what
    // sequence. Neither override passes the call on, so the window stays where the next click
    // expects it.
    QStringList calls;
    void minimize() override { calls << QStringLiteral("minimize"); }
    void startDrag() override { calls << QStringLiteral("drag"); }
};

// The viewer open on a photo of a fresh account's gallery, at rest.
QQuickItem* openViewer(StandinServer& server, GalleryAppHarness& app) {
    // Needs a started application, since the photo goes into the space of app.accountId. It is the
    // only one the test adds, so the first tile is the one to click. Returns null if the tile or
    // the viewer does not appear in time, or if the page does not settle.
    auto& store = server.state<StandinMediaStore>();
    StandinMediaRecord r;
    r.shotAtSecs = QDateTime(QDate::currentDate(), QTime(10, 0), Qt::UTC).toSecsSinceEpoch();
    store.addMedia(store.personalSpace(app.accountId), r);
    QQuickWindow* window = app.window();
    QList<QQuickItem*> tiles;
    if (!QTest::qWaitFor([&] { return !(tiles = tilesOf(find(window, QStringLiteral("galleryView")))).isEmpty(); },
                         kWait))
        return nullptr;
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(tiles.first()));
    QQuickItem* page = nullptr;
    // The page is looked up anew at each poll, and pagesAtRest() is reached only once it was
    // found. Callers can click on its items straight away because the push animation is over.
    if (!QTest::qWaitFor([&] { return (page = find(window, QStringLiteral("mediaViewerPage"))) != nullptr; }, kWait) ||
        !pagesAtRest(window))
        return nullptr;
    return page;
}

} // namespace

class TstMediaViewerEditUi : public QObject {
    Q_OBJECT
private slots:
    // Clears the service locator, so that services one test registered, such as the recording
    // snackbar, are not handed to the next test's application.
    void init() { sl().reset(); }

    void editFromTheViewer() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("editor"), QStringLiteral("editor@quillane.test"),
                          QStringLiteral(VIEWER_TEST_DIR "/ViewerAppWindow.qml")));
        auto& store = server.state<StandinMediaStore>();
        // Four photos taken a minute apart today, 10:00 to 10:03, each with its own pool number.
        // The test waits for four tiles, so this count and that one belong together.
        for (int i = 0; i < 4; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = QDateTime(QDate::currentDate(), QTime(10, i), Qt::UTC).toSecsSinceEpoch();
            r.pool = quint8(i);
            store.addMedia(store.personalSpace(app.accountId), r);
        }
        auto notices = std::make_shared<RecordingNotices>();
        // Registered after the application has started, so it comes in place of the service used
        // until then, and before the viewer opens, so that the edit reports to it.
        sl().registerSingleton<ISnackbarService>(notices);
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());

        QList<QQuickItem*> tiles;
        QTRY_VERIFY_WITH_TIMEOUT((tiles = tilesOf(find(window, QStringLiteral("galleryView")))).size() >= 4,
                                 kWait);
        QTest::qWait(300);
        // The tiles are fetched again after the pause: the layout may have moved or replaced them
        // while the thumbnails came in, and a click needs their present position.
        tiles = tilesOf(find(window, QStringLiteral("galleryView")));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(tiles.first()));
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = find(window, QStringLiteral("mediaViewerPage"))), kWait);
        auto* session = page->property("session").value<MediaViewerSession*>();
        QVERIFY(session);
        // The map given to QML carries the id as a double, hence the conversion. It is read from
        // the session because the test does not assume which of the four photos the first tile
        // shows.
        const qint64 id = qint64(session->current().value("id").toDouble());
        // From here on the request list holds only what the viewer and the edit cause, which is
        // what the search for the upload goes through.
        server.clearRequests();

        // Edit: the editor over the viewer; Mono, then Done. The page ends its push first.
        session->content()->pointerReleased();
        QQuickItem* edit = nullptr;
        QTRY_VERIFY((edit = find(window, QStringLiteral("viewerAction_edit"))));
        // Holds the button's centre from the previous poll. The button counts as still when its
        // centre is unchanged over 150 ms and also equals that earlier value. The first poll
        // compares with (0, 0) and so normally fails, which makes two quiet polls in a row the
        // least that passes.
        QPoint last;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QPoint now = centreOf(edit);
                QTest::qWait(150);
                const bool still = now == centreOf(edit) && now == last;
                last = now;
                return still;
            }(),
            kWait);
        QVERIFY(pagesAtRest(window));
        // The waiting above can outlast the 3 s after which the navigation hides, so the pointer
        // is reported again right before the click.
        session->content()->pointerReleased();
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(edit));
        QTRY_VERIFY_WITH_TIMEOUT(find(window, QStringLiteral("photoEditorScreen")), kWait);
        QVERIFY(pagesAtRest(window)); // the editor's page has moved in
        QTRY_VERIFY(find(window, QStringLiteral("tool_filter")));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(find(window, QStringLiteral("tool_filter"))));
        QTRY_VERIFY(find(window, QStringLiteral("filter1")));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(find(window, QStringLiteral("filter1"))));
        // There are two steps of finishing: toolDone leaves the filter tool with the filter
        // applied, and mainDone further down finishes the whole edit and brings up the question.
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(find(window, QStringLiteral("toolDone"))));
        shoot(window, QStringLiteral("viewer_edit_editor.png"));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(find(window, QStringLiteral("mainDone"))));

        // "Save changes?": Save.
        QQuickItem* save = nullptr;
        // Searched from the window's root item, since the dialog is not a child of the viewer's
        // page.
        QTRY_VERIFY_WITH_TIMEOUT((save = dialogButton(window->contentItem(), QStringLiteral("Save"))), kWait);
        shoot(window, QStringLiteral("viewer_edit_confirmation.png"));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(save));

        // The upload gets "edit_<id>.jpg"; the viewer shows the local file at once, with the notice.
        QTRY_VERIFY_WITH_TIMEOUT(notices->shown.contains(QStringLiteral("Changes saved")), kWait);
        const QString local = session->current().value("localEditPath").toString();
        QCOMPARE(QFileInfo(local).fileName(), QStringLiteral("edit_%1.jpg").arg(id));
        QVERIFY(!find(window, QStringLiteral("photoEditorScreen")));
        QTRY_VERIFY(find(window, QStringLiteral("viewerLocalEdit")));
        // The stand-in got the edit of this medium and keeps it as the active version: grey (Mono).
        bool sent = false;
        for (const StandinRequest& r : server.requests())
            sent = sent || r.path.startsWith(QLatin1String("/sync/upload"));
        QVERIFY(sent);
        const QString stored = standinActiveEditPath(server, id);
        QVERIFY(!stored.isEmpty());
        const QImage version(stored);
        QVERIFY(!version.isNull());
        // One point near the corner and one in the middle, so a filter applied to part of the
        // picture would show. Grey means equal channels, but JPEG is lossy, so neighbouring
        // channels may differ by 3: (120, 121, 119) passes with differences of 1 and 2.
        for (const QPoint at : {QPoint(5, 5), QPoint(version.width() / 2, version.height() / 2)}) {
            const QRgb p = version.pixel(at);
            QVERIFY(std::abs(qRed(p) - qGreen(p)) <= 3 && std::abs(qGreen(p) - qBlue(p)) <= 3);
        }
        // The file's addresses carry the new version.
        QVERIFY(session->current().value("fileUrl").toString().contains(QStringLiteral("v=")));
        shoot(window, QStringLiteral("viewer_edit_saved.png"));
        app.engine.clearComponentCache();
    }

    void signOutWhileEditingClosesTheEditor() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        GalleryAppHarness app;
        auto windowManager = std::make_shared<CountingWindowManager>();
        // Set before app.start(), so the application is built with the counting manager from the
        // beginning.
        app.platform.windowManager = windowManager;
        QVERIFY(app.start(server, QStringLiteral("leaver"), QStringLiteral("leaver@quillane.test"),
                          QStringLiteral(VIEWER_TEST_DIR "/ViewerAppWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        QQuickItem* page = openViewer(server, app);
        QVERIFY(page);
        auto* session = page->property("session").value<MediaViewerSession*>();
        session->content()->pointerReleased();
        QQuickItem* edit = nullptr;
        QTRY_VERIFY((edit = find(window, QStringLiteral("viewerAction_edit"))));
        // The button moves while the controls come in; a centre taken too early would send the
        // click beside it.
        QVERIFY(itemAtRest(edit));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(edit));
        QTRY_VERIFY_WITH_TIMEOUT(find(window, QStringLiteral("photoEditorScreen")), kWait);
        QVERIFY(pagesAtRest(window));

        // The window's title bar answers above the editor.
        QQuickItem* minimize = find(window, QStringLiteral("windowButton_minimize"));
        QVERIFY(minimize);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(minimize));
        QQuickItem* drag = find(window, QStringLiteral("dragArea"));
        QTest::mousePress(window, Qt::LeftButton, {}, centreOf(drag));
        QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(drag));
        // Exactly one request of each kind, in this order. Had the editor's page covered the title
        // bar, it would have taken the clicks and the list would be short.
        QCOMPARE(windowManager->calls, (QStringList{"minimize", "drag"}));
        shoot(window, QStringLiteral("viewer_edit_title_bar.png"));

        // The session ends: the sign-in page replaces everything, the editor with it.
        auto main = sl().get<MainAppBloc>();
        // The editor's tools must be there first, so that the session ends with an editor fully
        // open and not one still loading.
        QTRY_VERIFY(find(window, QStringLiteral("tool_filter")));
        // Ends the session from outside, without any action in the editor: the flow is still
        // waiting for an answer at this moment.
        sl().get<ISessionExpiryNotifier>()->notifyExpired();
        QTRY_VERIFY_WITH_TIMEOUT(!find(window, QStringLiteral("photoEditorScreen")), kWait);
        QTRY_VERIFY(!find(window, QStringLiteral("mediaViewerPage")));
        QVERIFY(pagesAtRest(window));
        auto* navigator = window->findChild<QQuickItem*>(QStringLiteral("navigator"));
        // A depth of 1 means that the sign-in page replaced the stack. Had it been pushed on top,
        // the viewer and the editor would still lie beneath it and could be returned to.
        QCOMPARE(navigator->property("depth").toInt(), 1);
        QCOMPARE(navigator->property("currentItem").value<QQuickItem*>()->property("routeName").toString(),
                 QStringLiteral("/signin-view"));
        // The flow ended quietly: no confirmation, no file.
        QTest::qWait(200);
        QVERIFY(!dialogButton(window->contentItem(), QStringLiteral("Save")));
        shoot(window, QStringLiteral("viewer_edit_signed_out.png"));
        app.engine.clearComponentCache();
    }
};

QTEST_MAIN(TstMediaViewerEditUi)
#include "tst_media_viewer_edit_ui.moc"
