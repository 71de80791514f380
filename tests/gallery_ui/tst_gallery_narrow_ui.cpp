// The gallery section in a 640 px window with the home's menu state, against the stand-in: albums mode
// shows the narrow albums page and the Timeline | Albums switch moves between the two narrow pages;
// the narrow app bar's help tour, search page and filter panel; the empty state. With
// QUILLANE_SHOTS_DIR set it keeps pictures.
#include "gallery_app_harness.h"
#include "pages_at_rest.h"

#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/home/home_menu_bloc.h"
#include "standin_albums.h"
#include "standin_gallery.h"

#include <QDir>
#include <QQmlEngine>
#include <QtTest>

namespace {
// Upper limit in milliseconds for waits that depend on the server or on page loading. The QTRY
// macros return as soon as the condition holds, so the length costs time only when a check fails.
// Plain QTRY macros keep Qt's five second default.
constexpr int kWait = 20000;

// Depth first with the parent ahead of its children: A holding B and D, with C inside B, gives A,
// B, C, D. It follows childItems(), the visual tree, so items with no QObject parent in the window
// are reached too. The root must not be null.
QList<QQuickItem*> visualItems(QQuickItem* root) {
    QList<QQuickItem*> out{root};
    for (QQuickItem* child : root->childItems())
        out += visualItems(child);
    return out;
}

// Popups and the coach-mark layer hang below the window's overlay, beside the content item.
QQuickItem* findVisible(QQuickWindow* window, const QString& name, QQuickItem* under = nullptr) {
    // Without `under` the search starts one level above the content item, or at the content item
    // if it has no parent. Passing `under` limits it to one page, for names such as the view chips
    // that are looked up on more than one page.
    QQuickItem* root = under ? under : window->contentItem()->parentItem();
    // isVisible() also takes the ancestors into account, so an item inside a hidden page is
    // skipped. The first match in tree order wins.
    for (QQuickItem* item : visualItems(root ? root : window->contentItem()))
        if (item->objectName() == name && item->isVisible())
            return item;
    return nullptr;
}

// The whole text must match exactly. Items without a `text` property read as an empty string, so
// an empty argument would match nearly anything visible.
bool showsText(QQuickWindow* window, const QString& text) {
    for (QQuickItem* item : visualItems(window->contentItem()))
        if (item->isVisible() && item->property("text").toString() == text)
            return true;
    return false;
}

void click(QQuickWindow* window, QQuickItem* item) {
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but the
    // calling function goes on with its next line.
    QVERIFY(item);
    QTest::qWait(150);
    // The centre is worked out after the pause, so an item that moved in the meantime is hit where
    // it is now. A 34 by 34 item at scene position (100, 10) is clicked at (117, 27).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

void shoot(QQuickWindow* window, const QString& name) {
    const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
    // Returning here keeps ordinary runs free of the wait and the window grab below.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(400);
    window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

// Runs the real gallery window against a local server, with a fresh pair of both for each test. A
// test calls start(), which fills the server, launches the app and waits for the window; cleanup()
// takes it all down again, also after a failure. In between, the helpers look pages and blocs up
// anew on every call, because switching mode or width changes which page is visible. Checks
// combine what is visible, what the menu bloc holds and which requests reached the server.
class TestGalleryNarrowUi : public QObject {
    Q_OBJECT
    std::unique_ptr<StandinServer> m_server;
    // Declared after the server it is started with, so that it is also destroyed before it.
    std::unique_ptr<GalleryAppHarness> m_app;
    // Not owned: it comes from the harness and is valid only while m_app lives.
    QQuickWindow* m_window = nullptr;

    // Returns false at the first step that fails, so callers wrap it in QVERIFY. Files are
    // generated before the app starts, so its first load already finds them; 0 files leaves the
    // store as it was created.
    bool start(const QString& user, int files) {
        m_server = std::make_unique<StandinServer>();
        registerAllStandinRoutes(*m_server);
        if (!m_server->start(0))
            return false;
        if (files > 0)
            m_server->state<StandinGalleryStore>().generate(0, files, QDate::currentDate(), 2, 5, true);
        m_app = std::make_unique<GalleryAppHarness>();
        if (!m_app->start(*m_server, user, user + QStringLiteral("@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryNarrowHomeWindow.qml")))
            return false;
        m_window = m_app->window();
        // Hooks the snackbar service to the window's notice host, the same item notice() reads. It
        // needs the window to exist, hence after the app has started.
        sl().get<SnackbarServiceImpl>()->attachPresenter(m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        return QTest::qWaitForWindowExposed(m_window);
    }
    HomeMenuBloc* menu() const { return m_window->property("menu").value<HomeMenuBloc*>(); }
    // Empty both when there is no host and when nothing is showing, so a text left in the host
    // after a notice has closed does not count.
    QString notice() const {
        auto* host = m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost"));
        return host && host->property("showing").toBool() ? host->property("currentText").toString() : QString();
    }
    // Fetches the singleton from the app's own engine, so that a change made here is the one its
    // QML sees.
    ThemeSettings* theme() {
        return m_app->engine.singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
    }
    GlobalGalleryBloc* narrowBloc() {
        QQuickItem* page = findVisible(m_window, QStringLiteral("globalGalleryPage"));
        return page ? page->property("bloc").value<GlobalGalleryBloc*>() : nullptr;
    }
    // Safe to poll while the page is still missing, since a null bloc ends the check first. A
    // reload in progress counts as not loaded.
    bool narrowPageLoaded() {
        GlobalGalleryBloc* bloc = narrowBloc();
        return bloc && bloc->isLoaded() && !bloc->isLoading() && findVisible(m_window, QStringLiteral("galleryAppBar"));
    }

private slots:
    // Drops the services registered by the previous test before the next app starts.
    void init() { sl().reset(); }
    void cleanup() {
        // m_app is null when start() failed before creating it. The theme goes back to light while
        // the engine still exists, so a test that ended in dark does not pass that choice on.
        if (m_app) {
            if (ThemeSettings* t = theme())
                t->choose(QStringLiteral("light"));
            m_app->engine.clearComponentCache();
        }
        // The app goes before the server it talks to, and the window pointer is cleared once its
        // owner is gone.
        m_app.reset();
        m_server.reset();
        m_window = nullptr;
    }

    // Narrow, albums mode is the narrow albums page; the switch on either page moves to the other,
    // and laid out wide again the section is the desktop view.
    void albumsModeIsTheNarrowAlbumsPage() {
        QVERIFY(start(QStringLiteral("albumist"), 40));
        // The album needs the account id, which is read from the running app, so it is added after
        // start() but before the albums page is opened.
        m_server->state<StandinAlbumsStore>().addPersonal(m_app->accountId, QStringLiteral("Summer by the sea"));
        QTRY_VERIFY_WITH_TIMEOUT(narrowPageLoaded(), kWait);
        QVERIFY(!findVisible(m_window, QStringLiteral("homeDesktopGalleryView")));
        QCOMPARE(menu()->galleryViewMode(), AlbumsViewMode::timeline);

        QQuickItem* page = findVisible(m_window, QStringLiteral("globalGalleryPage"));
        click(m_window, findVisible(m_window, QStringLiteral("viewChip1"), page));
        QTRY_COMPARE(menu()->galleryViewMode(), AlbumsViewMode::albums);
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("albumsListPage")));
        QVERIFY(!findVisible(m_window, QStringLiteral("globalGalleryPage")));
        QVERIFY(!findVisible(m_window, QStringLiteral("homeDesktopGalleryView")));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(m_window, QStringLiteral("Summer by the sea")), kWait);
        QQuickItem* albums = findVisible(m_window, QStringLiteral("albumsListPage"));
        // Mode 1 is albums, matching viewChip1, which was clicked to get here; viewChip0 leads
        // back to the timeline.
        QCOMPARE(findVisible(m_window, QStringLiteral("albumsViewSwitcher"), albums)->property("mode").toInt(), 1);
        shoot(m_window, QStringLiteral("narrow_albums"));

        click(m_window, findVisible(m_window, QStringLiteral("viewChip0"), albums));
        QTRY_COMPARE(menu()->galleryViewMode(), AlbumsViewMode::timeline);
        QTRY_VERIFY_WITH_TIMEOUT(narrowPageLoaded(), kWait);
        QVERIFY(!findVisible(m_window, QStringLiteral("albumsListPage")));

        // Wide: the desktop view in either mode; narrow again: the narrow page.
        menu()->changeGalleryViewModeNumber(1);
        // Only the width changes from here on. The menu bloc keeps albums mode, so 1000 px shows
        // the desktop albums and 640 px goes back to the narrow albums page, not to the timeline.
        m_window->resize(1000, 900);
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("homeDesktopGalleryView")));
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("desktopAlbums")));
        QVERIFY(!findVisible(m_window, QStringLiteral("albumsListPage")));
        m_window->resize(640, 900);
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("albumsListPage")));
        QVERIFY(!findVisible(m_window, QStringLiteral("homeDesktopGalleryView")));
    }

    // The app bar: the help tour walks search and filter (no side drawer, so no menu step), search
    // opens the search page, filter opens the panel; pictures in both themes.
    void appBarHelpSearchAndFilter() {
        QVERIFY(start(QStringLiteral("helper"), 60));
        QTRY_VERIFY_WITH_TIMEOUT(narrowPageLoaded(), kWait);
        QQuickItem* bar = findVisible(m_window, QStringLiteral("galleryAppBar"));
        QCOMPARE(bar->height(), 60.0);
        const QString totals = findVisible(m_window, QStringLiteral("galleryAppBarTotals"))->property("text").toString();
        // With a total of 60 the text has to begin with "60 -  ", two spaces after the dash. The
        // separator keeps a total of 6 from matching "60".
        QVERIFY2(narrowBloc()->totalFiles().toInt() > 0 && totals.startsWith(narrowBloc()->totalFiles() + QStringLiteral(" -  ")),
                 qPrintable(totals));
        shoot(m_window, QStringLiteral("narrow_page_light"));

        click(m_window, findVisible(m_window, QStringLiteral("galleryAppBarHelp")));
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("coachMarkLayer")));
        QQuickItem* layer = findVisible(m_window, QStringLiteral("coachMarkLayer"));
        const QVariantList steps = layer->property("steps").toList();
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps.at(0).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Search"));
        QCOMPARE(steps.at(1).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Filter"));
        // Each spotlight sits on its button.
        const QRectF searchRect = steps.at(0).toMap().value(QStringLiteral("rect")).toRectF();
        QQuickItem* search = findVisible(m_window, QStringLiteral("galleryAppBarSearch"));
        // (17, 17) is in the button's own coordinates, the centre of a 34 px square. Rounding both
        // sides to whole pixels hides fractions from layout.
        QCOMPARE(searchRect.center().toPoint(), search->mapToScene(QPointF(17, 17)).toPoint());
        shoot(m_window, QStringLiteral("narrow_help_tour"));
        click(m_window, findVisible(m_window, QStringLiteral("coachMarkSkip"), layer));
        QTRY_VERIFY(!findVisible(m_window, QStringLiteral("coachMarkLayer")));

        // Search opens the search page of the space, its field focused; back comes back here.
        click(m_window, search);
        QQuickItem* searchPage = nullptr;
        // The assignment is evaluated again on every poll, so searchPage ends up holding the item
        // from the attempt that succeeded.
        QTRY_VERIFY_WITH_TIMEOUT((searchPage = findVisible(m_window, QStringLiteral("searchPage"))), kWait);
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("searchFieldInput"), searchPage)->hasActiveFocus());
        QVERIFY(findVisible(m_window, QStringLiteral("searchInitialHint"), searchPage));
        QVERIFY(notice().isEmpty());
        QVERIFY(pagesAtRest(m_window));
        click(m_window, findVisible(m_window, QStringLiteral("searchBack"), searchPage));
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(m_window, QStringLiteral("searchPage")), kWait);
        QTRY_VERIFY(narrowPageLoaded());

        click(m_window, findVisible(m_window, QStringLiteral("galleryAppBarFilter")));
        QTRY_VERIFY(findVisible(m_window, QStringLiteral("filterApply")));
        // Escape closes the panel without Apply being clicked.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!findVisible(m_window, QStringLiteral("filterApply")));

        theme()->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme()->dark());
        shoot(m_window, QStringLiteral("narrow_page_dark"));
    }

    // A space without files: the bar with zero totals, the chips, and the empty state whose Refresh
    // asks the server again.
    void emptyState() {
        QVERIFY(start(QStringLiteral("newcomer"), 0));
        QTRY_VERIFY_WITH_TIMEOUT(narrowPageLoaded(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(m_window, QStringLiteral("galleryListEmpty")), kWait);
        QVERIFY(findVisible(m_window, QStringLiteral("galleryAppBarTotals"))->property("text").toString().startsWith(QStringLiteral("0 -  ")));
        QVERIFY(!findVisible(m_window, QStringLiteral("galleryList")));
        shoot(m_window, QStringLiteral("narrow_empty_light"));
        // Forgets the requests of the first load, so that the wait below can't be met by them.
        m_server->clearRequests();
        click(m_window, findVisible(m_window, QStringLiteral("galleryListRefresh")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->requestsTo(QStringLiteral("/gallery/list")).isEmpty(), kWait);
        theme()->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme()->dark());
        // The refresh may still be running, so the empty state is awaited again before the picture
        // is taken.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(m_window, QStringLiteral("galleryListEmpty")), kWait);
        shoot(m_window, QStringLiteral("narrow_empty_dark"));
    }
};

// The .moc include has to follow because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestGalleryNarrowUi)
#include "tst_gallery_narrow_ui.moc"
