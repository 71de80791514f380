/*
 * Checks what the desktop gallery shows and passes on: the folder list, rows, counts, notices and
 * the menu of upload destinations. Fakes for the queue, the folder repository and the dialogs are
 * filled first; then a controller is built over a real LocalGalleryBloc and LocalFoldersCubit, so
 * a change in a fake travels through both layers before it is read. Loading is asynchronous, so
 * tests wait for mediaLoaded() or an expected value before they compare. The destination tests use
 * LocalSelectionBarState alone, with lambdas for its sources.
 */
#include "async_test.h"
#include "fake_folder_repository.h"
#include "fake_gallery_queue.h"

#include "fake_platform_services.h"
#include "core/design/form_validators.h"
#include "core/services/snackbar_service.h"
#include "presentation/local_gallery/local_gallery_desktop_controller.h"
#include "presentation/local_gallery/local_selection_bar_state.h"

#include <QAbstractItemModelTester>
#include <QCoroFuture>
#include <QPromise>
#include <QtTest>

namespace {

// Keeps the messages in order, so comparing the whole list also shows that a notice came exactly
// once.
class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};

// The name is the last part of the path: "/h/Pictures" gives "Pictures".
DesktopFolderEntity folder(const QString& path, DesktopFolderKind kind, qint64 count = 0) {
    return DesktopFolderEntity{path, path.section(QLatin1Char('/'), -1), kind, count};
}
} // namespace

class TestLocalGalleryDesktop : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeGalleryQueue> queue;
    // Shared because the use cases built on it hold it as well. A test can still change its
    // folders before a controller is made.
    std::shared_ptr<FakeFolderRepository> repo;
    std::shared_ptr<FakeDialogs> dialogs;

    // Builds the controller over the current fakes and waits for its folder list. Fill repo and
    // queue first, because loading starts with the controller. The snackbar is null here, so tests
    // that check notices build their own controller.
    std::unique_ptr<LocalGalleryDesktopController> makeController() {
        auto bloc = std::make_shared<LocalGalleryBloc>(queue->deps());
        auto cubit = std::make_shared<LocalFoldersCubit>(std::make_shared<GetDesktopFoldersUsecase>(repo),
                                                         std::make_shared<AddRecentFolderUsecase>(repo));
        auto c = std::make_unique<LocalGalleryDesktopController>(bloc, cubit, dialogs, nullptr);
        // The result isn't checked. If the wait runs out, the controller is returned anyway and
        // the test's own comparison fails.
        QTest::qWaitFor([&] { return !c->foldersCubit()->state().loading; });
        return c;
    }

