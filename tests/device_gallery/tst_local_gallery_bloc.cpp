/*
 * Checks LocalGalleryBloc without any window, against a fake queue that supplies the media, upload
 * states and quota and records what is sent. A test first fills the fake, then opens a folder
 * through the bloc, selects files and sends them, and compares the bloc's state with the fake's
 * records. Upload states that should hold from the beginning must be in the fake before open() is
 * called; later changes reach the bloc through publish(). State changes are watched where the
 * order of passing states matters, since the last state alone would hide them.
 */
#include "async_test.h"
#include "fake_gallery_queue.h"

#include <QCoroTimer>
#include <QtTest>

namespace {
// Decimal: 1,000,000 bytes, not 1,048,576.
constexpr qint64 MB = 1000 * 1000;
const LocalAlbumEntity kFolder{QStringLiteral("/photos"), QStringLiteral("photos"), 0, QString()};
} // namespace

class TestLocalGalleryBloc : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeGalleryQueue> queue;
    // Works through functions handed out by the queue, so it must be destroyed before the queue.
    std::unique_ptr<LocalGalleryBloc> bloc;

    // Replaces the fake's media, builds a new bloc and waits until the folder is open. A failed
    // check returns from this helper only, not from the test that called it.
    void open(QList<LocalMediaFileEntity> files) {
        queue->media = galleryMedia(files);
        bloc = std::make_unique<LocalGalleryBloc>(queue->deps());
        await(bloc->openAlbum(kFolder));
        QVERIFY(bloc->state().isLoaded());
    }

