// The trash screen under a display against the stand-in, in a window that hosts the section as the
// desktop home does: the grid with its notice, the selection bar, restore, the purge countdown,
// the restore-deleted dialog with its not-enough-room notice, emptying, the family trash and the
// title-only state of a family whose role may not delete. With QUILLANE_SHOTS_DIR set it saves a
// picture of each state there.
#include "../home/home_test_support.h"

#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/services/snackbar_service.h"
#include "pages_at_rest.h"
#include "presentation/trash/trash_bloc.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_media_ops.h"
#include "standin_bad_answers.h"
#include "standin_media_store.h"
#include "standin_trash_seed.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_DECLARE_METATYPE(BadAnswer)

namespace {
// Each opener sets answer back to 'none', so a test can tell a dialog still open from one that has
// answered. The restore dialog's undefined is turned into 'nothing', which keeps a cancel apart
// from both. The openers return the dialog so that a test can reach its properties.
const char* kWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
    "ApplicationWindow { width: 1280; height: 860; visible: true; color: Theme.colors.background\n"
    "  property var answer: 'none'\n"
    "  TrashPage { id: trash; objectName: 'trashHost'; anchors.fill: parent; embedded: true }\n"
    "  AppNoticeHost { objectName: 'noticeHost' }\n"
    "  function openPurge(count) { answer = 'none'; return TrashDialogs.showPurgeConfirm(trash, count, '', '', function(v) { answer = v }) }\n"
    "  function openRestoreDeleted(days) { answer = 'none'; return TrashDialogs.showRestoreDeleted(trash, days, ['Today', 'Yesterday', 'Last 3 days', 'Last week', 'Restore all'], function(v) { answer = v === undefined ? 'nothing' : v }) }\n"
    "}\n";

// Walks visual children, parents before their descendants, so find() and dialogButton() return the
// outermost match first.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}
} // namespace

class TestTrashUi : public QObject {
    Q_OBJECT
    SignedInStandin m_standin;
    // Deleted in cleanupTestCase. The window is one of the engine's root objects and goes with it,
    // so m_window must not be deleted separately.
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;
    // Zero means not found yet; initTestCase relies on that to keep the first owned family and to
    // check that both kinds turned up.
    qint64 m_ownFamily = 0;
    qint64 m_viewingFamily = 0;
    qint64 m_crampedFamily = 0;

