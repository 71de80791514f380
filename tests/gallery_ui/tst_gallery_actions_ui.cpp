// The desktop gallery's selection bar and batch edit sheet under a display, against the stand-in
// with a small gallery: archive, delete, stack and batch edit as a user does them.
#include "gallery_app_harness.h"
#include "gallery_ui_driving.h"

#include "core/design/theme_settings.h"
#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/workspace/workspace_permissions.h"
#include "standin_albums.h"
#include "standin_families.h"
#include "standin_gallery.h"

#include <QDir>
#include <QQmlEngine>
#include <QtTest>

using namespace GalleryUi;

namespace {
// The newest day of the loaded tree with at least `minimum` photos (no videos, no stacks).
QList<qint64> photosOfADay(const GlobalGalleryBloc* bloc, int minimum, int skipDays = 0) {
    for (const auto& y : bloc->state().loaded.items)
        for (const auto& m : y.months)
            for (const auto& d : m.days) {
                QList<qint64> ids;
                for (const auto& f : d.files)
                    if (!f->isVideo() && f->stackCount < 2)
                        ids.append(f->id);
                // A day with too few photos stops at the size test and does not use up a skip.
                // With minimum 2 and skipDays 1, the first day that qualifies lowers the counter
                // from 1 to 0 and is passed over, and the next one that qualifies is returned, cut
                // to exactly two ids.
                if (ids.size() >= minimum && skipDays-- <= 0)
                    return ids.mid(0, minimum);
            }
    // An empty list means the loaded part of the tree had no such day, so callers check it before
    // they take first().
    return {};
}

// Holds the ids of loaded files only. A file in a month that has not been loaded is missing here
// just like a deleted one, so a check for absence means something only once the tree has settled.
QSet<qint64> treeIds(const GlobalGalleryBloc* bloc) {
    QSet<qint64> ids;
    for (const auto& y : bloc->state().loaded.items)
        for (const auto& m : y.months)
            for (const auto& d : m.days)
                for (const auto& f : d.files)
                    ids.insert(f->id);
    return ids;
}

// Every notice, also shown as the application does.
struct RecordingNotices : ISnackbarService {
    // Grows until a test clears it. The tests compare the whole list, so a second, unexpected
    // notice fails them as surely as a missing one.
    QStringList shown;
    void showSnackbar(const QString& message) override { shown.append(message); }
};

// Reads the count the skeleton holds for the month, not the files loaded under it. The skeleton
// must be in before the call, and a month it does not list reads as 0.
qint64 skeletonMonthTotal(const GlobalGalleryBloc* bloc, int year, int month) {
    for (const auto& y : bloc->state().loaded.skeleton->years)
        for (const auto& m : y.months)
            if (y.year == year && m.month == month)
                return m.totalFiles;
    return 0;
}
} // namespace

// Each test builds its own server, store and application, fills the store first and then drives
// the window. The private helpers work on m_window, which the move and copy test sets; the other
// test keeps its window in a local variable.
class TestGalleryActionsUi : public QObject {
    Q_OBJECT
    QQuickWindow* m_window = nullptr;

    // The sheet's row of an album, once its list is in.
    void chooseAlbumAndConfirm(qint64 albumId) {
        // The move or copy sheet must already have been asked for by the caller. The row is
        // searched for again on each try because the album list arrives after the sheet, and the
        // assignment inside the condition keeps the row that was found for the click.
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (row = findVisibleWithPopups(m_window, QStringLiteral("moveMediaAlbumRow_%1").arg(albumId))), kWait);
        click(m_window, row);
        QQuickItem* confirm = findVisibleWithPopups(m_window, QStringLiteral("moveMediaConfirm"));
        QTRY_VERIFY(confirm && confirm->isEnabled());
        click(m_window, confirm);
        // Waits for the sheet to go, so that the caller's next click does not meet a sheet still
        // lying over the gallery.
        QTRY_VERIFY_WITH_TIMEOUT(!findVisibleWithPopups(m_window, QStringLiteral("moveMediaSheet")), kWait);
    }
    // The first id comes in through enterSelection and must not be toggled as well, or it would
    // drop out again. For ids {a, b}, a opens the selection and b is toggled in, giving a count of
    // 2. The list must not be empty.
    void select(GlobalGalleryBloc* bloc, const QList<qint64>& ids) {
        bloc->enterSelection(ids.first());
        for (qint64 id : ids.mid(1))
            bloc->toggleSelectedAt(id);
        QTRY_COMPARE(bloc->selectedCount(), ids.size());
    }

