// The albums' actions of the whole application under a display, against the stand-in, driven with
// the mouse: whole albums copied and moved into a family from the albums list (the transfer sheet,
// the copy plans, the no-space and exists alerts), an album's photo in the real viewer (its edit and
// its move out of the album reach the grid), the batch edit sheet from an album, the compact
// selection bar of a 1366 × 768 screen, and what a family album offers by the role. With
// QUILLANE_SHOTS_DIR set it saves a picture of each.
#include "../gallery_ui/gallery_app_harness.h"
#include "gallery_tiles.h"
#include "core/config/app_environment.h"
#include "../gallery_ui/gallery_ui_driving.h"

#include "core/di/service_locator.h"
#include "pages_at_rest.h"
#include "presentation/albums/album_detail_bloc.h"
#include "presentation/albums/albums_list_bloc.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/media_viewer/media_viewer_session.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_albums.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "window_shot.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace GalleryUi;

// The test functions share one server and one running application, and Qt runs them in the order
// declared, so data carries over. In a full run Kyoto goes from 12 files to 11, Lisbon from 6 to 7
// when it receives that photo, and Roads leaves the personal albums. Each function starts with
// showAlbums and ends with the album closed, the selection ended and the window back at 1440 ×
// 900, which the next one relies on.
class TestAlbumActionsUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // Declared after the server, so the application is torn down while the server it talks to
    // still exists.
    GalleryAppHarness m_app;
    StandinAccount* m_me = nullptr;
    qint64 m_harbour = 0; // the user's own family
    qint64 m_grandma = 0; // a family where the user only looks
    // The personal albums, filled by initTestCase with 12, 6, 4 and 3 files in this order.
    qint64 m_kyoto = 0;
    qint64 m_lisbon = 0;
    qint64 m_iceland = 0;
    qint64 m_roads = 0;

    QQuickWindow* window() { return m_app.window(); }
    // Everything drawn, the sheets and dialogs above the content included.
    QList<QQuickItem*> items() {
        // Starts one level above the content item, to take in what lies beside it; without a
        // parent the content item itself is the root.
        QQuickItem* root = window()->contentItem()->parentItem();
        return visualItems(root ? root : window()->contentItem());
    }
    QQuickItem* find(const QString& name) { return findVisibleWithPopups(window(), name); }
    // QML appends a generated suffix to the class name of a type, so the name is matched by its
    // start. Null when no visible button has this label, which is how a test proves that an alert
    // offers no Cancel.
    QQuickItem* dialogButton(const QString& label) {
        for (auto* item : items())
            if (item->isVisible() && item->property("label").toString() == label &&
                QByteArray(item->metaObject()->className()).startsWith("DialogButton"))
                return item;
        return nullptr;
    }
    // Matches a part of the text, case included, so a phrase from the middle of a longer message
    // is enough.
    bool hasText(const QString& text) {
        for (auto* item : items())
            if (item->isVisible() && item->property("text").toString().contains(text))
                return true;
        return false;
    }
    // The centre is worked out once, just before the click, so both the pages and the item must
    // have stopped moving; during a transition the click would land where the item no longer is.
    void click(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(pagesAtRest(window()));
        QVERIFY(itemAtRest(item));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item));
    }
    void longPress(QQuickItem* item) {
        QVERIFY(item);
        QVERIFY(pagesAtRest(window()));
        QVERIFY(itemAtRest(item));
        const QPoint at = centreOf(item);
        QTest::mousePress(window(), Qt::LeftButton, {}, at);
        // qWait keeps the event loop running, so the press-and-hold timer can fire; a plain sleep
        // would block it. The hold has to outlast the long-press threshold, or the release would
        // count as a click and open the item instead of selecting it.
        QTest::qWait(900);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
    }
    // Empty while no notice is shown. The tests that take pictures of the selection bar wait for
    // that, so that a notice from an earlier action is not in the picture.
    QString noticeText() {
        QQuickItem* text = find(QStringLiteral("appNoticeText"));
        return text ? text->property("rawText").toString() : QString();
    }
    // Looked up afresh at each call and null until the home view exists, so callers test it for
    // null inside their waits.
    HomeMenuBloc* menu() {
        for (auto* item : items())
            if (item->objectName() == u"homeContentView")
                return item->property("menu").value<HomeMenuBloc*>();
        return nullptr;
    }
    // Visibility is not asked for, so the list's state can be read even when something else is in
    // front of it.
    AlbumsListBloc* albums() {
        for (auto* item : items())
            if (item->objectName() == u"desktopAlbums")
                return item->property("bloc").value<AlbumsListBloc*>();
        return nullptr;
    }
    // Null once the page is no longer visible; closeAlbum waits for exactly that.
    QQuickItem* detailPage() { return find(QStringLiteral("albumDetailPage")); }
    // Also while the viewer covers its page.
    AlbumDetailBloc* detail() {
        for (auto* item : items())
            if (item->objectName() == u"albumDetailPage")
                return item->property("bloc").value<AlbumDetailBloc*>();
        return nullptr;
    }
    // Matched by id, not by name: once Lisbon is copied, a personal and a family album share that
    // name. Null when the list has no such card, which the move test uses to see the album leave.
    QQuickItem* card(qint64 albumId) {
        return foundAtRest([&]() -> QQuickItem* {
            for (auto* item : items())
                if (item->objectName() == u"albumsGridCard" && item->isVisible() &&
                    item->property("album").value<AlbumEntity>().id == albumId)
                    return item;
            return nullptr;
        });
    }
    // Searches below the album page alone, so a tile of the same file elsewhere in the scene does
    // not count, and a tile that has not loaded yet is passed over. Without a visible album page
    // the answer is null, whatever the album holds.
    QQuickItem* tile(qint64 mediaId) {
        return foundAtRest([&]() -> QQuickItem* {
            QQuickItem* page = detailPage();
            if (!page)
                return nullptr;
            for (auto* item : visualItems(page))
                if (item->isVisible() && isLoadedGalleryTile(item) &&
                    qint64(item->property("file").toMap().value(QStringLiteral("id")).toDouble()) == mediaId)
                    return item;
            return nullptr;
        });
    }
    // The albums face of the gallery, loaded for the current space.
    void showAlbums() {
        QTRY_VERIFY_WITH_TIMEOUT(menu() && menu()->initialized(), kWait);
        // The chip is clicked only when the albums face is not yet on, so the function can be
        // called again from any test.
        if (menu()->galleryViewModeNumber() != 1) {
            click(find(QStringLiteral("viewChip1")));
            QTRY_COMPARE(menu()->galleryViewModeNumber(), 1);
        }
        // The status can read loaded while a reload is still running, so both are waited for;
        // otherwise a card could be replaced just before it is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(albums() && albums()->state().status == AlbumsListStatus::loaded &&
                                     !albums()->isReloading(),
                                 kWait);
    }
    // Returns with the files loaded and the page transition over, so callers can read the media
    // list and press tiles at once.
    void openAlbum(qint64 id) {
        click(card(id));
        QTRY_VERIFY_WITH_TIMEOUT(detail() && !detail()->isLoading(), kWait);
        QVERIFY(pagesAtRest(window()));
    }
    void closeAlbum() {
        click(find(QStringLiteral("albumDetailBack")));
        QTRY_VERIFY_WITH_TIMEOUT(!detailPage(), kWait);
    }
    // Probes five known keys in a fixed order, so the result can be compared with a literal list
    // wherever the buttons sit on the page. An action outside these five would not show up here.
    QStringList albumActions() {
        QStringList out;
        for (const QString& key : {"edit", "share", "setLocation", "removePhotos", "delete"})
            if (find(QStringLiteral("albumAction_") + key))
                out.append(key);
        return out;
    }
    // Names may repeat, and the first match wins; callers narrow the list to one family first. The
    // album still belongs to the store.
    StandinAlbum* albumNamed(const QList<StandinAlbum*>& list, const QString& name) {
        for (StandinAlbum* a : list)
            if (a->name == name)
                return a;
        return nullptr;
    }
    // The server records requests by path whatever their method, so the method is filtered here.
    // The count runs from the last clearRequests, which the tests call before the action they
    // measure.
    int requests(const QString& path, const QByteArray& method) {
        int n = 0;
        for (const StandinRequest& r : m_server.requestsTo(path))
            n += r.method == method ? 1 : 0;
        return n;
    }

    // Selects one album with a long press and opens the transfer sheet for it, ready to confirm:
    // the only family the role lets albums into is chosen at once, the viewer's family never offered.
    void openTransferSheet(qint64 albumId, bool copy) {
        longPress(card(albumId));
        QTRY_VERIFY(albums()->state().isSelectionMode);
        QCOMPARE(albums()->state().selectedIds, QList<qint64>{albumId});
        click(find(copy ? QStringLiteral("albumsCopyButton") : QStringLiteral("albumsMoveButton")));
        QQuickItem* confirm = nullptr;
        // The macro evaluates its expression again at each try, so confirm is assigned anew until
        // the button is found, active, and the family's row is there too.
        QTRY_VERIFY_WITH_TIMEOUT((confirm = find(QStringLiteral("albumsTransferConfirm"))) &&
                                     confirm->property("active").toBool() &&
                                     find(QStringLiteral("albumsTransferFamilyRow_%1").arg(m_harbour)),
                                 kWait);
        // Checked only after the other family's row has appeared: before the rows are loaded, a
        // missing row would prove nothing.
        QVERIFY(!find(QStringLiteral("albumsTransferFamilyRow_%1").arg(m_grandma)));
    }
    // Keys go to whatever has the focus, so the field must be clicked first. A character outside
    // Latin-1 would turn into a zero key, so the text must stay within it.
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