private slots:
    void init() {
        queue = std::make_unique<FakeGalleryQueue>();
        repo = std::make_shared<FakeFolderRepository>();
        dialogs = std::make_shared<FakeDialogs>();
    }

    // The rows agree with one column for each 160 of width, rounded down and kept between 3 and 8:
    // 799 / 160 is 4.99 and gives 4, 1150 gives 7, 300 is raised to 3 and 4000 is cut to 8.
    void gridColumnRule_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("zero") << 0.0 << 3;
        QTest::newRow("narrow") << 300.0 << 3;
        QTest::newRow("just four") << 640.0 << 4;
        QTest::newRow("below five") << 799.0 << 4;
        QTest::newRow("seven") << 1150.0 << 7;
        QTest::newRow("eight") << 1280.0 << 8;
        QTest::newRow("very wide") << 4000.0 << 8;
    }
    void gridColumnRule() {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(LocalGalleryDesktopController::columnsForWidth(width), columns);
    }

    // Up to four parts are shown in full. With five, the first gives way to "/../" and the last
    // four stay. Empty parts from doubled or closing slashes are dropped.
    void crumbs_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("crumbs");
        QTest::newRow("three") << "/Users/me/Pictures" << QStringList{"Users", "me", "Pictures"};
        QTest::newRow("four") << "/Users/me/Pictures/2024" << QStringList{"Users", "me", "Pictures", "2024"};
        QTest::newRow("five") << "/Users/me/Pictures/2024/Trip"
                              << QStringList{"/../", "me", "Pictures", "2024", "Trip"};
        QTest::newRow("doubled slashes") << "//home//me/" << QStringList{"home", "me"};
    }
    void crumbs() {
        QFETCH(QString, path);
        QFETCH(QStringList, crumbs);
        QCOMPARE(LocalGalleryDesktopController::crumbsOf(path), crumbs);
    }

    // System folders come first whatever the order in the repository, and the recent ones keep
    // their own order. firstRecent is true on one row only, the first recent one, so with r1 and
    // r2 just r1 has it.
    void recentFolderList_data() {
        QTest::addColumn<QList<DesktopFolderEntity>>("folders");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<bool>>("firstRecent");
        QTest::newRow("none") << QList<DesktopFolderEntity>{} << QStringList{} << QList<bool>{};
        QTest::newRow("system only") << QList<DesktopFolderEntity>{folder("/h/Pictures",
                                                                          DesktopFolderKind::system, 3)}
                                     << QStringList{"/h/Pictures"} << QList<bool>{false};
        QTest::newRow("recent after system")
            << QList<DesktopFolderEntity>{folder("/h/r1", DesktopFolderKind::recent),
                                          folder("/h/Pictures", DesktopFolderKind::system),
                                          folder("/h/r2", DesktopFolderKind::recent)}
            << QStringList{"/h/Pictures", "/h/r1", "/h/r2"} << QList<bool>{false, true, false};
    }
    void recentFolderList() {
        QFETCH(QList<DesktopFolderEntity>, folders);
        QFETCH(QStringList, paths);
        QFETCH(QList<bool>, firstRecent);
        repo->folders = folders;
        auto c = makeController();
        // Watches the model for broken row counts, indexes and change signals, and reports them as
        // test failures.
        QAbstractItemModelTester tester(c->folders(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList got;
        QList<bool> first;
        for (const auto& row : c->folders()->rows()) {
            got << row.value("path").toString();
            first << row.value("firstRecent").toBool();
        }
        QCOMPARE(got, paths);
        QCOMPARE(first, firstRecent);
        // If there is a folder at all, one is selected without the user doing anything.
        QCOMPARE(c->hasSelectedPath(), !paths.isEmpty());
        QCOMPARE(c->body(), QStringLiteral("empty")); // no folder, or a folder without media
    }

    void pickedFolderBecomesRecentAndOpens() {
        auto c = makeController();
        dialogs->folder = QStringLiteral("/tmp/trip");
        queue->media = galleryMedia({galleryFile("a.jpg", 10)});
        QObject view; // stands for the view's item: the dialog is shown over what the view gives
        c->chooseFolder(&view);
        QCOMPARE(dialogs->lastContext, &view);
        QTRY_VERIFY(c->mediaLoaded());
        QCOMPARE(c->selectedPath(), QStringLiteral("/tmp/trip"));
        // The repository was empty, so the picked folder is the only row and therefore also the
        // first recent one.
        QCOMPARE(c->folders()->rows().first().value("firstRecent").toBool(), true);
        QCOMPARE(c->folderName(), QStringLiteral("trip"));
        // An empty answer stands for a cancelled dialog.
        dialogs->folder.reset();
        c->chooseFolder(&view); // cancelled: nothing changes
        // The dialog was really shown a second time, so the unchanged path comes from the cancel
        // and not from a call that was ignored.
        QCOMPARE(dialogs->asked, 2);
        QCOMPARE(c->selectedPath(), QStringLiteral("/tmp/trip"));
    }

    void listShowsStatesAndCounts() {
        repo->folders = {folder("/photos", DesktopFolderKind::system)};
        auto queued = galleryFile("q.jpg", 1);
        auto done = galleryFile("d.jpg", 1);
        auto failed = galleryFile("f.jpg", 1);
        auto fresh = galleryFile("n.mov", 1, true);
        queue->states.insert(queued.path, UploadStatus::queued);
        // A duplicate is already on the server, so it must be shown and counted like a completed
        // file.
        queue->states.insert(done.path, UploadStatus::duplicate);
        queue->states.insert(failed.path, UploadStatus::failed);
        queue->media = galleryMedia({queued, done, failed, fresh});
        auto c = makeController();
        QTRY_VERIFY(c->mediaLoaded());
        QAbstractItemModelTester listTester(c->listRows(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester gridTester(c->gridRows(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The queued, the failed and the never-sent file count; the duplicate doesn't. Being
        // queued locks a file but doesn't yet put it in stowen.
        QCOMPARE(c->notInStowenCount(), 3);
        QVERIFY(c->statisticsLine().contains(QStringLiteral("3 NOT IN STOWEN")));
        // Keyed by path, so the checks don't depend on the sort order or on where the headers
        // fall.
        QHash<QString, QVariantMap> rows;
        for (const auto& row : c->listRows()->rows())
            if (!row.value("isHeader").toBool())
                rows.insert(row.value("path").toString(), row);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[done.path].value("status").toString(), QStringLiteral("IN STOWEN"));
        QCOMPARE(rows[queued.path].value("dimmed").toBool(), true);
        QCOMPARE(rows[failed.path].value("locked").toBool(), false);
        // A failed upload reads as if it had never been sent, in line with its row being unlocked.
        QCOMPARE(rows[failed.path].value("status").toString(), QStringLiteral("LOCAL"));
        // A video has its running time here in place of a picture size.
        QCOMPARE(rows[fresh.path].value("dimensions").toString(), QStringLiteral("1:15"));

        c->selectAllNew();
        QCOMPARE(c->selectedCount(), 2); // the failed and the never-sent file
        QVERIFY(c->canSend());
        // The watch turns everything into the server: the counts drop to zero.
        for (auto it = queue->states.begin(); it != queue->states.end(); ++it)
            *it = UploadStatus::completed;
        // The loop only changes entries that exist. The never-sent file has none, so it is
        // inserted separately.
        queue->states.insert(fresh.path, UploadStatus::completed);
        queue->publish();
        QCOMPARE(c->notInStowenCount(), 0);
        // The two selected files are now locked, which takes them out of the selection.
        QCOMPARE(c->selectedCount(), 0);
        c->setListMode(false);
        c->setGridWidth(32 + 640);
        QCOMPARE(c->gridColumnCount(), 4);
        c->toggleSort();
        QVERIFY(!c->newestFirst());
    }

    // An unreadable folder (its upload states unknown) shows the error with a retry and a notice,
    // never its files as new.
    void failedOpeningShowsTheErrorWithARetry() {
        repo->folders = {folder("/photos", DesktopFolderKind::system)};
        queue->media = galleryMedia({galleryFile("a.jpg", 1)});
        // Only the first opening fails, so the retry below can succeed with the same media.
        queue->mediaFailures = 1;
        auto snackbar = std::make_shared<RecordingSnackbar>();
        auto bloc = std::make_shared<LocalGalleryBloc>(queue->deps());
        auto cubit = std::make_shared<LocalFoldersCubit>(std::make_shared<GetDesktopFoldersUsecase>(repo),
                                                         std::make_shared<AddRecentFolderUsecase>(repo));
        // Built by hand, as makeController() passes no snackbar and the notice is checked here.
        LocalGalleryDesktopController c(bloc, cubit, dialogs, snackbar);
        // The controller opens the folder by itself, so the failure arrives without any call from
        // the test.
        QTRY_COMPARE(c.body(), QStringLiteral("error"));
        QVERIFY(!c.mediaLoaded());
        // Zero means that nothing is known. Counting the file as new would offer an upload that
        // may have been done before.
        QCOMPARE(c.notInStowenCount(), 0);
        QVERIFY(c.listRows()->rows().isEmpty());
        QCOMPARE(snackbar->shown, QStringList{QStringLiteral("Something went wrong. Please try again later.")});
        c.retry();
        QTRY_VERIFY(c.mediaLoaded());
        QCOMPARE(c.body(), QStringLiteral("list"));
        QCOMPARE(c.notInStowenCount(), 1);
    }

    // Files beyond the listing cap are counted as items, in the folder's size and as not in stowen,
    // so "select all new" stays offered while they wait.
    void filesBeyondTheListingCapAreCounted() {
        repo->folders = {folder("/photos", DesktopFolderKind::system)};
        auto done = galleryFile("d.jpg", 1024 * 1024);
        queue->states.insert(done.path, UploadStatus::completed);
        queue->media = galleryMedia({done});
        // Only the completed file is listed. The other 500 exist just as a number and a total
        // size.
        queue->media.unlistedCount = 500;
        queue->media.unlistedBytes = 500 * 1024 * 1024;
        auto c = makeController();
        QTRY_VERIFY(c->mediaLoaded());
        // The listed file is completed, so the count comes from the 500 unlisted ones alone. The
        // items line has 500 + 1 = 501.
        QCOMPARE(c->notInStowenCount(), 500);
        QVERIFY(c->statisticsLine().contains(QStringLiteral("501 ITEMS")));
        // The size of all 501 files, not of the one listed.
        QVERIFY2(c->statisticsLine().contains(ByteFormat::autoFormat(501LL * 1024 * 1024).toUpper()),
                 qPrintable(c->statisticsLine()));
        QVERIFY(c->statisticsLine().contains(QStringLiteral("500 NOT IN STOWEN")));
    }

    void quotaRefusalSignalsOnceAndKeepsTheFolder() {
        repo->folders = {folder("/photos", DesktopFolderKind::system)};
        queue->media = galleryMedia({galleryFile("a.jpg", 100)});
        // 10 bytes are free and the file needs 100. The signal carries the needed bytes first and
        // the available ones second.
        queue->quota = Result<UploadQuotaEntity>(UploadQuotaEntity{10, 1000, std::nullopt});
        auto c = makeController();
        QTRY_VERIFY(c->mediaLoaded());
        // Attached before the send, so a second signal would be counted too.
        QSignalSpy quota(c.get(), &LocalGalleryDesktopController::quotaExceeded);
        c->selectAllNew();
        c->send(QString(), 0, 0);
        QTRY_COMPARE(quota.size(), 1);
        QCOMPARE(quota.first().at(0).toLongLong(), 100);
        QCOMPARE(quota.first().at(1).toLongLong(), 10);
        QVERIFY(c->mediaLoaded());
        QVERIFY(c->selectionMode());
        QCOMPARE(c->selectedCount(), 1);
        QVERIFY(queue->enqueued.isEmpty());
    }

    // Choosing to buy storage only shows a notice. No folder is needed for it, so the repository
    // stays empty.
    void buyStorageShowsTheComingSoonNoticeOnce() {
        auto snackbar = std::make_shared<RecordingSnackbar>();
        auto bloc = std::make_shared<LocalGalleryBloc>(queue->deps());
        auto cubit = std::make_shared<LocalFoldersCubit>(std::make_shared<GetDesktopFoldersUsecase>(repo),
                                                         std::make_shared<AddRecentFolderUsecase>(repo));
        LocalGalleryDesktopController c(bloc, cubit, dialogs, snackbar);
        c.buyStorageChosen();
        QCOMPARE(snackbar->shown, QStringList{QStringLiteral("Buying extra storage is coming soon")});
    }

    // The menu is one flat list of headers, destinations and the create entry, and choose() takes
    // an index into it. Indexes that aren't destinations must leave the current choice as it was.
    void destinationMenuOffersUploadableFamilies() {
        LocalSelectionBarDeps deps;
        deps.families = []() -> QCoro::Task<Result<QList<FamilyEntity>>> {
            FamilyEntity active;
            active.id = 4;
            active.name = QStringLiteral("Clan");
            active.status = FamilyStatus::active;
            // Copied from the active family, so only its id and status differ. It must not add any
            // entries, which the count of 6 below shows.
            FamilyEntity purging = active;
            purging.id = 5;
            purging.status = FamilyStatus::purging;
            co_return Result<QList<FamilyEntity>>(QList<FamilyEntity>{active, purging});
        };
        deps.familyAlbums = [](qint64) -> QCoro::Task<Result<QList<LocalDestinationAlbum>>> {
            co_return Result<QList<LocalDestinationAlbum>>(
                QList<LocalDestinationAlbum>{{9, QStringLiteral("Trip")}});
        };
        // Allows everything, so in this test a family is left out because of its status and not
        // because of a role.
        deps.roleHas = [](const FamilyEntity&, const QString&) { return true; };
        LocalSelectionBarState bar(deps);
        QAbstractItemModelTester tester(bar.entries(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        bar.setHasPhoto(true);
        bar.load();
        // Personal, My Archive, Create new album…, Clan, Shared family album, Trip
        QTRY_COMPARE(bar.entries()->count(), 6);
        QCOMPARE(bar.label(), QStringLiteral("My Archive"));
        QVERIFY(bar.isCreateEntry(2));
        bar.choose(2); // the create entry is not a destination
        QCOMPARE(bar.label(), QStringLiteral("My Archive"));
        // Index 5 is the album Trip. The choice then carries three things together: the family
        // context, family 4 and album 9.
        bar.choose(5);
        QCOMPARE(bar.targetContext(), QStringLiteral("family"));
        QCOMPARE(bar.familyId(), 4);
        QCOMPARE(bar.albumId(), 9);
        QCOMPARE(bar.label(), QStringLiteral("Clan · Trip"));
        bar.choose(0); // a header: nothing
        QCOMPARE(bar.albumId(), 9);
        // A newly created album becomes the choice at once. It is a personal one, so the family
        // context is cleared.
        bar.albumCreated(12, QStringLiteral("New one"));
        QCOMPARE(bar.label(), QStringLiteral("New one"));
        QCOMPARE(bar.targetContext(), QString());
        // The new album takes index 2, where the create entry was before.
        QCOMPARE(bar.entries()->get(2).value("text").toString(), QStringLiteral("New one"));
    }

    // Every family's albums are asked for together; a quick answer shows while a slow one waits.
    void familyAlbumsAreFetchedTogetherAndShownAsTheyArrive() {
        LocalSelectionBarDeps deps;
        deps.families = []() -> QCoro::Task<Result<QList<FamilyEntity>>> {
            FamilyEntity slow;
            slow.id = 4;
            slow.name = QStringLiteral("Slow");
            slow.status = FamilyStatus::active;
            // A copy of the first family, so it is active as well and both are offered.
            FamilyEntity quick = slow;
            quick.id = 6;
            quick.name = QStringLiteral("Quick");
            co_return Result<QList<FamilyEntity>>(QList<FamilyEntity>{slow, quick});
        };
        // A gate that the test opens by hand. It makes the slow answer wait for an exact moment
        // and not for a timer. The promise can only be moved, so it is shared to let the lambda
        // that holds it be copied.
        auto slowAnswer = std::make_shared<QPromise<void>>();
        slowAnswer->start();
        // Captured by reference in the lambda below, so it is declared ahead of the bar and
        // outlives it.
        QList<qint64> asked;
        deps.familyAlbums = [slowAnswer, &asked](qint64 id) -> QCoro::Task<Result<QList<LocalDestinationAlbum>>> {
            // Noted before any waiting, so the list shows which families were asked and not which
            // have answered.
            asked << id;
            if (id == 4) {
                // The future is a local variable, which keeps it alive in the coroutine while it
                // is suspended. After the wait only id is used, and that is a parameter kept there
                // too.
                auto released = slowAnswer->future();
                co_await released;
            }
            co_return Result<QList<LocalDestinationAlbum>>(
                QList<LocalDestinationAlbum>{{id * 10, QStringLiteral("Album %1").arg(id)}});
        };
        deps.roleHas = [](const FamilyEntity&, const QString&) { return true; };
        LocalSelectionBarState bar(deps);
        QAbstractItemModelTester tester(bar.entries(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        bar.setHasPhoto(true);
        bar.load();
        // Reads the entries afresh at each call, as they change while answers come in.
        const auto texts = [&bar] {
            QStringList out;
            for (int i = 0; i < bar.entries()->count(); ++i)
                out << bar.entries()->get(i).value("text").toString();
            return out;
        };
        QTRY_VERIFY(texts().contains(QStringLiteral("Album 6")));
        // Family 4 was asked first and hasn't answered yet, but family 6 was asked all the same.
        // Asking one after another would have stopped at 4.
        QCOMPARE(asked, (QList<qint64>{4, 6}));
        QVERIFY(!texts().contains(QStringLiteral("Album 4")));
        slowAnswer->finish();
        QTRY_VERIFY(texts().contains(QStringLiteral("Album 4")));
        // The albums stand in the order of the families and not of their answers: the late Album 4
        // goes above Album 6, which was there first.
        QVERIFY(texts().indexOf(QStringLiteral("Album 4")) < texts().indexOf(QStringLiteral("Album 6")));
    }
};

QTEST_MAIN(TestLocalGalleryDesktop)
#include "tst_local_gallery_desktop.moc"
