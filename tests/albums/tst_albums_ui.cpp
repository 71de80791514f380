// The albums face of the whole application under a display, against the stand-in: the Albums tab,
// the grid and list, the selection bar, an album's page (paged grid, favourite, selection, removal,
// rename and deletion), the unavailable view and the narrow albums page. With QUILLANE_SHOTS_DIR set
// it saves a picture of each state there.
#include "../gallery_ui/gallery_app_harness.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "presentation/albums/album_detail_bloc.h"
#include "presentation/albums/albums_list_bloc.h"
#include "pages_at_rest.h"
#include "presentation/home/home_menu_bloc.h"
#include "standin_albums.h"
#include "standin_media_store.h"

#include <QDir>
#include <QtTest>

namespace {
// Appends the item itself before its children, depth first, so parents come ahead of what they
// contain. Hidden items are collected too, and the list passed in is added to, not cleared.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}
} // namespace

// The tests share one server and one running application and depend on their order, which Qt Test
// takes from the declarations. The first test switches to the albums view that the later ones look
// for, the deletion test counts what the seeding left, and each test that opens an album closes it
// again.
class TestAlbumsUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    GalleryAppHarness m_app;
    // Set while seeding. This is the one album with enough media to need several pages.
    qint64 m_bigAlbum = 0;

    // Walks the tree afresh on each call, because QML creates and destroys items as views change.
    // The pointers should not be kept across a wait that may replace the items.
    QList<QQuickItem*> items() {
        QList<QQuickItem*> out;
        collect(m_app.window()->contentItem(), out);
        return out;
    }
    // Gives the first match in tree order, or null, which lets the tests poll for an item to
    // appear or vanish. Passing false for visibleOnly also finds items that exist but are hidden,
    // as the bloc lookups below need.
    QQuickItem* find(const QString& name, bool visibleOnly = true) {
        for (auto* item : items())
            if (item->objectName() == name && (!visibleOnly || item->isVisible()))
                return item;
        return nullptr;
    }
    // isVisible() is the effective visibility, so an item with its own flag on but under a hidden
    // parent is not counted.
    int countVisible(const QString& name) {
        int n = 0;
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible())
                ++n;
        return n;
    }
    // Without the variable this returns before the wait, so an ordinary run loses no time on
    // pictures. A failing QVERIFY here leaves only this helper; the test is marked failed, but its
    // next line still runs.
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(400);
        QVERIFY(m_app.window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    void click(QQuickItem* item) {
        QVERIFY(item);
        // Let a bar or dialog that just appeared finish its layout first.
        QVERIFY(QTest::qWaitForWindowExposed(m_app.window()));
        // Pages must have stopped moving before the position is read, or the click would land
        // where the item used to be.
        QVERIFY(pagesAtRest(m_app.window()));
        QTest::qWait(450);
        // The centre is mapped to the scene only after the waits. An item of 100 by 40 at scene
        // position (200, 300) is clicked at (250, 320).
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_app.window(), Qt::LeftButton, {}, p.toPoint());
    }
    // Null until the home content exists, so the start-up wait can call it repeatedly before there
    // is anything to read.
    HomeMenuBloc* menu() {
        QQuickItem* content = find(QStringLiteral("homeContentView"), false);
        return content ? content->property("menu").value<HomeMenuBloc*>() : nullptr;
    }
    AlbumsListBloc* albums() {
        QQuickItem* body = find(QStringLiteral("desktopAlbums"), false);
        return body ? body->property("bloc").value<AlbumsListBloc*>() : nullptr;
    }
    // Null means no detail page is in the tree. The tests rely on this to see that a page has
    // opened or has really gone after closing.
    AlbumDetailBloc* detail() {
        QQuickItem* page = find(QStringLiteral("albumDetailPage"), false);
        return page ? page->property("bloc").value<AlbumDetailBloc*>() : nullptr;
    }
    QList<int> pagesAsked(qint64 albumId) {
        QList<int> pages;
        // Only GET requests count as page loads, since removing media from an album uses the same
        // path with DELETE. The order of the requests is kept, so a test can compare the whole
        // sequence.
        for (const StandinRequest& r : m_server.requestsTo(QStringLiteral("/albums/%1/media").arg(albumId)))
            if (r.method == "GET")
                pages.append(r.query.queryItemValue(QStringLiteral("page")).toInt());
        return pages;
    }
    // Clicks the album's card, as a user would.
    void openAlbum(qint64 id) {
        QQuickItem* card = nullptr;
        for (auto* item : items())
            if (item->objectName() == QStringLiteral("albumsGridCard") && item->isVisible() &&
                item->property("album").value<AlbumEntity>().id == id)
                card = item;
        QVERIFY(card);
        click(card);
        QTRY_VERIFY(detail());
        // Returns only once loading has ended, so callers can read the first page of media
        // straight away.
        QTRY_VERIFY(!detail()->isLoading());
    }
    // Opens an album without a card, for an id the grid does not show. Only the id and a name are
    // filled in; the rest of the entity keeps its defaults.
    void openById(qint64 id) {
        AlbumEntity album;
        album.id = id;
        album.name = QStringLiteral("Gone");
        QObject* opener = find(QStringLiteral("desktopAlbums"), false)->property("opener").value<QObject*>();
        QVERIFY(opener);
        // invokeMethod matches on argument types, and an untyped parameter of a QML function is a
        // QVariant, hence the wrapping of the entity.
        QVERIFY(QMetaObject::invokeMethod(opener, "open", Q_ARG(QVariant, QVariant::fromValue(album))));
    }
    void closeDetail() {
        click(find(QStringLiteral("albumDetailBack")));
    }