private slots:
    void initTestCase() {
        // The order matters: routes before the start, then the accounts, albums and families, and
        // the application last, so its first requests already find the data.
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        auto& auth = m_server.state<StandinAuthStore>();
        m_me = &auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                QStringLiteral("correct horse battery"));
        auto& media = m_server.state<StandinMediaStore>();
        auto& store = m_server.state<StandinAlbumsStore>();
        store.addPersonal(m_me->id, QStringLiteral("My Archive"), true);
        // Files lie one day apart and each album starts at a time of its own, so no two files
        // share a shooting time and sorting by it has no ties. Kyoto's last file, i = 11, is at
        // 1690000000 + 11 × 86400 = 1690950400 with pool 11 % 8 = 3, well before Lisbon's first at
        // 1700000000.
        const auto fill = [&](StandinAlbum& album, qint64 space, int count, qint64 start) {
            for (int i = 0; i < count; ++i) {
                StandinMediaRecord record;
                record.shotAtSecs = start + qint64(i) * 86400;
                record.pool = quint8(i % 8);
                record.sizeBytes = 1'000'000;
                media.addToAlbum(album.id, media.addMedia(space, record));
            }
            return album.id;
        };
        const qint64 personal = media.personalSpace(m_me->id);
        m_kyoto = fill(store.addPersonal(m_me->id, QStringLiteral("Kyoto")), personal, 12, 1690000000);
        m_lisbon = fill(store.addPersonal(m_me->id, QStringLiteral("Lisbon")), personal, 6, 1700000000);
        m_iceland = fill(store.addPersonal(m_me->id, QStringLiteral("Iceland")), personal, 4, 1710000000);
        m_roads = fill(store.addPersonal(m_me->id, QStringLiteral("Roads")), personal, 3, 1720000000);
        auto& families = m_server.state<StandinFamiliesStore>();
        StandinFamily& harbour = families.addFamily(QStringLiteral("Harbour"), m_me->id);
        m_harbour = harbour.id;
        // Owned by an id other than the user's, so the user gets in only through the membership
        // added below, with its viewing role.
        StandinFamily& grandma = families.addFamily(QStringLiteral("Grandma"), 900004);
        m_grandma = grandma.id;
        families.addMember(*families.byId(m_grandma), m_me->id, QStringLiteral("member_view"));
        fill(store.addFamily(m_harbour, QStringLiteral("Harbour days")), StandinMediaStore::familySpace(m_harbour), 4,
             1715000000);
        fill(store.addFamily(m_grandma, QStringLiteral("Grandma's garden")), StandinMediaStore::familySpace(m_grandma),
             4, 1716000000);

        // Must come before startup, so that the application's requests go to the local server from
        // the first one.
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());
        // With the onboarding done, the tutorial seen and a token stored, the application starts
        // signed in on the home page, with nothing in front of what the tests click.
        m_app.platform.completeOnboarding();
        m_app.platform.markTutorialSeen();
        m_app.platform.storeToken(auth.issueToken(m_me->id));
        m_app.registry = m_app.platform.registry();
        await(Quillane::startup(m_app.engine, m_app.registry, Quillane::StartupOptions{}));
        QVERIFY(window());
        // The size the tests count on; those that resize the window set it back to this.
        window()->resize(1440, 900);
        QTRY_VERIFY(window()->isExposed());
    }
    void cleanupTestCase() { m_app.engine.clearComponentCache(); }

    // Whole albums into the family: a copy with its plan, the exists alert, the no-space alert, a move.
    void albumsListCopiesAndMovesIntoAFamily() {
        showAlbums();
        auto& store = m_server.state<StandinAlbumsStore>();
        auto& media = m_server.state<StandinMediaStore>();
        // Lisbon copied: the plan, then the copy; the family holds it, the personal one stays.
        m_server.clearRequests();
        openTransferSheet(m_lisbon, true);
        shoot(window(), QStringLiteral("albums_transfer_sheet.png"));
        // The sheet is already waited for and active here, so a single click is enough to start
        // the plan and the copy.
        click(find(QStringLiteral("albumsTransferConfirm")));
        // The notice comes at the end of the whole action, so the requests and the stores can be
        // checked right after it without further waits.
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QStringLiteral("Copied 1 albums"), kWait);
        QCOMPARE(requests(QStringLiteral("/albums/%1/copy-plan").arg(m_lisbon), "GET"), 1);
        QCOMPARE(requests(QStringLiteral("/albums/%1/copy").arg(m_lisbon), "POST"), 1);
        const auto copies = m_server.requestsTo(QStringLiteral("/albums/%1/copy").arg(m_lisbon));
        QCOMPARE(copies.first().object().value(QStringLiteral("family_id")).toInteger(), m_harbour);
        // The copy has an id of its own, not known to the test, so it is found by name within the
        // family.
        StandinAlbum* copied = albumNamed(store.familyOf(m_harbour), QStringLiteral("Lisbon"));
        QVERIFY(copied);
        QCOMPARE(media.albumMedia(copied->id).size(), 6);
        QVERIFY(store.byId(m_lisbon));
        // A finished copy ends the selection by itself. The next long press has to start from a
        // list with no selection, or it would not select just the one album.
        QTRY_VERIFY(!albums()->state().isSelectionMode && !albums()->isBulkActionInProgress());

        // Lisbon again: it exists there, every file with it; Cancel sends nothing.
        m_server.clearRequests();
        openTransferSheet(m_lisbon, true);
        // The same confirm as before, but now the plan finds the copy made above, so the alert
        // comes up instead of a copy.
        click(find(QStringLiteral("albumsTransferConfirm")));
        QTRY_VERIFY_WITH_TIMEOUT(hasText(QStringLiteral("Album already exists")), kWait);
        QVERIFY(hasText(QStringLiteral("every file is already there")));
        shoot(window(), QStringLiteral("albums_copy_exists_alert.png"));
        click(dialogButton(QStringLiteral("Cancel")));
        QTRY_VERIFY(!hasText(QStringLiteral("Album already exists")));
        // Gives a request sent by mistake the time to arrive; a count of 0 taken at once would
        // pass even if a copy were on its way.
        QTest::qWait(300);
        QCOMPARE(requests(QStringLiteral("/albums/%1/copy").arg(m_lisbon), "POST"), 0);
        // Cancel keeps the selection, unlike a finished copy, so it is closed by hand.
        click(find(QStringLiteral("albumsSelectionClose")));
        QTRY_VERIFY(!albums()->state().isSelectionMode);

        // Iceland does not fit the family's quota: the no-space alert, and nothing is copied.
        m_server.state<StandinFamiliesStore>().byId(m_harbour)->quotaBytes = 1;
        m_server.clearRequests();
        openTransferSheet(m_iceland, true);
        click(find(QStringLiteral("albumsTransferConfirm")));
        // Iceland's four files of 1,000,000 bytes make 4,000,000, against a quota of 1 byte.
        QTRY_VERIFY_WITH_TIMEOUT(hasText(QStringLiteral("Not enough space")), kWait);
        shoot(window(), QStringLiteral("albums_copy_no_space_alert.png"));
        // This alert leaves no choice, so it has one button. The check follows the wait for its
        // text, when its buttons are there to be found.
        QVERIFY(!dialogButton(QStringLiteral("Cancel")));
        click(dialogButton(QStringLiteral("Got it")));
        QTRY_VERIFY(!hasText(QStringLiteral("Not enough space")));
        QCOMPARE(requests(QStringLiteral("/albums/%1/copy").arg(m_iceland), "POST"), 0);
        // The quota goes back to 0, with which the family accepts the move of Roads below and the
        // photo copied into its album in a later test.
        m_server.state<StandinFamiliesStore>().byId(m_harbour)->quotaBytes = 0;
        click(find(QStringLiteral("albumsSelectionClose")));
        QTRY_VERIFY(!albums()->state().isSelectionMode);

        // Roads moved: no plan, the album leaves the personal list.
        m_server.clearRequests();
        openTransferSheet(m_roads, false);
        click(find(QStringLiteral("albumsTransferConfirm")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QStringLiteral("Moved 1 albums"), kWait);
        QCOMPARE(requests(QStringLiteral("/albums/%1/copy-plan").arg(m_roads), "GET"), 0);
        QCOMPARE(requests(QStringLiteral("/albums/%1/move").arg(m_roads), "POST"), 1);
        // The old id no longer resolves after a move, so the album is looked for by name in the
        // family.
        QVERIFY(!store.byId(m_roads));
        QVERIFY(albumNamed(store.familyOf(m_harbour), QStringLiteral("Roads")));
        // The list on screen catches up after the server does, so the card's disappearance is
        // waited for.
        QTRY_VERIFY_WITH_TIMEOUT(!card(m_roads), kWait);
    }

    // A photo of an album opens the viewer on the album's files; its edit and its move out of the
    // album reach the grid while the viewer is open.
    void albumPhotoInTheViewer() {
        showAlbums();
        openAlbum(m_kyoto);
        QCOMPARE(detail()->state().media.size(), 12);
        // The third file, not the first, so a viewer that merely opened at the start of the album
        // would be noticed.
        const qint64 photo = detail()->state().media.at(2)->id;
        click(tile(photo));
        QQuickItem* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = find(QStringLiteral("mediaViewerPage"))), kWait);
        auto* session = page->property("session").value<MediaViewerSession*>();
        QVERIFY(session);
        QCOMPARE(session->count(), 12);
        // The id comes out of a QML value as a double, which holds whole numbers exactly up to
        // 2^53, far above these ids.
        QCOMPARE(qint64(session->current().value("id").toDouble()), photo);
        QVERIFY(session->bloc()->state().sourceAlbumId == m_kyoto);
        // The windowed layout, with the move and copy of a personal album.
        QVERIFY(pagesAtRest(window()));
        // The viewer opens fullscreen; a double click in its middle switches to the windowed
        // layout, where the action buttons are looked for.
        QTest::mouseDClick(window(), Qt::LeftButton, {}, QPoint(window()->width() / 2, window()->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!session->isFullscreen(), kWait);
        QQuickItem* edit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((edit = find(QStringLiteral("viewerAction_edit"))), kWait);
        QVERIFY(find(QStringLiteral("viewerAction_move")));
        shoot(window(), QStringLiteral("album_photo_viewer.png"), 1200);

        // Edit: a filter, Done, Save; the album's tile takes the new version while the viewer is open.
        click(edit);
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("photoEditorScreen")), kWait);
        QTRY_VERIFY(find(QStringLiteral("tool_filter")));
        click(find(QStringLiteral("tool_filter")));
        QTRY_VERIFY(find(QStringLiteral("filter1")));
        click(find(QStringLiteral("filter1")));
        // Two steps: the first accepts the filter and leaves the tool, the second finishes the
        // edit and brings up the dialog with Save.
        click(find(QStringLiteral("toolDone")));
        click(find(QStringLiteral("mainDone")));
        QQuickItem* save = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((save = dialogButton(QStringLiteral("Save"))), kWait);
        click(save);
        // Held for the rest of the test, since the album's state is watched while the viewer
        // covers its page. The guarded pointer turns null should the page and its bloc be
        // destroyed.
        const QPointer<AlbumDetailBloc> album(detail());
        QVERIFY(album);
        // An edited file is recognised by a version in its thumbnail's address. False as well when
        // the photo is no longer in the album, so a vanished file does not pass for an edited one.
        const auto editedInAlbum = [&] {
            for (const MediaFilePtr& f : album->state().media)
                if (f->id == photo)
                    return f->thumbUrl.text().contains(QStringLiteral("v="));
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(editedInAlbum(), kWait);
        // The editor has to be gone before the viewer's own buttons are used again.
        QTRY_VERIFY_WITH_TIMEOUT(!session->isEditing(), kWait);
        // The clicks in the editor never reached the viewer beneath (its filmstrip lies under the
        // editor's filters).
        QCOMPARE(qint64(session->current().value("id").toDouble()), photo);

        // Move it out into Lisbon: it leaves the viewer and the album's grid.
        session->content()->pointerReleased();
        click(find(QStringLiteral("viewerAction_move")));
        QQuickItem* row = nullptr;
        // The target albums appear after the sheet itself, so the row is waited for rather than
        // looked up once.
        QTRY_VERIFY_WITH_TIMEOUT((row = find(QStringLiteral("moveMediaAlbumRow_%1").arg(m_lisbon))), kWait);
        click(row);
        click(find(QStringLiteral("moveMediaConfirm")));
        // 12 files less the one moved. The viewer and the album keep separate lists, so each is
        // waited for on its own.
        QTRY_VERIFY_WITH_TIMEOUT(session->count() == 11, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(album->state().media.size() == 11, kWait);
        for (const MediaFilePtr& f : album->state().media)
            QVERIFY(f->id != photo);
        QVERIFY(m_server.state<StandinMediaStore>().albumMedia(m_lisbon).contains(photo));

        // Back on the album page: the grid shows it all.
        click(find(QStringLiteral("viewerBack")));
        QTRY_VERIFY_WITH_TIMEOUT(!find(QStringLiteral("mediaViewerPage")), kWait);
        // tile needs a visible album page, so this check has a meaning only after the viewer has
        // closed.
        QVERIFY(!tile(photo));
        closeAlbum();
    }

    // Edit of an album's selection: the sheet, the description, the stand-in's files.
    void batchEditFromTheAlbum() {
        showAlbums();
        openAlbum(m_iceland);
        const QList<qint64> chosen{detail()->state().media.at(0)->id, detail()->state().media.at(1)->id};
        // The long press starts the selection with the first file; from then on a click adds a
        // file instead of opening it.
        longPress(tile(chosen.first()));
        QTRY_VERIFY(detail()->selectionMode());
        click(tile(chosen.last()));
        QTRY_COMPARE(detail()->selectedCount(), 2);
        click(find(QStringLiteral("albumSelection_edit")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("batchEditDescriptionRow")), kWait);
        // The description is edited only once its switch is on, and the input field appears after
        // that.
        click(find(QStringLiteral("batchEditDescriptionRowSwitch")));
        QQuickItem* field = nullptr;
        QTRY_VERIFY((field = find(QStringLiteral("batchEditDescription"))));
        // Gives the field the focus, without which the typed keys would go elsewhere.
        click(field);
        type(QStringLiteral("Black sand"));
        shoot(window(), QStringLiteral("album_batch_edit_sheet.png"));
        click(find(QStringLiteral("batchEditApply")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QStringLiteral("Changes applied"), kWait);
        // Read from the server's store, so the edit is shown to have reached both files there and
        // not just the page.
        for (qint64 id : chosen)
            QCOMPARE(m_server.state<StandinMediaStore>().extra(id).description, QStringLiteral("Black sand"));
        // Applying ends the selection and loads the album again; closing waits for both, so the
        // next test does not meet a load still running.
        QTRY_VERIFY_WITH_TIMEOUT(!detail()->selectionMode() && !detail()->isLoading(), kWait);
        closeAlbum();
    }

    // Move and Copy of an album's selection: the files picked (in any order) go from this album;
    // moved ones leave the grid, copied ones stay and the selection ends.
    void albumSelectionMovesAndCopies() {
        showAlbums();
        openAlbum(m_lisbon);
        auto& media = m_server.state<StandinMediaStore>();
        // The list as it was before the move, kept for comparison: the album's own state changes
        // below.
        const MediaFileList shown = detail()->state().media;
        // Two files move and one is copied, so some must remain. In a full run Lisbon has 7 here,
        // its own 6 and the photo from Kyoto; run alone, the test finds 6.
        QVERIFY(shown.size() >= 4);
        // Picked against the grid's order on purpose: the third file first, then the first. Only
        // so can the order in the request tell whether it follows the grid or the clicks.
        const QList<qint64> moving{shown.at(2)->id, shown.at(0)->id};
        longPress(tile(moving.first()));
        QTRY_VERIFY(detail()->selectionMode());
        click(tile(moving.last()));
        QTRY_COMPARE(detail()->selectedCount(), 2);
        m_server.clearRequests();
        click(find(QStringLiteral("albumSelection_move")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("moveMediaSourceLine")), kWait);
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = find(QStringLiteral("moveMediaAlbumRow_%1").arg(m_iceland))), kWait);
        click(row);
        click(find(QStringLiteral("moveMediaConfirm")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QStringLiteral("Moved 2 items → Iceland"), kWait);
        // Both files travel in one request, not one each.
        const auto moves = m_server.requestsTo(QStringLiteral("/media/move-between-albums"));
        QCOMPARE(moves.size(), 1);
        const QJsonObject body = moves.first().object();
        QCOMPARE(body.value(QStringLiteral("source_album_id")).toInteger(), m_lisbon);
        // In the grid's order, not the picking order.
        QCOMPARE(body.value(QStringLiteral("media_ids")).toArray(), (QJsonArray{moving.last(), moving.first()}));
        // The grid drops the moved files some time after the notice: from 7 to 5 in a full run.
        QTRY_VERIFY_WITH_TIMEOUT(!detail()->selectionMode() && detail()->state().media.size() == shown.size() - 2, kWait);
        for (qint64 id : moving) {
            QVERIFY(!tile(id));
            QVERIFY(media.albumMedia(m_iceland).contains(id));
        }

        // Copy one into the family's album: it stays here, the selection ends.
        const qint64 copying = detail()->state().media.first()->id;
        // The family album's id was not kept when it was seeded, so it is found by name.
        StandinAlbum* harbourDays =
            albumNamed(m_server.state<StandinAlbumsStore>().familyOf(m_harbour), QStringLiteral("Harbour days"));
        QVERIFY(harbourDays);
        // Counted beforehand, so the check below looks at the difference and does not depend on
        // what earlier tests put into this album.
        const qsizetype before = media.albumMedia(harbourDays->id).size();
        longPress(tile(copying));
        QTRY_VERIFY(detail()->selectionMode());
        click(find(QStringLiteral("albumSelection_copy")));
        // The same variable as for the move: each try assigns it again, so the old row is never
        // clicked.
        QTRY_VERIFY_WITH_TIMEOUT((row = find(QStringLiteral("moveMediaAlbumRow_%1").arg(harbourDays->id))), kWait);
        click(row);
        click(find(QStringLiteral("moveMediaConfirm")));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QStringLiteral("Copied 1 items → Harbour days"), kWait);
        QCOMPARE(media.albumMedia(harbourDays->id).size(), before + 1);
        QTRY_VERIFY(!detail()->selectionMode());
        // Checked after the selection has ended, when a wrongly removed tile would already be
        // gone.
        QVERIFY(tile(copying));
        closeAlbum();
    }

    // On a 1366 × 768 screen the album's selection bar is compact: every button inside the window,
    // delete on a row of its own.
    void compactSelectionBarOnALaptopScreen() {
        // Resized before the album is opened, so the page is laid out for the small screen from
        // the start.
        window()->resize(1366, 768);
        QTRY_COMPARE(window()->width(), 1366);
        showAlbums();
        openAlbum(m_kyoto);
        longPress(tile(detail()->state().media.at(0)->id));
        QTRY_VERIFY(detail()->selectionMode());
        QTRY_VERIFY(find(QStringLiteral("albumSelectionCompactGrid")));
        QQuickItem* remove = find(QStringLiteral("albumSelection_delete"));
        QVERIFY(remove);
        // This local hides the window() helper, hence this->window() in the rest of the function.
        const QRectF window(0, 0, this->window()->width(), this->window()->height());
        int buttons = 0;
        for (auto* item : items()) {
            // The underscore matters: it leaves out albumSelectionClose, albumSelectionCount and
            // albumSelectionCompactGrid, which are not action buttons.
            if (!item->isVisible() || !item->objectName().startsWith(u"albumSelection_"))
                continue;
            ++buttons;
            // Each button has coordinates within its own parent; mapped to the scene they can be
            // compared with the window.
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(window.contains(box), qPrintable(item->objectName()));
        }
        // Without the count, the loop would also pass with no button found at all.
        QCOMPARE(buttons, 7);
        QQuickItem* archive = find(QStringLiteral("albumSelection_archive"));
        // Scene y grows downwards, so a larger value puts delete on a lower row than archive.
        QVERIFY(remove->mapToScene(QPointF()).y() > archive->mapToScene(QPointF()).y());
        QTRY_VERIFY_WITH_TIMEOUT(noticeText().isEmpty(), kWait);
        shoot(this->window(), QStringLiteral("album_compact_bar_1366x768.png"));
        click(find(QStringLiteral("albumSelectionClose")));
        QTRY_VERIFY(!detail()->selectionMode());
        closeAlbum();
        this->window()->resize(1440, 900);
    }

    // Where the desktop bar's seven buttons do not fit beside the count in one line (900 px, and
    // narrower still down to the compact form) they wrap: none over the count or another button,
    // every one inside the window. Where they fit, one line.
    void selectionBarWraps_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("900 px") << 900 << false;
        QTest::newRow("820 px") << 820 << false;
        QTest::newRow("1440 px") << 1440 << true;
    }
    void selectionBarWraps() {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        showAlbums();
        openAlbum(m_kyoto);
        // The selection starts at 1440 wide and the window is resized afterwards, so the bar has
        // to rearrange its buttons while it is shown.
        longPress(tile(detail()->state().media.at(0)->id));
        QTRY_VERIFY(detail()->selectionMode());
        // The album page fills the window: its bar follows the window's width.
        window()->resize(width, 900);
        QTRY_COMPARE(window()->width(), width);
        // The content follows the window's new size with a delay, and the bar is laid out by the
        // content.
        QTRY_COMPARE(window()->contentItem()->width(), qreal(width));
        QTRY_VERIFY(find(QStringLiteral("albumSelectionButtons")));
        // Even at 820 px wide this must still be the desktop bar, or the test would measure the
        // other layout.
        QVERIFY(!find(QStringLiteral("albumSelectionCompactGrid")));
        QQuickItem* count = find(QStringLiteral("albumSelectionCount"));
        QVERIFY(count);
        QTRY_VERIFY(pagesAtRest(window()));
        const QRectF window(0, 0, this->window()->width(), this->window()->height());
        // Uses the width the text needs, not the width the label was given: a label stretched
        // across free space would seem to overlap buttons that its text does not touch.
        const QRectF countBox = count->mapRectToScene(QRectF(0, 0, count->implicitWidth(), count->height()));
        QList<QRectF> boxes;
        for (auto* item : items()) {
            if (!item->isVisible() || !item->objectName().startsWith(u"albumSelection_"))
                continue;
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(window.contains(box), qPrintable(item->objectName()));
            QVERIFY2(!box.intersects(countBox), qPrintable(item->objectName()));
            // Each button is compared with those before it, so every pair is checked once, 21
            // pairs for seven buttons. Boxes that merely share an edge do not count as
            // intersecting.
            for (const QRectF& other : boxes)
                QVERIFY2(!box.intersects(other), qPrintable(item->objectName()));
            boxes.append(box);
        }
        QCOMPARE(boxes.size(), 7);
        // Equal tops of the first and last button mean one line. At 900 and 820 px they must
        // differ, so a bar that stays in one line there fails as well.
        QCOMPARE(boxes.constLast().top() == boxes.constFirst().top(), oneLine);
        QTRY_VERIFY_WITH_TIMEOUT(noticeText().isEmpty(), kWait);
        shoot(this->window(), QStringLiteral("album_selection_bar_%1.png").arg(width));
        click(find(QStringLiteral("albumSelectionClose")));
        QTRY_VERIFY(!detail()->selectionMode());
        closeAlbum();
        this->window()->resize(1440, 900);
    }

    // A family's album offers what the role allows: a viewer no rename, delete or move; the owner all.
    void familyAlbumsFollowTheRole_data() {
        QTest::addColumn<bool>("owner");
        QTest::newRow("view only") << false;
        QTest::newRow("owner") << true;
    }
    void familyAlbumsFollowTheRole() {
        QFETCH(bool, owner);
        const qint64 familyId = owner ? m_harbour : m_grandma;
        // The space is switched through the application's own shared cubit instead of the menu,
        // since the role's effect is tested here and not the way to choose a family.
        auto workspace = sl().get<WorkspaceCubit>();
        workspace->selectFamily(familyId, owner ? QStringLiteral("Harbour") : QStringLiteral("Grandma"), owner,
                                owner ? FamilyRole::owner : FamilyRole::memberView);
        showAlbums();
        // showAlbums may return on the list of the previous space, which is loaded too. So the
        // switch to the family is waited for first, and the loading after it.
        QTRY_VERIFY_WITH_TIMEOUT(albums()->familyId() == familyId, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(albums()->state().status == AlbumsListStatus::loaded && !albums()->isReloading(), kWait);
        StandinAlbum* album = albumNamed(m_server.state<StandinAlbumsStore>().familyOf(familyId),
                                         owner ? QStringLiteral("Harbour days") : QStringLiteral("Grandma's garden"));
        QVERIFY(album);
        openAlbum(album->id);
        QVERIFY(!detail()->isUnavailable());
        // Compared with the store, not with a fixed 4: an earlier test copies a photo into Harbour
        // days, which then has 5.
        QCOMPARE(detail()->state().media.size(), m_server.state<StandinMediaStore>().albumMedia(album->id).size());
        QTRY_COMPARE(albumActions(), owner ? (QStringList{"edit", "share", "setLocation", "removePhotos", "delete"})
                                           : QStringList{});
        // A viewer can select files as well and gets the bar; what the role takes away is the move
        // and delete buttons in it.
        longPress(tile(detail()->state().media.at(0)->id));
        QTRY_VERIFY(detail()->selectionMode());
        QTRY_VERIFY(find(QStringLiteral("albumDetailSelectionBar")));
        QCOMPARE(bool(find(QStringLiteral("albumSelection_move"))), owner);
        QCOMPARE(bool(find(QStringLiteral("albumSelection_delete"))), owner);
        shoot(window(), owner ? QStringLiteral("family_album_owner.png") : QStringLiteral("family_album_viewer.png"));
        click(find(QStringLiteral("albumSelectionClose")));
        QTRY_VERIFY(!detail()->selectionMode());
        closeAlbum();
        // Back to the personal albums, so the next data row starts from the same space as this
        // one.
        workspace->selectPersonal();
    }
};

QTEST_MAIN(TestAlbumActionsUi)
#include "tst_album_actions_ui.moc"
