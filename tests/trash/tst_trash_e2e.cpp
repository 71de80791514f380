// The trash on the main road under a display, in the desktop home against the stand-in: three
// photos sent from the device gallery are moved to the trash; the trash section pages to 453;
// two seeded ones are restored to the gallery; the three sent ones are deleted forever behind the
// countdown and the device gallery offers them again; yesterday's deleted media come back; the
// trash is emptied; the owned family shows its own trash.
#include "../home/home_test_support.h"

#include "app_entry.h"
#include "data/sync/database/app_database.h"
#include "domain/media/media_usecases.h"
#include "fake_platform_services.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/local_gallery/local_gallery_desktop_controller.h"
#include "presentation/trash/trash_bloc.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_media_ops.h"
#include "standin_media_store.h"
#include "standin_sync.h"

#include <QDir>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The root has to be an ApplicationWindow because mainRoad() casts the root object to
// QQuickWindow, and visible has to be true or the wait for the window to be exposed would time
// out.
const char* kWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
    "ApplicationWindow { width: 1440; height: 900; visible: true; color: Theme.colors.background\n"
    "  HomePage { objectName: \"homePage\"; anchors.fill: parent } }\n";

// Walks the tree of visual items, each parent before its children, which fixes the order in which
// find() and findAll() meet them.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}
} // namespace