private slots:
    // Runs before each test, so that a service registered by one, such as the recording notices,
    // is not found by the next.
    void init() { sl().reset(); }

    void selectionBarArchiveDeleteStackAndBatchEdit() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        auto& store = server.state<StandinGalleryStore>();
        store.generate(0, 300, QDate::currentDate(), 2, 5, true);
        // A few busy recent days of four photos each.
        for (int d = 0; d < 5; ++d)
            for (int i = 0; i < 4; ++i) {
                StandinMediaRecord r;
                // Four photos at 9, 10, 11 and 12 o'clock on each of five days, today included.
                // The steps below each take a different day by skipping 0, 1, 2 or 3 of them, and
                // so need several days with enough single photos.
                r.shotAtSecs = QDateTime(QDate::currentDate().addDays(-d), QTime(9 + i, 0)).toSecsSinceEpoch();
                store.addMedia(0, r);
            }
        // The store is filled before the application starts, so that its first load already brings
        // the busy days.
        GalleryAppHarness app;
        QVERIFY(app.start(server, QStringLiteral("actor"), QStringLiteral("actor@quillane.test"),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml")));
        QQuickWindow* window = app.window();
        QTRY_VERIFY(window->isExposed());
        GlobalGalleryBloc* bloc = app.bloc();
        QVERIFY(bloc);
        const auto settle = [&] {
            QTRY_VERIFY_WITH_TIMEOUT(bloc->hasSkeleton() && !bloc->isSkeletonLoading(), kWait);
            // No running month loads is also true before the first one has begun, so the tree must
            // hold at least one file too. The totals are a text that stays empty until they have
            // arrived.
            QTRY_VERIFY_WITH_TIMEOUT(!bloc->totalFiles().isEmpty() && bloc->runningMonthLoads() == 0 &&
                                         !treeIds(bloc).isEmpty(),
                                     kWait);
        };
        settle();
        QQuickItem* bar = window->findChild<QQuickItem*>(QStringLiteral("gallerySelectionBar"));
        QVERIFY(bar);
        QCOMPARE(bar->height(), 0.0);

        // Archive one day: its files leave the timeline and the totals drop.
        QList<qint64> day = photosOfADay(bloc, 2);
        QVERIFY(!day.isEmpty());
        bloc->enterSelection(day.first());
        // The first photo is already selected at this point. The count of 2 checked below shows
        // that toggling a partly selected day completes it and does not flip the first photo out.
        bloc->toggleDay(QVariantList(day.begin(), day.end()));
        QTRY_VERIFY(bar->height() > 0);
        QCOMPARE(bloc->selectedCount(), day.size());
        shoot(window, QStringLiteral("bar_wide_personal.png"));
        const qint64 totalBefore = bloc->totalFiles().toLongLong();
        click(window, findVisible(window, QStringLiteral("selectionAction_archive")));
        QTRY_VERIFY(findLabelled(window, QStringLiteral("Archive")));
        shoot(window, QStringLiteral("archive_confirmation.png"));
        click(window, findLabelled(window, QStringLiteral("Archive")));
        QTRY_COMPARE_WITH_TIMEOUT(bloc->totalFiles().toLongLong(), totalBefore - day.size(), kWait);
        // The tree must be filled again before the archived ids are looked for, since an empty
        // tree would pass the check without proving anything.
        settle();
        for (qint64 id : day)
            QVERIFY(!treeIds(bloc).contains(id));
        QVERIFY(!bloc->isSelectionMode());

        // Delete another day: the files leave without a reload and the month count drops.
        day = photosOfADay(bloc, 2, 1);
        QVERIFY(!day.isEmpty());
        // The date is read before the delete, because the file can no longer be looked up
        // afterwards and its month is needed to find the count that has to drop.
        const MediaFilePtr first = GalleryTimelineOps::findFileById(bloc->state().loaded.items, day.first());
        const QDate date = first->shotAt->date();
        const qint64 monthBefore = skeletonMonthTotal(bloc, date.year(), date.month());
        bloc->enterSelection(day.first());
        bloc->toggleDay(QVariantList(day.begin(), day.end()));
        // Forgets the requests of the first load and of the archive step, so that the check for no
        // timeline request covers the delete alone.
        server.clearRequests();
        click(window, findVisible(window, QStringLiteral("selectionAction_delete")));
        QTRY_VERIFY(findLabelled(window, QStringLiteral("Delete")));
        shoot(window, QStringLiteral("delete_confirmation.png"));
        click(window, findLabelled(window, QStringLiteral("Delete")));
        // The count must fall by exactly the number of deleted files: with two selected, a month
        // of 20 has to read 18.
        QTRY_COMPARE_WITH_TIMEOUT(skeletonMonthTotal(bloc, date.year(), date.month()), monthBefore - day.size(),
                                  kWait);
        for (qint64 id : day)
            QVERIFY(!treeIds(bloc).contains(id));
        // A request that should not happen cannot be waited for, so a reload gets 300 ms to show
        // itself before the requests are counted.
        QTest::qWait(300);
        QCOMPARE(server.requestsTo(QStringLiteral("/gallery/timeline")).size(), 0);

        // Group two photos: a stack tile after the reload.
        const QList<qint64> pair = photosOfADay(bloc, 2, 2);
        // Both ends of the pair are used below, so an empty result has to stop the test here.
        QCOMPARE(pair.size(), 2);
        bloc->enterSelection(pair.first());
        bloc->toggleSelectedAt(pair.last());
        click(window, findVisible(window, QStringLiteral("selectionAction_stack")));
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->isSelectionMode(), kWait);
        settle();
        // While the reload is replacing the tree the file may be absent for a moment, so the
        // lookup is tested for null before stackCount is read. The first photo of the pair is the
        // one expected to stand for the stack.
        QTRY_VERIFY_WITH_TIMEOUT(GalleryTimelineOps::findFileById(bloc->state().loaded.items, pair.first()) &&
                                     GalleryTimelineOps::findFileById(bloc->state().loaded.items, pair.first())
                                             ->stackCount == 2,
                                 kWait);

        // Batch edit a date through the sheet and both pickers: the file moves to that day.
        const QList<qint64> one = photosOfADay(bloc, 1, 3);
        bloc->enterSelection(one.first());
        click(window, findVisible(window, QStringLiteral("selectionAction_edit")));
        QTRY_VERIFY(findVisible(window, QStringLiteral("batchEditDateRow")));
        // A click on the switch itself turns it on (once).
        click(window, findVisible(window, QStringLiteral("batchEditDateRowSwitch")));
        QTRY_VERIFY(findVisible(window, QStringLiteral("batchEditPickButton")));
        shoot(window, QStringLiteral("batch_edit_sheet.png"));
        click(window, findVisible(window, QStringLiteral("batchEditPickButton")));
        QTRY_VERIFY(findVisible(window, QStringLiteral("monthGrid")));
        const QDate target(QDate::currentDate().year() - 1, 1, 15);
        // Back to January of last year.
        const QDate today = QDate::currentDate();
        // Counts the clicks from today's month back to January of last year, so the grid has to
        // open on today's month. In June 2024 that is 1 * 12 + 6 - 1 = 17 clicks; in any January
        // it is 12.
        const int steps = (today.year() - target.year()) * 12 + today.month() - target.month();
        for (int i = 0; i < steps; ++i)
            click(window, findVisible(window, QStringLiteral("previousMonth")));
        // Day cells are named by year, month and day, as in day_2023_1_15.
        click(window, findVisible(window, QStringLiteral("day_%1_1_15").arg(target.year())));
        shoot(window, QStringLiteral("batch_edit_date_picker.png"));
        click(window, findVisible(window, QStringLiteral("datePickerConfirm")));
        QTRY_VERIFY(findVisible(window, QStringLiteral("hourTumbler")));
        shoot(window, QStringLiteral("batch_edit_time_picker.png"));
        click(window, findVisible(window, QStringLiteral("timePickerConfirm")));
        // The time picker must be gone before Apply is clicked, as it stands over the sheet that
        // holds the button.
        QTRY_VERIFY(!findVisible(window, QStringLiteral("hourTumbler")));
        click(window, findVisible(window, QStringLiteral("batchEditApply")));
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->isSelectionMode(), kWait);
        // Checks the server's own record first; what the gallery shows of the change is checked
        // after the month is loaded below.
        QTRY_COMPARE_WITH_TIMEOUT(store.find(one.first())->date(), target, kWait);
        settle();
        // Months load when they come into view, and January of last year is far from the top, so
        // it is asked for by hand. Without this the lookup of the moved file could find nothing
        // although the edit went through.
        bloc->requestVisibleMonths({GlobalGalleryBloc::monthKeyText(target.year(), 1)});
        QTRY_VERIFY_WITH_TIMEOUT(bloc->isMonthLoaded(GlobalGalleryBloc::monthKeyText(target.year(), 1)), kWait);
        const MediaFilePtr moved = GalleryTimelineOps::findFileById(bloc->state().loaded.items, one.first());
        QVERIFY(moved && moved->shotAt && moved->shotAt->date().month() == 1);

        // The bar in a family: an editor without delete, a viewer with the count and the cross only.
        day = photosOfADay(bloc, 2);
        bloc->enterSelection(day.first());
        bloc->toggleSelectedAt(day.last());
        FamilyRolesCatalogEntity catalog;
        FamilyRoleDefEntity editor;
        editor.code = codeOf(FamilyRole::editor);
        // Delete is left out of this list on purpose of the check below: the bar must then hide
        // that action while still offering archive. The viewer's role gets no functions at all.
        editor.functions = {QStringLiteral("edit_media"), QStringLiteral("move_media_between_albums"),
                            QStringLiteral("stack_media"), QStringLiteral("hide_media"),
                            QStringLiteral("archive_media")};
        FamilyRoleDefEntity viewer;
        viewer.code = codeOf(FamilyRole::memberView);
        catalog.roles = {editor, viewer};
        // Only the bar is given the family's permissions. The gallery and its selection stay as
        // they were, so the change in the actions comes from the role alone.
        bar->setProperty("permissions", QVariant::fromValue(WorkspacePermissions(
                                            WorkspaceScope::family(7, QStringLiteral("Clan"), false, FamilyRole::editor),
                                            &catalog, nullptr)));
        // Waits for the action that has to vanish; once it is gone the bar has taken in the new
        // permissions, and the checks after it can be made at once.
        QTRY_VERIFY(!findVisible(window, QStringLiteral("selectionAction_delete")));
        QVERIFY(findVisible(window, QStringLiteral("selectionAction_archive")));
        shoot(window, QStringLiteral("bar_wide_family_editor.png"));
        bar->setProperty("permissions", QVariant::fromValue(WorkspacePermissions(
                                            WorkspaceScope::family(7, QStringLiteral("Clan"), false, FamilyRole::memberView),
                                            &catalog, nullptr)));
        QTRY_VERIFY(!findVisible(window, QStringLiteral("selectionAction_archive")));
        QVERIFY(findVisible(window, QStringLiteral("selectionClose")));
        QVERIFY(findVisible(window, QStringLiteral("selectionCount")));
        shoot(window, QStringLiteral("bar_family_viewer.png"));
        // Gives the bar back the permissions of the current workspace, since the steps below look
        // for the archive action again.
        bar->setProperty("permissions", QVariant::fromValue(WorkspacePermissions::current()));

        // A short window: the folding bar, folded for every new selection.
        window->resize(1200, 760);
        QTRY_VERIFY(findVisible(window, QStringLiteral("selectionHandle")));
        QVERIFY(!findVisible(window, QStringLiteral("selectionAction_archive")));
        shoot(window, QStringLiteral("bar_narrow_collapsed.png"));
        click(window, findVisible(window, QStringLiteral("selectionHandle")));
        QTRY_VERIFY(findVisible(window, QStringLiteral("selectionAction_archive")));
        shoot(window, QStringLiteral("bar_narrow_expanded.png"));
        // Fetched through the QML engine by its type id, so that this is the same object the
        // window's QML is bound to and choosing a theme repaints it.
        auto* theme = app.engine.singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
        QVERIFY(theme);
        theme->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme->dark());
        shoot(window, QStringLiteral("bar_narrow_expanded_dark.png"));
        click(window, findVisible(window, QStringLiteral("selectionClose")));
        QTRY_VERIFY(!bloc->isSelectionMode());
        // The bar was left unfolded when the last selection closed. A new selection must start
        // folded again, with the handle in view and the actions hidden.
        bloc->enterSelection(day.first());
        QTRY_VERIFY(findVisible(window, QStringLiteral("selectionHandle")));
        QVERIFY(!findVisible(window, QStringLiteral("selectionAction_archive")));

        window->resize(1440, 900);
        QTRY_VERIFY(findVisible(window, QStringLiteral("selectionAction_archive")));
        shoot(window, QStringLiteral("bar_wide_personal_dark.png"));
        click(window, findVisible(window, QStringLiteral("selectionAction_edit")));
        QTRY_VERIFY(findVisible(window, QStringLiteral("batchEditDateRow")));
        click(window, findVisible(window, QStringLiteral("batchEditDescriptionRow")));
        shoot(window, QStringLiteral("batch_edit_sheet_dark.png"));
        theme->choose(QStringLiteral("light"));
        app.engine.clearComponentCache();
    }

    void moveAndCopyTheSelection() {
        StandinServer server;
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        auto& media = server.state<StandinGalleryStore>();
        GalleryAppHarness app;
        auto& auth = server.state<StandinAuthStore>();
        // The account is made here and not by the harness, because its id is needed to put photos,
        // albums and a family in place before the application starts with its token.
        StandinAccount& me = auth.addAccount(QStringLiteral("mover"), QStringLiteral("mover@quillane.test"),
                                             QStringLiteral("correct horse battery"));
        const qint64 space = media.personalSpace(me.id);
        // Today: two photos in "Lisbon", two in no album; a family of the user's with an album.
        QList<qint64> inAlbum, loose;
        // Photos 0 and 1 go to the Lisbon list and 2 and 3 to the loose one. All four lie on
        // today's date, so both kinds are in the same month of the tree.
        for (int i = 0; i < 4; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = QDateTime(QDate::currentDate(), QTime(9 + i, 0)).toSecsSinceEpoch();
            (i < 2 ? inAlbum : loose).append(media.addMedia(space, r));
        }
        auto& albums = server.state<StandinAlbumsStore>();
        albums.addPersonal(me.id, QStringLiteral("My Archive"), true);
        const qint64 lisbon = albums.addPersonal(me.id, QStringLiteral("Lisbon")).id;
        const qint64 porto = albums.addPersonal(me.id, QStringLiteral("Porto")).id;
        for (qint64 id : inAlbum)
            media.addToAlbum(lisbon, id);
        auto& families = server.state<StandinFamiliesStore>();
        const qint64 familyId = families.addFamily(QStringLiteral("Harbour"), me.id).id;
        const qint64 shared = albums.addFamily(familyId, QStringLiteral("Shared")).id;
        QVERIFY(app.start(server.baseUrl(), auth.issueToken(me.id),
                          QStringLiteral(GALLERY_TEST_DIR "/GalleryViewWindow.qml")));
        m_window = app.window();
        QTRY_VERIFY(m_window->isExposed());
        auto notices = std::make_shared<RecordingNotices>();
        // The locator and the test share the object, so the test can read the notices the
        // application sends. It is registered before the first move, the first step whose notice
        // is checked.
        sl().registerSingleton<ISnackbarService>(notices);
        GlobalGalleryBloc* bloc = app.bloc();
        QVERIFY(bloc);
        // Returns a bool so that the waits can poll it. One photo of each kind must be in the
        // tree, since no running loads alone would also be true before the loads begin.
        const auto settled = [&] {
            return bloc->hasSkeleton() && !bloc->isSkeletonLoading() && bloc->runningMonthLoads() == 0 &&
                   treeIds(bloc).contains(inAlbum.first()) && treeIds(bloc).contains(loose.first());
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), kWait);

        // Files in no album: the sheet, then "Nothing was moved"; nothing sent, the selection stays.
        select(bloc, loose);
        server.clearRequests();
        click(m_window, findVisible(m_window, QStringLiteral("selectionAction_move")));
        chooseAlbumAndConfirm(porto);
        QTRY_COMPARE_WITH_TIMEOUT(notices->shown, QStringList{QStringLiteral("Nothing was moved")}, kWait);
        // Checked after the notice has come, when the move is over, so a request would already
        // have been recorded.
        QVERIFY(server.requestsTo(QStringLiteral("/media/move-between-albums")).isEmpty());
        QVERIFY(bloc->isSelectionMode());
        QCOMPARE(bloc->selectedCount(), loose.size());
        // A move that moved nothing keeps its selection, so it is ended by hand before the next
        // one is built.
        bloc->exitSelection();

        // The two of Lisbon into Porto: one request from Lisbon, the notice, and the gallery reloads.
        select(bloc, inAlbum);
        notices->shown.clear();
        click(m_window, findVisible(m_window, QStringLiteral("selectionAction_move")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisibleWithPopups(m_window, QStringLiteral("moveMediaSourceLine")), kWait);
        shoot(m_window, QStringLiteral("gallery_move_sheet.png"));
        // Cleared once the sheet is open and before the move is confirmed, so that the timeline
        // request awaited below can only be a new one and not that of the first load.
        server.clearRequests();
        chooseAlbumAndConfirm(porto);
        QTRY_COMPARE_WITH_TIMEOUT(notices->shown, QStringList{QStringLiteral("Moved 2 items → Porto")}, kWait);
        const auto moves = server.requestsTo(QStringLiteral("/media/move-between-albums"));
        // Both files come from the same album, so they must travel in one request and not one
        // each.
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.first().object().value(QStringLiteral("source_album_id")).toInteger(), lisbon);
        for (qint64 id : inAlbum)
            QVERIFY(media.albumMedia(porto).contains(id) && !media.albumMedia(lisbon).contains(id));
        QTRY_VERIFY_WITH_TIMEOUT(!bloc->isSelectionMode(), kWait);
        // The old tree still satisfies settled() until the reload begins. Waiting for the timeline
        // request first keeps the next wait from passing on the old state.
        QTRY_VERIFY_WITH_TIMEOUT(!server.requestsTo(QStringLiteral("/gallery/timeline")).isEmpty(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), kWait);
        // The reloaded files name their new album.
        QCOMPARE(GalleryTimelineOps::findFileById(bloc->state().loaded.items, inAlbum.first())->albumId.value_or(0), porto);

        // Copy them into the family's album: copied there, kept here, the selection ends, no reload.
        select(bloc, inAlbum);
        notices->shown.clear();
        // Drops the timeline request made by the reload after the move, which would otherwise
        // break the check that copying causes none.
        server.clearRequests();
        click(m_window, findVisible(m_window, QStringLiteral("selectionAction_copy")));
        chooseAlbumAndConfirm(shared);
        QTRY_COMPARE_WITH_TIMEOUT(notices->shown, QStringList{QStringLiteral("Copied 2 items → Shared")}, kWait);
        QCOMPARE(server.requestsTo(QStringLiteral("/media/copy-between-albums")).size(), 1);
        QCOMPARE(media.albumMedia(shared).size(), 2);
        // Porto still holding its two files is what sets a copy apart from a move.
        QCOMPARE(media.albumMedia(porto).size(), 2);
        QTRY_VERIFY(!bloc->isSelectionMode());
        // Lets the window run on for some frames, so that a reload set off by the end of the
        // selection has a chance to show before its absence is checked.
        waitFrames(m_window);
        QVERIFY(server.requestsTo(QStringLiteral("/gallery/timeline")).isEmpty());
        app.engine.clearComponentCache();
    }
};

// Creates the GUI application object the windows need and runs the private slots in the order they
// are declared, with init() before each test.
QTEST_MAIN(TestGalleryActionsUi)
#include "tst_gallery_actions_ui.moc"