    // The list is a snapshot, built anew at each call. Its raw pointers should not be kept across
    // a wait, since events handled there may destroy delegates or dialogs.
    QList<QQuickItem*> items() {
        // From the window's root, so that the overlay with the dialogs is searched too.
        QQuickItem* root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        QList<QQuickItem*> out;
        collect(root, out);
        return out;
    }
    // Takes the first visible match, even one scrolled outside the window, which findAll() would
    // leave out. The null result lets callers poll it as a condition or assert that an item is
    // absent.
    QQuickItem* find(const QString& name) {
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // What a user sees of that name, top to bottom and left to right (a grid keeps delegates it
    // laid out elsewhere until it lays out again).
    QList<QQuickItem*> findAll(const QString& name) {
        QList<QQuickItem*> out;
        // An item counts as seen when its centre lies in the window: at a height of 860, a cell
        // centred at y = 900 is left out although it reports itself visible.
        const QRectF window(0, 0, m_window->width(), m_window->height());
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible() &&
                window.contains(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))))
                out.append(item);
        // Comparing (y, x) pairs gives reading order: a cell at x 200, y 100 comes before one at x
        // 0, y 300. Index 0 is thus the top left item.
        std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) {
            const QPointF pa = a->mapToScene(QPointF()), pb = b->mapToScene(QPointF());
            return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
        });
        return out;
    }
    // The index-th of what a user sees of that name, once it stands still where it is seen.
    QQuickItem* seenAtRest(const QString& name, int index) {
        // The lookup is passed as a function so it can be repeated while the view settles. An
        // index beyond the list gives null, for example index 1 while a single cell is laid out.
        return foundAtRest([&]() -> QQuickItem* {
            const QList<QQuickItem*> seen = findAll(name);
            return index < seen.size() ? seen.at(index) : nullptr;
        });
    }
    // The action button of the open dialog whose label starts with `label`.
    QQuickItem* dialogButton(const QString& label) {
        // Matching by prefix finds the purge button both as "Delete forever (3)" and as "Delete
        // forever". The test for a primary property, whatever its value, leaves out other items
        // that merely have a label.
        for (auto* item : items())
            if (item->isVisible() && item->property("label").toString().startsWith(label) &&
                item->inherits("QQuickItem") && item->property("primary").isValid())
                return item;
        return nullptr;
    }
    // Without the environment variable this returns before the wait, so ordinary runs don't pay
    // for the pictures. A failed save marks the test as failed, but the macro returns only from
    // this helper and the calling test goes on.
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(300);
        QVERIFY(m_window->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    void click(QQuickItem* item) {
        QVERIFY(item);
        // The waits below run the event loop, in which the item may be destroyed. The guarded
        // pointer then turns null and the test fails with a message instead of touching a dead
        // item.
        const QPointer<QQuickItem> target(item);
        QVERIFY(itemAtRest(item));
        QTest::qWait(250);
        QVERIFY2(target, "the item went away before the click");
        // The centre is worked out after the waits, so the click lands where the item is now and
        // not where it was when found.
        const QPointF p = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, p.toPoint());
    }
    // Clicks a bare point, for places where there is no item to name, such as the area outside a
    // dialog.
    void clickAt(QPoint p) { QTest::mouseClick(m_window, Qt::LeftButton, {}, p); }
    // Read from the page each time because switching family changes it. Null means either that no
    // trash screen is visible or that the screen has no bloc.
    TrashBloc* bloc() {
        QQuickItem* screen = find(QStringLiteral("trashScreen"));
        return screen ? screen->property("bloc").value<TrashBloc*>() : nullptr;
    }
    // Gives an empty string while no notice is showing, so a poll for a text waits for the notice
    // and its wording together.
    QString notice() {
        QQuickItem* host = m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost"));
        return host && host->property("showing").toBool() ? host->property("currentText").toString() : QString();
    }
    // Functions written in QML take and return var, so the argument and the result must both
    // travel as QVariant for invokeMethod to match them. A failed call leaves the variant empty
    // and yields null.
    QObject* openDialog(const char* opener, const QVariant& arg) {
        QVariant dialog;
        QMetaObject::invokeMethod(m_window, opener, Q_RETURN_ARG(QVariant, dialog), Q_ARG(QVariant, arg));
        return dialog.value<QObject*>();
    }
    // A bloc must exist before its flags can be read. Loading, mutating and fetching a further
    // page must all be over; the wider limit of 15 s leaves room for slow or delayed answers.
    void waitIdle() {
        QTRY_VERIFY(bloc());
        QTRY_VERIFY_WITH_TIMEOUT(!bloc()->isLoading() && !bloc()->isMutating() && !bloc()->isLoadingMore(), 15000);
    }
    // The third argument is derived from the role, so the two can't contradict each other.
    void selectFamily(qint64 id, FamilyRole role) {
        sl().get<WorkspaceCubit>()->selectFamily(id, QStringLiteral("Family"), role == FamilyRole::owner, role);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_standin.start());
        auto& store = m_standin.server.state<StandinMediaStore>();
        const qint64 personal = store.personalSpace(m_standin.accountId);
        // 460 media, 450 of them in the trash; two deleted forever yesterday.
        for (int i = 0; i < 462; ++i) {
            StandinMediaRecord r;
            // Shots lie one hour apart, with record 0 the newest.
            r.shotAtSecs = 1700000000 - qint64(i) * 3600;
            r.pool = quint8(i % 24);
            r.sizeBytes = 2'400'000;
            r.width = 4000;
            r.height = 3000;
            // Records 0 to 449 are trashed one second apart, the last at 1759999551, so their
            // trash times follow the same order as their shot times. Records 450 to 461 get no
            // trash time.
            if (i < 450)
                r.trashedAtSecs = 1760000000 - i;
            const qint64 id = store.addMedia(personal, r);
            // Only records 460 and 461 come here. The purged entry copies the record and its
            // extras, so it has to be made before store.remove() takes the original away. That
            // leaves 460 media.
            if (i >= 460) {
                auto& trash = m_standin.server.state<StandinTrashStore>();
                StandinMediaRecord* rec = store.find(id);
                // The time is counted back from the present clock, not from a fixed date, so that
                // the deletion falls within the dialog's "Yesterday" on whatever day the test
                // runs.
                trash.purged.insert(id, StandinPurgedMedia{personal, QDateTime::currentSecsSinceEpoch() - 86400,
                                                           *rec, store.extra(id), store.fileHash(*rec), {}, {}});
                store.remove(id);
            }
        }
        auto& families = m_standin.server.state<StandinFamiliesStore>();
        for (const StandinFamily* family : families.familiesOf(m_standin.accountId)) {
            const QString role = family->roles.value(m_standin.accountId);
            // The first owned family wins. For the view-only role below, the last match wins.
            if (role == u"owner" && !m_ownFamily)
                m_ownFamily = family->id;
            if (role == u"member_view")
                m_viewingFamily = family->id;
        }
        QVERIFY(m_ownFamily && m_viewingFamily);
        const qint64 ownSpace = StandinMediaStore::familySpace(m_ownFamily);
        for (int i = 0; i < 12; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = 1700000000 - qint64(i) * 3600;
            r.pool = quint8(i % 24);
            // Seven of the twelve get a trash time and five get 0, which leaves them out of the
            // trash; familyTrashes and the failed-load test both expect a total of 7.
            r.trashedAtSecs = i < 7 ? 1760000000 - i : 0;
            store.addMedia(ownSpace, r);
        }
        m_crampedFamily = standinAddCrampedFamily(m_standin.server, m_standin.accountId, QStringLiteral("Attic"));

        m_engine = new QQmlApplicationEngine;
        // The engine is configured before any QML is loaded, since the window's source imports the
        // Quillane module at once.
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(kWindow);
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The notice host exists only after the window has loaded. Attaching it is what lets
        // notice() read the messages that the service shows.
        sl().get<SnackbarServiceImpl>()->attachPresenter(m_window->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
    }
    void cleanupTestCase() {
        // The engine goes first, taking the page with it, while the services the page works with
        // are still registered.
        delete m_engine;
        sl().reset();
    }

    void gridPagesThroughTheTrash() {
        // This test runs first and sees the full seeded trash; the later ones count on it
        // restoring and deleting nothing.
        waitIdle();
        QCOMPARE(bloc()->total(), qint64(450));
        QVERIFY(find(QStringLiteral("trashQuotaNotice")));
        QVERIFY(find(QStringLiteral("trashRetentionLine")));
        QVERIFY(find(QStringLiteral("trashEmptyButton")));
        QVERIFY(!find(QStringLiteral("trashSelectionBar")));
        QTest::qWait(1500); // the thumbnails
        shoot(QStringLiteral("trash_grid_light"));
        // The singleton is taken from the engine that shows the window, so the change of theme
        // reaches the page on screen.
        auto* theme = m_engine->singletonInstance<ThemeSettings*>(qmlTypeId("Quillane", 1, 0, "ThemeSettings"));
        QVERIFY(theme);
        const QString before = theme->storedId();
        theme->choose(QStringLiteral("dark"));
        QTRY_VERIFY(theme->dark());
        QTest::qWait(1500);
        shoot(QStringLiteral("trash_grid_dark"));
        // Puts the earlier theme back so that later pictures don't depend on this test. If no id
        // was stored, light is chosen.
        theme->choose(before.isEmpty() ? QStringLiteral("light") : before);
        // Scrolling to the end pages in the rest.
        QQuickItem* grid = find(QStringLiteral("trashGrid"));
        QVERIFY(grid);
        // Each round jumps to the present end of the content and then waits until the load is
        // over, so the next jump starts from the grown height. The limit of 40 rounds keeps a
        // stuck pager from looping forever; the comparison after the loop then reports the
        // shortfall.
        for (int i = 0; i < 40 && bloc()->state().files.size() < 450; ++i) {
            grid->setProperty("contentY", grid->property("contentHeight").toReal());
            QTest::qWait(100);
            waitIdle();
        }
        QCOMPARE(bloc()->state().files.size(), 450);
        // Back to the top through the view, which lays its cells out again at once (a jump of
        // contentY right after pages were appended could leave the cells of the end laid out).
        QMetaObject::invokeMethod(grid, "positionViewAtBeginning");
        QTRY_VERIFY(findAll(QStringLiteral("trashCellCheck")).size() > 3);
    }

    void selectsAndRestores() {
        waitIdle();
        // The page is the one the previous test scrolled, so the check boxes have to be laid out
        // in view before the first is picked.
        QTRY_VERIFY(findAll(QStringLiteral("trashCellCheck")).size() > 3);
        click(seenAtRest(QStringLiteral("trashCellCheck"), 0));
        QTRY_VERIFY(find(QStringLiteral("trashSelectionBar")));
        // With a selection, a tap on a tile toggles it.
        QTRY_VERIFY(findAll(QStringLiteral("trashCell")).size() > 1);
        // The second tile is tapped because the first is already selected: another tap on that one
        // would clear it, and the count would not reach 2.
        click(seenAtRest(QStringLiteral("trashCell"), 1));
        QTRY_COMPARE(bloc()->selectedCount(), 2);
        shoot(QStringLiteral("trash_selection_bar"));
        // The ids are copied now, because the selection is gone after the restore and they are
        // needed to look the files up in the server's store.
        const QList<qint64> chosen = bloc()->state().selectedIds;

        // The answer is held back for 1.5 s so that the busy layer stays up long enough to be
        // found and photographed. It applies to one request, so later restores run at full speed.
        m_standin.server.setFault(QStringLiteral("/media/restore"), StandinFault{.delayMs = 1500, .times = 1});
        click(find(QStringLiteral("trashRestoreButton")));
        QTRY_VERIFY(find(QStringLiteral("trashMutatingLayer")));
        shoot(QStringLiteral("trash_mutating"));
        waitIdle();
        QTRY_COMPARE(notice(), QStringLiteral("Files restored"));
        QCOMPARE(bloc()->total(), qint64(448));
        QVERIFY(!find(QStringLiteral("trashSelectionBar")));
        auto& store = m_standin.server.state<StandinMediaStore>();
        // Checks the server's own records too, so a page that merely hid the two files would not
        // pass.
        for (const qint64 id : chosen)
            QVERIFY(!store.find(id)->trashed());
    }

    void purgeDialogCountsDown() {
        QObject* dialog = openDialog("openPurge", 2);
        QVERIFY(dialog);
        // An hour between ticks keeps the dialog's own timer out of the way. Three ticks by hand
        // then lead from (3) through (2) and (1) to the enabled button.
        dialog->setProperty("tickInterval", 3600000); // the test ticks by hand
        QTRY_VERIFY(dialogButton(QStringLiteral("Delete forever")));
        QCOMPARE(dialogButton(QStringLiteral("Delete forever"))->property("label").toString(),
                 QStringLiteral("Delete forever (3)"));
        QVERIFY(!dialogButton(QStringLiteral("Delete forever"))->isEnabled());
        QMetaObject::invokeMethod(dialog, "tick");
        QTRY_COMPARE(dialogButton(QStringLiteral("Delete forever"))->property("label").toString(),
                     QStringLiteral("Delete forever (2)"));
        shoot(QStringLiteral("trash_purge_dialog_2"));
        // Neither a click outside nor Escape closes it.
        clickAt(QPoint(20, 20));
        QTest::keyClick(m_window, Qt::Key_Escape);
        // Gives a dialog that was wrongly closing time to disappear before its button is looked
        // for; an immediate check could still find it.
        QTest::qWait(200);
        QVERIFY(dialogButton(QStringLiteral("Delete forever")));
        QCOMPARE(m_window->property("answer").toString(), QStringLiteral("none"));
        QMetaObject::invokeMethod(dialog, "tick");
        QCOMPARE(dialogButton(QStringLiteral("Delete forever"))->property("label").toString(),
                 QStringLiteral("Delete forever (1)"));
        // At (1) the button must still refuse clicks; only the tick that removes the number
        // enables it.
        QVERIFY(!dialogButton(QStringLiteral("Delete forever"))->isEnabled());
        QMetaObject::invokeMethod(dialog, "tick");
        QTRY_VERIFY(dialogButton(QStringLiteral("Delete forever"))->isEnabled());
        QCOMPARE(dialogButton(QStringLiteral("Delete forever"))->property("label").toString(),
                 QStringLiteral("Delete forever"));
        shoot(QStringLiteral("trash_purge_dialog_enabled"));
        click(dialogButton(QStringLiteral("Delete forever")));
        // The value is compared as a boolean variant, so the waiting text 'none' can't be mistaken
        // for a yes.
        QTRY_COMPARE(m_window->property("answer"), QVariant(true));

        // Cancel answers false at once; the real timer counts down on its own and then stops.
        dialog = openDialog("openPurge", 1);
        QTRY_VERIFY(dialogButton(QStringLiteral("Cancel")));
        click(dialogButton(QStringLiteral("Cancel")));
        QTRY_COMPARE(m_window->property("answer"), QVariant(false));
    }

    void restoreDeletedDialogAnswersAPeriod() {
        QObject* dialog = openDialog("openRestoreDeleted", 30);
        QVERIFY(dialog);
        // Five rows match the five labels that the window's opener passes in.
        QTRY_COMPARE(findAll(QStringLiteral("trashPeriodRow")).size(), 5);
        QCOMPARE(dialog->property("chosen").toInt(), 0);
        // Row 1 is chosen and not the preselected row 0: the text 'none' converts to 0 as well, so
        // an answer of 0 would not show that the dialog had answered.
        click(seenAtRest(QStringLiteral("trashPeriodRow"), 1));
        QTRY_COMPARE(dialog->property("chosen").toInt(), 1);
        shoot(QStringLiteral("trash_restore_deleted_dialog"));
        click(dialogButton(QStringLiteral("Restore")));
        QTRY_COMPARE(m_window->property("answer").toInt(), 1);

        openDialog("openRestoreDeleted", 30);
        QTRY_VERIFY(dialogButton(QStringLiteral("Cancel")));
        click(dialogButton(QStringLiteral("Cancel")));
        // Cancel hands back undefined, which the opener turns into 'nothing'; no period index can
        // be confused with it.
        QTRY_COMPARE(m_window->property("answer").toString(), QStringLiteral("nothing"));

        openDialog("openRestoreDeleted", 30);
        QTRY_VERIFY(dialogButton(QStringLiteral("Cancel")));
        // Unlike the purge dialog, this one closes on a click outside and answers just as Cancel
        // does.
        clickAt(QPoint(20, 20));
        QTRY_COMPARE(m_window->property("answer").toString(), QStringLiteral("nothing"));
        // Waits for the dialog to be gone, so that it can't cover the page when the next test
        // starts clicking.
        QTRY_VERIFY(!dialogButton(QStringLiteral("Cancel")));
    }

    // The main road through the screen: delete forever behind the countdown, restore yesterday's
    // deleted media, empty the trash.
    void purgesRestoresDeletedAndEmpties() {
        waitIdle();
        QTRY_VERIFY(!findAll(QStringLiteral("trashCellCheck")).isEmpty());
        click(seenAtRest(QStringLiteral("trashCellCheck"), 0));
        QTRY_COMPARE(bloc()->selectedCount(), 1);
        // Noted before the purge clears the selection. The same id is looked up twice, first to
        // see it gone and later to see it back.
        const qint64 purged = bloc()->state().selectedIds.first();
        click(find(QStringLiteral("trashPurgeButton")));
        QTRY_VERIFY(dialogButton(QStringLiteral("Delete forever")));
        // Here the countdown runs on its own timer, and 5 s gives it room to get through its three
        // numbers.
        QTRY_VERIFY_WITH_TIMEOUT(dialogButton(QStringLiteral("Delete forever"))->isEnabled(), 5000);
        click(dialogButton(QStringLiteral("Delete forever")));
        waitIdle();
        QTRY_COMPARE(notice(), QStringLiteral("Files permanently deleted"));
        // The record must be absent from the media store, not merely marked as trashed.
        QVERIFY(!m_standin.server.state<StandinMediaStore>().find(purged));

        click(find(QStringLiteral("trashRestoreDeletedButton")));
        QTRY_COMPARE(findAll(QStringLiteral("trashPeriodRow")).size(), 5);
        // Row 1 reaches back to yesterday, so it takes in the two records seeded as one day old
        // and the file purged a moment ago.
        click(seenAtRest(QStringLiteral("trashPeriodRow"), 1));
        click(dialogButton(QStringLiteral("Restore")));
        waitIdle();
        QTRY_COMPARE(notice(), QStringLiteral("Files restored"));
        // Yesterday's two and today's one are back in the gallery.
        QVERIFY(m_standin.server.state<StandinMediaStore>().find(purged));

        // Read before emptying, because the dialog must name this number and it is lost once the
        // trash is empty.
        const qint64 total = bloc()->total();
        click(find(QStringLiteral("trashEmptyButton")));
        QTRY_VERIFY(dialogButton(QStringLiteral("Delete forever")));
        bool namesTotal = false;
        // The sentence may stand inside a longer text, so every visible item with a text is
        // searched for it.
        for (auto* item : items())
            if (item->isVisible() && item->property("text").toString().contains(
                                         QStringLiteral("All %1 file(s)").arg(total)))
                namesTotal = true;
        QVERIFY(namesTotal);
        QTRY_VERIFY_WITH_TIMEOUT(dialogButton(QStringLiteral("Delete forever"))->isEnabled(), 5000);
        click(dialogButton(QStringLiteral("Delete forever")));
        waitIdle();
        QTRY_VERIFY(find(QStringLiteral("trashEmptyView")));
        // With nothing left to delete the emptying button goes, while restoring deleted media
        // stays on offer, since it works on files that are no longer in the trash.
        QVERIFY(!find(QStringLiteral("trashEmptyButton")));
        QVERIFY(find(QStringLiteral("trashRestoreDeletedButton")));
        QTRY_COMPARE(notice(), QStringLiteral("Trash emptied"));
        shoot(QStringLiteral("trash_empty"));
    }

    void familyTrashes() {
        // The owned family: its own trash.
        m_standin.server.clearRequests();
        selectFamily(m_ownFamily, FamilyRole::owner);
        // The family is checked before waitIdle(): the bloc of the former space may already be
        // idle, and waiting on it alone would end too early.
        QTRY_VERIFY(bloc() && bloc()->familyId() == std::optional<qint64>(m_ownFamily));
        waitIdle();
        QCOMPARE(bloc()->total(), qint64(7));
        // Exactly one request shows that switching family loads its trash once and not twice.
        QCOMPARE(m_standin.server.requestsTo(QStringLiteral("/families/%1/trash").arg(m_ownFamily)).size(), 1);

        // A nearly full family: restoring its deleted media is refused for want of room.
        selectFamily(m_crampedFamily, FamilyRole::owner);
        QTRY_VERIFY(bloc() && bloc()->familyId() == std::optional<qint64>(m_crampedFamily));
        waitIdle();
        click(find(QStringLiteral("trashRestoreDeletedButton")));
        QTRY_VERIFY(dialogButton(QStringLiteral("Restore")));
        QTRY_COMPARE(findAll(QStringLiteral("trashPeriodRow")).size(), 5); // the dialog has risen into view
        // The last row, "Restore all", takes in the widest period.
        click(seenAtRest(QStringLiteral("trashPeriodRow"), 4));
        click(dialogButton(QStringLiteral("Restore")));
        waitIdle();
        // Only the fixed start and two words are compared, since the sizes in the message depend
        // on the seeded family.
        QTRY_VERIFY(notice().startsWith(QStringLiteral("Not enough space to restore: ")));
        QVERIFY(notice().contains(QStringLiteral("needed")) && notice().contains(QStringLiteral("free")));
        shoot(QStringLiteral("trash_not_enough_room"));

        // A role that may not delete: only the title, nothing loaded.
        m_standin.server.clearRequests();
        selectFamily(m_viewingFamily, FamilyRole::memberView);
        // The screen has to be found first. bloc() is also null when there is no screen, so the
        // next check would otherwise prove nothing.
        QTRY_VERIFY(find(QStringLiteral("trashScreen")));
        QTRY_VERIFY(!bloc());
        QVERIFY(find(QStringLiteral("trashTitle")));
        QVERIFY(!find(QStringLiteral("archiveScopeSelector")));
        QVERIFY(!find(QStringLiteral("trashManageBar")));
        // Leaves time for an unwanted request to reach the server before its absence is asserted.
        QTest::qWait(300);
        QVERIFY(m_standin.server.requestsTo(QStringLiteral("/families/%1/trash").arg(m_viewingFamily)).isEmpty());
        shoot(QStringLiteral("trash_title_only"));
        sl().get<WorkspaceCubit>()->selectPersonal();
    }

    // A trash that could not be loaded: its failure and Retry, never the empty trash; the buttons
    // that need the page wait for it.
    void aFailedLoadShowsItsFailureAndRetry_data() {
        QTest::addColumn<BadAnswer>("kind");
        QTest::addColumn<QString>("key");
        // The key is a path into the answer: the field thumb_url of the entry at index 2 in files.
        // One bad field must fail the whole load and not just drop that entry.
        QTest::newRow("one wrong field in one item") << BadAnswer::WrongType << QStringLiteral("files/2/thumb_url");
        QTest::newRow("500") << BadAnswer::Status500 << QString();
        QTest::newRow("HTML with 200") << BadAnswer::Html << QString();
        QTest::newRow("closed mid-body") << BadAnswer::ClosedMidBody << QString();
    }
    void aFailedLoadShowsItsFailureAndRetry() {
        QFETCH(BadAnswer, kind);
        QFETCH(QString, key);
        const QString path = QStringLiteral("/families/%1/trash").arg(m_ownFamily);
        // Set up before the family is selected, because selecting it sends the request to be
        // spoiled. It spoils one answer only, so Retry gets a good one.
        standinAnswerBadlyOnce(m_standin.server, path, kind, {.key = key});
        selectFamily(m_ownFamily, FamilyRole::owner);
        QTRY_VERIFY(bloc() && bloc()->familyId() == std::optional<qint64>(m_ownFamily));
        waitIdle();
        // The end of loading is not enough; the bloc must report the failure, or the page could
        // pass it off as an empty trash.
        QVERIFY(bloc()->loadFailed());
        QTRY_VERIFY(find(QStringLiteral("trashLoadError")));
        QVERIFY(!find(QStringLiteral("trashEmptyView")));
        QVERIFY(!find(QStringLiteral("trashGrid")));
        QVERIFY(!find(QStringLiteral("trashEmptyButton")));
        QQuickItem* restoreDeleted = find(QStringLiteral("trashRestoreDeletedButton"));
        QVERIFY(restoreDeleted);
        // The button stays in place but is disabled until a page has loaded; after Retry the same
        // button must be enabled.
        QVERIFY(!restoreDeleted->isEnabled());
        QTRY_VERIFY(!notice().isEmpty());
        shoot(QStringLiteral("trash_load_failed"));
        click(find(QStringLiteral("loadErrorRetry")));
        waitIdle();
        QTRY_VERIFY(!find(QStringLiteral("trashLoadError")));
        // Still the 7 seeded files: no earlier test restored or deleted anything in this family.
        QCOMPARE(bloc()->total(), qint64(7));
        QTRY_VERIFY(find(QStringLiteral("trashGrid")));
        QVERIFY(find(QStringLiteral("trashRestoreDeletedButton"))->isEnabled());
        sl().get<WorkspaceCubit>()->selectPersonal();
        // Waits until the personal space is really shown, so that the next data row's choice of
        // the family is a change and loads again.
        QTRY_VERIFY(bloc() && !bloc()->familyId());
        waitIdle();
    }
};

QTEST_MAIN(TestTrashUi)
#include "tst_trash_ui.moc"