class TestTrashE2e : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    SignedInStandin m_standin;
    // Deleted by hand at the end of mainRoad(). m_window is the root object of this engine and
    // must not be used after that.
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_window = nullptr;
    std::shared_ptr<FakeDialogs> m_dialogs = std::make_shared<FakeDialogs>();

    QList<QQuickItem*> items() {
        // Climbs to the topmost item first, so the walk covers the whole scene, including dialogs
        // that do not lie inside the page.
        QQuickItem* root = m_window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        QList<QQuickItem*> out;
        collect(root, out);
        return out;
    }
    // Skips items that are hidden, also through a hidden parent, and returns null if none is left.
    // The tree is walked again on each call, so the QTRY macros can poll with it while the page is
    // still changing.
    QQuickItem* find(const QString& name) {
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    QList<QQuickItem*> findAll(const QString& name) {
        QList<QQuickItem*> out;
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible())
                out.append(item);
        return out;
    }
    // Recognises a button by its "primary" property, since dialog buttons are looked up by label
    // and not by object name. Only the start of the label has to match, so a button with more text
    // after it is found too.
    QQuickItem* dialogButton(const QString& label) {
        for (auto* item : items())
            if (item->isVisible() && item->property("primary").isValid() &&
                item->property("label").toString().startsWith(label))
                return item;
        return nullptr;
    }
    void click(QQuickItem* item) {
        // A failed check leaves only this helper: the test is marked as failed, but the caller
        // goes on with its next line.
        QVERIFY(item);
        // Gives layout and animations time to settle before the centre is worked out, as a
        // position taken earlier could miss the item.
        QTest::qWait(250);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    HomeMenuBloc* menu() { return m_window->findChild<HomeMenuBloc*>(); }
    LocalGalleryDesktopController* gallery() { return m_window->findChild<LocalGalleryDesktopController*>(); }
    // The bloc is read from the visible screen each time, because changing section or workspace
    // can replace it. The result is null while the trash is not shown, so callers wait for it
    // before using it.
    TrashBloc* trash() {
        QQuickItem* screen = find(QStringLiteral("trashScreen"));
        return screen ? screen->property("bloc").value<TrashBloc*>() : nullptr;
    }
    void waitIdle() {
        QTRY_VERIFY(trash());
        QTRY_VERIFY_WITH_TIMEOUT(!trash()->isLoading() && !trash()->isMutating() && !trash()->isLoadingMore(), 15000);
    }
    // Confirms the open permanent-deletion dialog once its countdown is over.
    void confirmForever() {
        QTRY_VERIFY(dialogButton(QStringLiteral("Delete forever")));
        // The button is there from the start but disabled during the countdown, and a click made
        // too early would do nothing.
        QTRY_VERIFY_WITH_TIMEOUT(dialogButton(QStringLiteral("Delete forever"))->isEnabled(), 5000);
        click(dialogButton(QStringLiteral("Delete forever")));
    }

private slots:
    void mainRoad() {
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
            QSKIP("ImageMagick makes the photos");
        // Points the home directory to a temporary folder before the application starts, so paths
        // derived from it stay out of the real one.
        qputenv("HOME", m_home.path().toUtf8());
        const QString folder = m_home.filePath(QStringLiteral("Shots"));
        QDir().mkpath(folder);
        // Different colours give the three files different contents, so they count as three photos
        // and not as copies of one.
        const QStringList colours{"tomato", "gold", "teal"};
        for (int i = 0; i < colours.size(); ++i) {
            QProcess p;
            p.start(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("800x600"),
                                                QStringLiteral("gradient:%1-black").arg(colours.at(i)),
                                                folder + QStringLiteral("/IMG_%1.jpg").arg(2001 + i)});
            QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
        }
        // The fake dialogs answer with this folder when the gallery asks for one, so no native
        // dialog opens.
        m_dialogs->folder = folder;
        QVERIFY(m_standin.start());
        // The database and the dialogs have to be registered before the engine loads the home
        // page, which is when the page's objects begin to ask for services.
        sl().registerSingleton<AppDatabase>(std::make_shared<AppDatabase>(m_home.filePath(QStringLiteral("sync.sqlite"))));
        sl().registerSingleton<IDialogsService>(m_dialogs);

        // A trash of 450 and two media deleted from it yesterday; a few trashed in the owned family.
        auto& store = m_standin.server.state<StandinMediaStore>();
        const qint64 personal = store.personalSpace(m_standin.accountId);
        QList<qint64> purged;
        // The first 450 go to the trash, the next eight stay in the gallery, and the last two, 458
        // and 459, become the media deleted forever yesterday.
        for (int i = 0; i < 460; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = 1600000000 - qint64(i) * 3600;
            r.pool = quint8(i % 24);
            if (i < 450)
                r.trashedAtSecs = 1700000000 - i;
            const qint64 id = store.addMedia(personal, r);
            if (i >= 458)
                purged.append(id);
        }
        for (const qint64 id : purged) {
            StandinMediaRecord* r = store.find(id);
            // The record, its extra data and its hash are copied before remove(), since r points
            // into the store. The time of deletion lies a day and ten minutes back, which is why
            // the second period is chosen later on.
            m_standin.server.state<StandinTrashStore>().purged.insert(
                id, StandinPurgedMedia{personal, QDateTime::currentSecsSinceEpoch() - 86400 - 600, *r, store.extra(id),
                                       store.fileHash(*r), {}, {}});
            store.remove(id);
        }
        qint64 ownFamily = 0;
        // The family is found by the account's role, because only an owned one serves the last
        // step.
        for (const StandinFamily* family : m_standin.server.state<StandinFamiliesStore>().familiesOf(m_standin.accountId))
            if (family->roles.value(m_standin.accountId) == u"owner")
                ownFamily = family->id;
        for (int i = 0; i < 5; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = 1600000000 - qint64(i) * 3600;
            r.trashedAtSecs = 1700000000 - i;
            store.addMedia(StandinMediaStore::familySpace(ownFamily), r);
        }

        m_engine = new QQmlApplicationEngine;
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(kWindow);
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The menu must have finished its own start before a section is chosen.
        QTRY_VERIFY(menu() && menu()->initialized());

        // Send the three photos from the device gallery.
        menu()->changeSelectMenu(1);
        QTRY_VERIFY(gallery());
        gallery()->chooseFolder(find(QStringLiteral("localChooseFolder")));
        // Both conditions are needed: media could already be loaded for another folder than the
        // one just chosen.
        QTRY_VERIFY_WITH_TIMEOUT(gallery()->mediaLoaded() && gallery()->selectedPath() == folder, 20000);
        gallery()->selectAllNew();
        QTRY_COMPARE(gallery()->selectedCount(), 3);
        click(find(QStringLiteral("localSendButton")));
        auto& uploads = m_standin.server.state<StandinSyncStore>();
        QTRY_COMPARE_WITH_TIMEOUT(uploads.media.size(), 3, 60000);
        // The server has the photos before the gallery has taken note of it, so the gallery's own
        // count is waited for separately.
        QTRY_COMPARE_WITH_TIMEOUT(gallery()->notInStowenCount(), 0, 20000);
        // These ids are the thread through the rest of the test: the same three photos are
        // trashed, deleted forever and offered again.
        const QList<qint64> sent = uploads.media.keys();

        // Into the trash.
        auto remove = sl().get<DeleteMediaUsecase>();
        DeleteMediaParams params{sent, std::nullopt, true};
        auto deleting = (*remove)(std::move(params));
        QVERIFY(await(std::move(deleting)).ok());

        // The trash section pages to 453.
        menu()->changeSelectMenu(9);
        waitIdle();
        QCOMPARE(trash()->total(), qint64(453));
        QQuickItem* grid = find(QStringLiteral("trashGrid"));
        QVERIFY(grid);
        // Each round jumps to the end of the grid, which brings the next page. The height is read
        // anew every time because it grows with each page, and the limit of 40 rounds keeps a
        // stalled list from hanging the test.
        for (int i = 0; i < 40 && trash()->state().files.size() < 453; ++i) {
            grid->setProperty("contentY", grid->property("contentHeight").toReal());
            QTest::qWait(100);
            waitIdle();
        }
        QCOMPARE(trash()->state().files.size(), 453);
        grid->setProperty("contentY", -16);
        QTest::qWait(200);

        // Restore two seeded ones: back in the gallery.
        const MediaFileList files = trash()->state().files;
        QList<qint64> seeded;
        // The three sent photos are left out, since they have to stay in the trash for the
        // permanent deletion that follows.
        for (const MediaFilePtr& f : files)
            if (!sent.contains(f->id) && seeded.size() < 2)
                seeded.append(f->id);
        for (const qint64 id : seeded)
            trash()->toggleSelected(id);
        click(find(QStringLiteral("trashRestoreButton")));
        waitIdle();
        for (const qint64 id : seeded)
            QVERIFY(!store.find(id)->trashed());
        QCOMPARE(trash()->total(), qint64(451));

        // Delete the three sent photos forever: the device gallery offers them again.
        for (const qint64 id : sent)
            trash()->toggleSelected(id);
        // Exactly three: the two files restored before no longer count as selected.
        QCOMPARE(trash()->selectedCount(), 3);
        click(find(QStringLiteral("trashPurgeButton")));
        confirmForever();
        waitIdle();
        QCOMPARE(trash()->total(), qint64(448));
        for (const qint64 id : sent)
            QVERIFY(!store.find(id));

        // Yesterday's deleted media come back.
        click(find(QStringLiteral("trashRestoreDeletedButton")));
        // One row for each period from today to all, so index 1 is yesterday.
        QTRY_COMPARE(findAll(QStringLiteral("trashPeriodRow")).size(), 5);
        click(findAll(QStringLiteral("trashPeriodRow")).at(1));
        click(dialogButton(QStringLiteral("Restore")));
        waitIdle();
        // They return to the gallery and not to the trash, so the total stays at 448 for the next
        // step. The null check comes first because the records do not exist until the restore is
        // done.
        for (const qint64 id : purged)
            QTRY_VERIFY(store.find(id) && !store.find(id)->trashed());

        // Empty the trash: the confirmation names the server's total.
        click(find(QStringLiteral("trashEmptyButton")));
        QTRY_VERIFY(dialogButton(QStringLiteral("Delete forever")));
        bool named = false;
        // The sentence is searched for in the text of all visible items, as the label that shows
        // it is not looked up by name.
        for (auto* item : items())
            if (item->isVisible() && item->property("text").toString().contains(QStringLiteral("All 448 file(s)")))
                named = true;
        QVERIFY(named);
        confirmForever();
        waitIdle();
        QTRY_VERIFY(find(QStringLiteral("trashEmptyView")));

        // The sent photos can be sent again.
        menu()->changeSelectMenu(1);
        QTRY_VERIFY(gallery());
        // The count goes from 0 back to 3 only once the local records of the deleted photos are
        // gone, which happens some time after the server's answer, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(gallery()->notInStowenCount(), 3, 20000);

        // The owned family: its own trash.
        menu()->changeSelectMenu(9);
        sl().get<WorkspaceCubit>()->selectFamily(ownFamily, QStringLiteral("Harbour House"), true, FamilyRole::owner);
        // Switching the workspace may leave no trash screen for a moment, so null is ruled out
        // before the family is compared. Waiting for the right family also keeps the next lines
        // from reading the personal trash.
        QTRY_VERIFY(trash() && trash()->familyId() == std::optional<qint64>(ownFamily));
        waitIdle();
        QCOMPARE(trash()->total(), qint64(5));
        // The engine goes before the services are reset, so the QML objects are destroyed while
        // what they use still exists.
        delete m_engine;
        sl().reset();
    }
};

QTEST_MAIN(TestTrashE2e)
#include "tst_trash_e2e.moc"