private slots:
    void init() { queue = std::make_unique<FakeGalleryQueue>(); }

    void slowFolderListNeverReplacesAnOpenedFolder() {
        queue->media = galleryMedia({});
        auto deps = queue->deps();
        // The standard folders take their time to list; the user picks a folder meanwhile.
        deps.deviceAlbums = []() -> QCoro::Task<Result<QList<LocalAlbumEntity>>> {
            // Long enough for the folder below to be opened while this list is still pending.
            co_await QCoro::sleepFor(std::chrono::milliseconds(200));
            co_return Result<QList<LocalAlbumEntity>>(QList<LocalAlbumEntity>{kFolder});
        };
        bloc = std::make_unique<LocalGalleryBloc>(deps);
        // A QCoro task starts running when it is called, so the listing is already under way when
        // the next line opens the folder. The task is kept so that its end can be awaited.
        auto starting = bloc->start();
        await(bloc->openAlbum(kFolder));
        QVERIFY(bloc->state().isLoaded());
        // The late list has to arrive before the last check, otherwise that check would prove
        // nothing.
        await(std::move(starting));
        QVERIFY(bloc->state().isLoaded()); // still the chosen folder, not the list of folders
    }
    void cleanup() {
        bloc.reset();
        queue.reset();
    }

    // A refusal has to be a passing state: the dialog gets its numbers, then the folder comes back
    // with its selection so the user can send again.
    void overQuotaShowsDialogStateQueuesNothingAndKeepsSelection() {
        open({galleryFile("a.jpg", 1 * MB), galleryFile("b.jpg", 2 * MB), galleryFile("c.jpg", 3 * MB)});
        // 5 MB are free, while the files need 1 + 2 + 3 = 6 MB.
        queue->quota = Result<UploadQuotaEntity>(UploadQuotaEntity{5 * MB, 100'000 * MB, std::nullopt});
        bloc->selectAllNew();
        // Keeps a copy of the state at each signal, because the refusal is already replaced when
        // the send returns.
        QList<LocalGalleryState> seen;
        connect(bloc.get(), &LocalGalleryBloc::stateChanged, this, [&] { seen << bloc->state(); });
        await(bloc->sendToStowen(LocalUploadDestination{}));
        QCOMPARE(seen.size(), 3); // sending, quota exceeded, back to loaded
        QCOMPARE(seen.at(1).kind, LocalGalleryStateKind::quotaExceeded);
        QCOMPARE(seen.at(1).neededBytes, 6 * MB);
        QCOMPARE(seen.at(1).availableBytes, 5 * MB);
        QVERIFY(queue->enqueued.isEmpty());
        QVERIFY(queue->starts.isEmpty());
        const auto& last = bloc->state();
        QVERIFY(last.isLoaded());
        QVERIFY(!last.isSending);
        QVERIFY(last.isSelectionMode);
        QCOMPARE(last.selectedCount(), 3);
    }

    // An error from the quota question isn't a refusal. Only a known lack of space stops the send,
    // so one batch is queued and one start asked for.
    void unansweredQuotaStillSends() {
        open({galleryFile("a.jpg", 1 * MB)});
        queue->quota = Result<UploadQuotaEntity>(Failure::withMessage(QStringLiteral("offline")));
        bloc->selectAllNew();
        await(bloc->sendToStowen(LocalUploadDestination{}));
        QCOMPARE(queue->enqueued.size(), 1);
        QCOMPARE(queue->starts.size(), 1);
    }

    void sendQueuesAsksForTheAutomaticStartAndClearsSelection() {
        // Has no capture date and an upper-case extension; both are followed into the request
        // below.
        auto undated = galleryFile("holiday.MOV", 10, true, std::nullopt);
        open({galleryFile("IMG_0001.JPG", 5), undated});
        // Makes the fake finish the files once a pass is started, which is why the last checks
        // find them completed.
        queue->passOutcome = UploadStatus::completed;
        bloc->selectAllNew();
        LocalUploadDestination family{QStringLiteral("family"), 7, std::nullopt};
        await(bloc->sendToStowen(family));
        QCOMPARE(queue->enqueued.size(), 1);
        const auto requests = queue->enqueued.first();
        QCOMPARE(requests.size(), 2);
        // Only the extension is lowered: IMG_0001.JPG becomes IMG_0001.jpg, with the name before
        // the dot unchanged.
        QCOMPARE(requests.at(0).fileName, QStringLiteral("IMG_0001.jpg"));
        QCOMPARE(requests.at(1).fileName, QStringLiteral("holiday.mov"));
        // The file has no date of its own, yet its request must carry one.
        QCOMPARE(requests.at(1).createdAt, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(requests.at(0).targetContext, std::optional<QString>(QStringLiteral("family")));
        QCOMPARE(requests.at(0).familyId, std::optional<qint64>(7));
        QCOMPARE(requests.at(0).albumId, std::nullopt);
        // The quota question is asked for the whole selection: 5 + 10 = 15 bytes.
        QCOMPARE(queue->quotaQuestions.first().incomingBytes, qint64(15));
        // The automatic start: with automatic sync off the queued files wait for the next pass.
        QCOMPARE(queue->starts, QList<bool>{false});
        const auto& s = bloc->state();
        QVERIFY(!s.isSelectionMode);
        QVERIFY(s.selectedIds.isEmpty());
        QVERIFY(!s.isSending);
        QCOMPARE(s.uploadStates.value(undated.path), UploadStatus::completed);
        QVERIFY(s.isLocked(undated.path));
    }

    // A failed upload stays selectable, while a completed one is locked. After the second send the
    // failed file goes back to queued.
    void failedFileCanBeSelectedAndSentAgain() {
        auto failed = galleryFile("failed.jpg", 4);
        auto done = galleryFile("done.jpg", 4);
        queue->states.insert(failed.path, UploadStatus::failed);
        queue->states.insert(done.path, UploadStatus::completed);
        open({failed, done});
        QVERIFY(!bloc->state().isLocked(failed.path));
        bloc->enterSelection();
        bloc->toggleItem(failed.path);
        bloc->toggleItem(done.path); // locked: ignored
        QCOMPARE(bloc->state().selectedIds, QSet<QString>{failed.path});
        await(bloc->sendToStowen(LocalUploadDestination{}));
        QCOMPARE(queue->enqueued.size(), 1);
        QCOMPARE(queue->enqueued.first().size(), 1);
        QCOMPARE(queue->enqueued.first().first().assetId, failed.path);
        QCOMPARE(bloc->state().uploadStates.value(failed.path), UploadStatus::queued);
    }

    void selectAllNewSkipsLockedFiles_data() {
        // The numbers go through uploadStatusFromNumber(). In the last row the file with 4 and the
        // one with -1 are selected and the one with 1 is not, which makes 2.
        QTest::addColumn<QList<int>>("statuses"); // -1: never queued
        QTest::addColumn<int>("expectedSelected");
        QTest::newRow("all settled") << QList<int>{3, 5, 3} << 0;
        QTest::newRow("two queued one done two new") << QList<int>{0, 0, 3, -1, -1} << 2;
        QTest::newRow("failed counts as new") << QList<int>{4, 1, -1} << 2;
    }
    void selectAllNewSkipsLockedFiles() {
        QFETCH(QList<int>, statuses);
        QFETCH(int, expectedSelected);
        QList<LocalMediaFileEntity> files;
        for (int i = 0; i < statuses.size(); ++i) {
            files << galleryFile(QStringLiteral("f%1.jpg").arg(i), 1);
            // A negative number leaves the file out of the map altogether. The result is
            // dereferenced unchecked, so the table may hold only numbers that the function knows.
            if (statuses.at(i) >= 0)
                queue->states.insert(files.last().path, *uploadStatusFromNumber(statuses.at(i)));
        }
        open(files);
        bloc->selectAllNew();
        // Selection mode opens even if nothing could be selected, as in the first row.
        QVERIFY(bloc->state().isSelectionMode);
        QCOMPARE(bloc->state().selectedCount(), expectedSelected);
    }

    // Both files start out selected, since a failed one counts as new. When one of them becomes
    // queued, a single change must both lock it and drop it from the selection.
    void watchDropsNewlyLockedFilesFromSelection() {
        auto a = galleryFile("a.jpg", 1);
        auto b = galleryFile("b.jpg", 1);
        queue->states.insert(a.path, UploadStatus::failed);
        open({a, b});
        bloc->selectAllNew();
        int emitted = 0;
        connect(bloc.get(), &LocalGalleryBloc::stateChanged, this, [&] { ++emitted; });
        queue->publish(); // same map: nothing
        QCOMPARE(emitted, 0);
        queue->states.insert(a.path, UploadStatus::queued);
        queue->publish();
        QCOMPARE(emitted, 1);
        QCOMPARE(bloc->state().selectedIds, QSet<QString>{b.path});
    }

    // When queueing fails, the failure is a passing state too: the folder returns with its
    // selection and no pass is started.
    void enqueueFailureKeepsSelection() {
        open({galleryFile("a.jpg", 1)});
        queue->enqueueFails = true;
        bloc->selectAllNew();
        QList<LocalGalleryStateKind> kinds;
        connect(bloc.get(), &LocalGalleryBloc::stateChanged, this, [&] { kinds << bloc->state().kind; });
        await(bloc->sendToStowen(LocalUploadDestination{}));
        QVERIFY(kinds.contains(LocalGalleryStateKind::failure));
        QVERIFY(bloc->state().isLoaded());
        QCOMPARE(bloc->state().selectedCount(), 1);
        QVERIFY(!bloc->state().isSending);
        QVERIFY(queue->starts.isEmpty());
    }

    // The mode still opens when it is entered from a locked file, but that file isn't selected.
    void enterSelectionWithLockedFileSelectsNothing() {
        auto a = galleryFile("a.jpg", 1);
        queue->states.insert(a.path, UploadStatus::uploading);
        open({a});
        bloc->enterSelection(a.path);
        QVERIFY(bloc->state().isSelectionMode);
        QVERIFY(bloc->state().selectedIds.isEmpty());
    }
};

// Needs no display: a core application is enough for the event loop that the awaited tasks run on.
QTEST_GUILESS_MAIN(TestLocalGalleryBloc)
#include "tst_local_gallery_bloc.moc"