private slots:
    // Runs once for the whole class. The server is started and filled first, then the base URL and
    // the stored session are set, and only then does the application start, so its first requests
    // already find an account and albums.
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        auto& auth = m_server.state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse battery"));
        auto& media = m_server.state<StandinMediaStore>();
        auto& store = m_server.state<StandinAlbumsStore>();
        store.addPersonal(me.id, QStringLiteral("My Archive"), true);
        const qint64 space = media.personalSpace(me.id);
        // Adds files two days apart, with pool values running from 0 to 7 and round again. For 150
        // files the last one is 149 * 2 = 298 days after the start, which gives the album a date
        // range to show.
        auto fill = [&](StandinAlbum& album, int count, qint64 start) {
            for (int i = 0; i < count; ++i) {
                StandinMediaRecord record;
                record.shotAtSecs = start + qint64(i) * 86400 * 2;
                record.pool = quint8(i % 8);
                media.addToAlbum(album.id, media.addMedia(space, record));
            }
            return album.id;
        };
        // With pages of 60, 150 files make three pages of 60, 60 and 30.
        m_bigAlbum = fill(store.addPersonal(me.id, QStringLiteral("Kyoto")), 150, 1690000000);
        fill(store.addPersonal(me.id, QStringLiteral("Lisbon weekends")), 12, 1700000000);
        fill(store.addPersonal(me.id, QStringLiteral("Iceland road trip")), 20, 1710000000);
        store.addPersonal(me.id, QStringLiteral("Birthdays"));
        // The whole application, from its own root view.
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());
        m_app.platform.completeOnboarding();
        m_app.platform.markTutorialSeen();
        m_app.platform.storeToken(auth.issueToken(me.id));
        m_app.registry = m_app.platform.registry();
        await(Quillane::startup(m_app.engine, m_app.registry, Quillane::StartupOptions{}));
        QVERIFY(m_app.window());
        // Start-up gets ten seconds instead of the usual five of QTRY_VERIFY, as the whole
        // application loads before the menu is ready.
        QTRY_VERIFY_WITH_TIMEOUT(menu() && menu()->initialized(), 10000);
        m_app.window()->resize(1440, 900);
    }

    void albumsTabShowsTheGridWithCovers() {
        QCOMPARE(countVisible(QStringLiteral("desktopAlbums")), 0);
        click(find(QStringLiteral("viewChip1")));
        QTRY_COMPARE(menu()->galleryViewModeNumber(), 1);
        QTRY_VERIFY(albums() && albums()->state().status == AlbumsListStatus::loaded);
        // The archive and the four named albums, including the one without media.
        QTRY_COMPARE(countVisible(QStringLiteral("albumsGridCard")), 5);
        QVERIFY(find(QStringLiteral("albumsNewAlbumTile")));
        shoot(QStringLiteral("albums_grid"));
        // The theme is switched only when pictures are wanted, and put back afterwards so that the
        // later pictures keep the original look.
        if (!qEnvironmentVariableIsEmpty("QUILLANE_SHOTS_DIR")) {
            auto appearance = sl().get<IAppearanceConfigService>();
            const QString before = appearance->themeId();
            QVERIFY(appearance->setThemeId(QStringLiteral("dark")).ok());
            shoot(QStringLiteral("albums_grid_dark"));
            QVERIFY(appearance->setThemeId(before).ok());
        }
    }

    void albumDetailPagesFavouriteAndSelection() {
        m_server.clearRequests();
        openAlbum(m_bigAlbum);
        // A failed check inside openAlbum returns from that helper only, so the test has to stop
        // here itself before it uses a null bloc.
        if (!detail())
            return;
        QCOMPARE(detail()->state().media.size(), 60);
        QVERIFY(detail()->hasDateRange());
        shoot(QStringLiteral("album_detail"));
        // Scrolling to the end loads pages 2 and 3 once each.
        auto* grid = find(QStringLiteral("albumDetailGrid"));
        QVERIFY(grid);
        // Two jumps to the end are enough to reach 150 files. The remaining rounds would bring out
        // a repeated page or a request for a fourth, which the exact list below would then catch.
        for (int round = 0; round < 6; ++round) {
            QMetaObject::invokeMethod(grid, "positionViewAtEnd");
            QTest::qWait(150);
        }
        QTRY_COMPARE(detail()->state().media.size(), 150);
        QCOMPARE(pagesAsked(m_bigAlbum), (QList<int>{1, 2, 3}));
        QMetaObject::invokeMethod(grid, "positionViewAtBeginning");

        // Favourite the first tile.
        const qint64 first = detail()->state().media.first()->id;
        detail()->toggleFavorite(first);
        QTRY_COMPARE(m_server.requestsTo(QStringLiteral("/gallery/file/favorite")).size(), 1);

        // Select three and hide them: a reload from page 1.
        detail()->setSelectionMode(true);
        for (int i = 0; i < 3; ++i)
            detail()->toggleMedia(detail()->state().media.at(i)->id);
        QTRY_VERIFY(find(QStringLiteral("albumDetailSelectionBar")));
        QCOMPARE(countVisible(QStringLiteral("albumCellOverlay")) > 0, true);
        shoot(QStringLiteral("album_detail_selection"));
        // Forgets the earlier page loads. Otherwise the list would still begin with 1 and the
        // check for the reload would pass before any reload had happened.
        m_server.clearRequests();
        click(find(QStringLiteral("albumSelection_hide")));
        // The reload starts again from page 1.
        QTRY_VERIFY(!pagesAsked(m_bigAlbum).isEmpty() && pagesAsked(m_bigAlbum).first() == 1);
        QTRY_VERIFY(!detail()->selectionMode());

        // Remove two from the album through the confirmation: the cells go.
        QTRY_VERIFY(!detail()->isLoading());
        // Counted after the reload has finished, because the comparison after the removal is
        // relative to this number.
        const int before = int(detail()->state().media.size());
        detail()->setSelectionMode(true);
        detail()->toggleMedia(detail()->state().media.at(0)->id);
        detail()->toggleMedia(detail()->state().media.at(1)->id);
        click(find(QStringLiteral("albumSelection_delete")));
        QTest::qWait(300);
        shoot(QStringLiteral("album_remove_confirm"));
        // The confirmation says the files only leave the album; confirming removes them.
        bool asked = false;
        // Items without a text property give an empty string, so the whole tree can be scanned
        // without looking at types.
        for (auto* item : items())
            asked = asked || (item->isVisible() && item->property("text").toString().contains(QStringLiteral("removed from this album")));
        QVERIFY(asked);
        QQuickItem* actions = find(QStringLiteral("dialogActions"));
        QVERIFY(actions);
        QQuickItem* confirm = nullptr;
        QList<QQuickItem*> inDialog;
        collect(actions, inDialog);
        // Searches only below the dialog's actions, so the selection bar's own delete button
        // cannot match. If nothing matches, the null check in click() reports it.
        for (auto* item : inDialog)
            if (item->property("label").toString() == QStringLiteral("Delete") && item->property("primary").toBool())
                confirm = item;
        click(confirm);
        QTRY_COMPARE(int(detail()->state().media.size()), before - 2);
        closeDetail();
        QTRY_VERIFY(!detail());
    }

    void selectTwoAlbumsAndDelete() {
        QTRY_VERIFY(countVisible(QStringLiteral("albumsGridCard")) > 0);
        int picked = 0;
        for (const AlbumEntity& a : albums()->state().albums)
            if (!a.isDefault && a.name != QStringLiteral("Kyoto") && picked < 2) {
                // The first pick enters selection mode with that album already chosen, and the
                // second is added by toggling.
                picked == 0 ? albums()->enterSelection(a.id) : albums()->toggleSelection(a.id);
                ++picked;
            }
        QTRY_VERIFY(find(QStringLiteral("albumsSelectionBar")));
        shoot(QStringLiteral("albums_selection"));
        albums()->deleteSelected([](qint64 n) { return QStringLiteral("Deleted %1 albums").arg(n); }, QStringLiteral("e"));
        QTRY_VERIFY(!albums()->state().isSelectionMode);
        // Five albums less the two deleted.
        QTRY_COMPARE(albums()->state().albums.size(), 3);
    }

    void unavailableAlbumShowsItsView() {
        // Depends on no seeded album having this id.
        openById(987654);
        QTRY_VERIFY(detail() && detail()->isUnavailable());
        QVERIFY(find(QStringLiteral("albumUnavailableView")));
        shoot(QStringLiteral("album_unavailable"));
        closeDetail();
        QTRY_VERIFY(!detail());
    }

    void narrowSectionShowsTheAlbumsPage() {
        m_app.window()->resize(960, 900);
        QQuickItem* section = find(QStringLiteral("gallerySection"));
        QVERIFY(section);
        QTRY_VERIFY(section->width() < 960);
        QTest::qWait(300);
        // The section laid out narrow, as a narrow window would: in albums mode it is the albums page.
        section->setProperty("width", 640);
        QTRY_VERIFY(find(QStringLiteral("albumsListPage")));
        QTRY_VERIFY(!find(QStringLiteral("homeDesktopGalleryView")));
        shoot(QStringLiteral("albums_narrow"));
        // Its grid | list toggle.
        click(find(QStringLiteral("albumsListButton")));
        // Rows appear only after the toggle has taken effect, so this wait comes before the single
        // check for the create row.
        QTRY_VERIFY(countVisible(QStringLiteral("albumsListRow")) > 0);
        QVERIFY(find(QStringLiteral("albumsCreateRow")));
        shoot(QStringLiteral("albums_list"));
    }
};

QTEST_MAIN(TestAlbumsUi)
#include "tst_albums_ui.moc"
