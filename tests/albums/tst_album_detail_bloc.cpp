#include "albums_screen_fixture.h"

#include "domain/families/family_codes.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>

namespace {
// Keeps list order, so comparing two results checks both which files are present and how they are
// sorted, whichever MediaFileEntity objects hold them.
QList<qint64> idsOf(const MediaFileList& files) {
    QList<qint64> ids;
    for (const MediaFilePtr& f : files)
        ids.append(f->id);
    return ids;
}
// An operation that answers `value` (or a failure) and counts its calls.
AlbumMediaOperation answering(std::optional<qint64> value, int* calls) {
    // The captures live in the lambda object and not in the coroutine frame, so the operation must
    // stay alive while its task runs. `calls` is a bare pointer, so the counter has to outlive
    // each use of the operation too.
    return [value, calls](QList<qint64>, std::optional<qint64>) -> QCoro::Task<Result<qint64>> {
        // Counted before the answer is chosen, so a refused call counts as well: the "archive
        // refused" row expects 1.
        ++*calls;
        if (value)
            co_return Result<qint64>(*value);
        co_return Result<qint64>(Failure::withMessage(QStringLiteral("refused")));
    };
}
} // namespace

// A slot ending in _data supplies rows to the slot of the same name without the suffix. QTest
// calls that slot once per row, so each row starts with its own fixture, server and bloc.
class TestAlbumDetailBloc : public QObject {
    Q_OBJECT
private slots:
    // A 404 means the album is not there for this user, which the screen shows as a state of its
    // own. A 500 is an ordinary failure and is announced by a notice instead.
    void firstPageFailure_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("unavailable");
        QTest::newRow("404") << 404 << true;
        QTest::newRow("500") << 500 << false;
    }
    void firstPageFailure() {
        QFETCH(int, status);
        QFETCH(bool, unavailable);
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 3);
        h.server->setFault(QStringLiteral("/albums/%1/media").arg(id), StandinFault{.status = status});
        auto bloc = h.detailBloc(id);
        // The spy has to be connected before the load, because it records only signals emitted
        // after its creation.
        QSignalSpy notices(bloc.get(), &AlbumDetailBloc::noticeRequested);
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, AlbumDetailStatus::failure);
        QCOMPARE(bloc->state().errorStatusCode, std::optional<int>(status));
        QCOMPARE(bloc->isUnavailable(), unavailable);
        // The two ways of telling the user exclude each other: 404 gives isUnavailable and 0
        // notices, 500 gives 1 notice and leaves isUnavailable false.
        QCOMPARE(notices.size(), unavailable ? 0 : 1);
    }

    void missingAlbumIsUnavailable() {
        AlbumsScreenFixture h;
        auto bloc = h.detailBloc(99999);
        await(bloc->handleLoad());
        QVERIFY(bloc->isUnavailable());
    }

    // The 150 files arrive as pages of 60, 60 and 30, so the list grows 60, 120, 150 and hasMore
    // turns false after page 3.
    void pagesLoadOnceAndAFailedPageIsAskedAgain() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Big"), 150);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().media.size(), 60);
        QVERIFY(bloc->state().dateFrom && bloc->state().dateTo);
        // The grid model must follow state().media, since the view reads its rows from the model
        // and not from the state.
        QCOMPARE(bloc->mediaModel()->rowCount(), 60);
        // Two requests while the first is in flight send one.
        bloc->loadMore();
        // loadMore raises isLoadingMore before it returns, which makes this second call a no-op.
        // Without that guard the pages asked would read 1, 2, 2 and the same 60 files could be
        // appended twice.
        bloc->loadMore();
        // loadMore hands back no task to await, so the end of the request is read from the flag.
        QTRY_VERIFY(!bloc->state().isLoadingMore);
        QCOMPARE(bloc->state().media.size(), 120);
        QCOMPARE(h.pagesAsked(id), (QList<int>{1, 2}));
        // A failed page 3 is asked again.
        h.server->setFault(QStringLiteral("/albums/%1/media").arg(id), StandinFault{.status = 500, .times = 1});
        // The fault has times = 1 and is used up by this request, so the next call reaches a
        // working server.
        await(bloc->handleLoadMore());
        // A failed page must neither drop loaded files nor move the page counter on. If the
        // counter advanced, the retry would ask for page 4 and files 121 to 150 would never
        // appear.
        QCOMPARE(bloc->state().media.size(), 120);
        QVERIFY(bloc->state().hasMore);
        await(bloc->handleLoadMore());
        QCOMPARE(bloc->state().media.size(), 150);
        QVERIFY(!bloc->state().hasMore);
        // With hasMore false this call sends nothing. The two 3s in the list below are the failed
        // request and its successful retry.
        await(bloc->handleLoadMore());
        QCOMPARE(h.pagesAsked(id), (QList<int>{1, 2, 3, 3}));
    }

    // The heart flips before the server answers, so three things need checking: the early flip,
    // the block on a second toggle for the same file, and the way back after a failure.
    void favouriteOnceInFlightAndRestoredOnFailure() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 2);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        const qint64 mediaId = bloc->state().media.first()->id;
        // A QCoro task starts running when it is called and returns at its first suspension. The
        // flip is therefore already in the state, and the request under way, when the next line
        // runs.
        QCoro::Task<void> first = bloc->handleFavorite(mediaId);
        bloc->toggleFavorite(mediaId); // while the first is on its way: ignored
        // Checked before the await on purpose: it proves the new value is visible without an
        // answer. Had the second toggle been taken, the value would be false again.
        QVERIFY(bloc->state().media.first()->isFavorite);
        // QCoro::Task cannot be copied, so the stored task is moved into await.
        await(std::move(first));
        QCOMPARE(h.server->requestsTo(QStringLiteral("/gallery/file/favorite")).size(), 1);
        QVERIFY(h.notices->shown.isEmpty() && bloc->state().media.first()->isFavorite);
        await(bloc->handleFavorite(99999)); // not loaded: nothing sent
        QCOMPARE(h.server->requestsTo(QStringLiteral("/gallery/file/favorite")).size(), 1);

        h.server->setFault(QStringLiteral("/gallery/file/favorite"), StandinFault{.status = 500});
        // The file is a favourite by now, so this call flips it to false, receives the 500 and has
        // to put true back.
        await(bloc->handleFavorite(mediaId));
        QVERIFY(bloc->state().media.first()->isFavorite); // restored to the old value
        QCOMPARE(h.notices->shown.size(), 1);
    }

    // The columns describe one call on the first `selected` files: what the operation answers, how
    // often it may run, which text is shown and whether the selection survives. Success ends the
    // selection; a failure keeps it so that the user can try again.
    void operationsOnTheSelection_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("selected");
        QTest::addColumn<qint64>("answer"); // -1: a failure
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("notice"); // empty: none
        QTest::addColumn<bool>("selectionKept");
        // Stacking needs at least two ids, so the call stops before the operation: 0 calls, no
        // notice, and the one file stays selected.
        QTest::newRow("stack with one id does nothing") << "stack" << 1 << qint64(5) << 0 << "" << true;
        // The operation itself succeeds here, but 0 is not a usable stack id. The bloc must treat
        // it as a failure even though the Result carries a value.
        QTest::newRow("stack id 0 fails") << "stack" << 2 << qint64(0) << 1 << "fail" << true;
        QTest::newRow("stack made") << "stack" << 2 << qint64(5) << 1 << "ok" << false;
        QTest::newRow("archive refused") << "archive" << 2 << qint64(-1) << 1 << "fail" << true;
        QTest::newRow("archive done") << "archive" << 3 << qint64(1) << 1 << "ok" << false;
        // The batch edit goes to the stand-in: "calls" counts its requests.
        QTest::newRow("batch edit without a date or description") << "edit-none" << 2 << qint64(1) << 0 << "" << true;
        QTest::newRow("batch edit of the description") << "edit" << 2 << qint64(1) << 1 << "ok" << false;
        QTest::newRow("batch edit refused") << "edit" << 2 << qint64(-1) << 1 << "fail" << true;
    }
    void operationsOnTheSelection() {
        QFETCH(QString, op);
        QFETCH(int, selected);
        QFETCH(qint64, answer);
        QFETCH(int, calls);
        QFETCH(QString, notice);
        QFETCH(bool, selectionKept);
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 4);
        // Declared before the operations and the bloc, so it is destroyed after them; the
        // operation writes through a pointer to it.
        int called = 0;
        AlbumDetailBlocDeps ops;
        // Only -1 turns into nullopt and so into a Failure. An answer of 0 remains a successful
        // Result, which is what the "stack id 0 fails" row depends on.
        const auto operation = answering(answer >= 0 ? std::optional<qint64>(answer) : std::nullopt, &called);
        ops.stack = ops.archive = operation;
        ops.batchEdit = h.batchEdit();
        auto bloc = h.detailBloc(id, ops);
        await(bloc->handleLoad());
        bloc->setSelectionMode(true);
        QList<qint64> chosen;
        // Files are picked from the top of the grid, so `chosen` is in grid order and can be
        // compared directly with the ordered id array of the request.
        for (int i = 0; i < selected; ++i) {
            chosen.append(bloc->state().media.at(i)->id);
            bloc->toggleMedia(chosen.last());
        }
        // Drops the page 1 request of the first load. The last check of this test would otherwise
        // see it and mistake it for a reload.
        h.server->clearRequests();
        if (answer < 0)
            h.server->setFault(QStringLiteral("/media/batch"), StandinFault{.status = 500});
        if (op == QLatin1String("stack")) {
            bloc->stackSelected(QStringLiteral("ok"), QStringLiteral("fail"));
        } else if (op == QLatin1String("archive")) {
            bloc->archiveSelected(QStringLiteral("ok"), QStringLiteral("fail"));
        } else {
            // What the sheet hands back: the description switched on, or neither switch.
            QVariantMap sheet{{QStringLiteral("setShotAt"), false}, {QStringLiteral("setDescription"), op == u"edit"}};
            // The description travels only when its switch is on. With "edit-none" both switches
            // are false and there is nothing to send.
            if (op == u"edit")
                sheet.insert(QStringLiteral("description"), QStringLiteral("Harbour at dusk"));
            bloc->batchEditSelectedWith(sheet, QStringLiteral("ok"), QStringLiteral("fail"));
        }
        // The three calls above return no task. In the rows where nothing is sent the flag is not
        // up, so the wait ends at once.
        QTRY_VERIFY(!bloc->state().isMutating);
        if (op.startsWith(u"edit")) {
            const auto sent = h.server->requestsTo(QStringLiteral("/media/batch"));
            QCOMPARE(int(sent.size()), calls);
            if (calls > 0) {
                QJsonArray ids;
                for (qint64 m : chosen)
                    ids.append(m);
                // QJsonArray compares element by element, so both the chosen ids and their order
                // have to match.
                QCOMPARE(sent.first().object().value(QStringLiteral("ids")).toArray(), ids);
                // Compares the whole ops object, so a date key sent although its switch is off
                // would fail here as well.
                QCOMPARE(sent.first().object().value(QStringLiteral("ops")).toObject(),
                         (QJsonObject{{QStringLiteral("description"), QStringLiteral("Harbour at dusk")}}));
            }
            // Looks into the store and not only at the request, to show that the edit reached the
            // first chosen file.
            if (notice == u"ok")
                QCOMPARE(h.server->state<StandinMediaStore>().extra(chosen.first()).description,
                         QStringLiteral("Harbour at dusk"));
        } else {
            QCOMPARE(called, calls);
        }
        QTRY_COMPARE(h.notices->shown, notice.isEmpty() ? QStringList{} : QStringList{notice});
        // A kept selection must hold all the picked files, not merely be non-empty: 3 picked and
        // refused would mean 3 still selected.
        QCOMPARE(bloc->state().selectedIds.size(), selectionKept ? selected : 0);
        // Success reloads from page 1.
        QTRY_COMPARE(h.pagesAsked(id), notice == QLatin1String("ok") ? QList<int>{1} : QList<int>{});
    }

    // A reload that fails while a next page is on its way: that page's late answer is dropped and
    // paging goes on from the list on screen.
    void aFailedReloadEndsTheNextPageUnderWay() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Big"), 150);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        const QString path = QStringLiteral("/albums/%1/media").arg(id);
        h.server->clearRequests();
        // Holds the next request for this path back by 600 ms, which leaves time to run a complete
        // failing reload while page 2 is open.
        h.server->setFault(path, StandinFault{.delayMs = 600, .times = 1});
        bloc->loadMore();
        QVERIFY(bloc->state().isLoadingMore);
        // Page 2 must have reached the server before the fault is replaced below. Otherwise it
        // would take the 500 meant for the reload, and there would be no late answer to drop.
        QTRY_COMPARE(h.pagesAsked(id), QList<int>{2});
        h.server->setFault(path, StandinFault{.status = 500, .times = 1});
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, AlbumDetailStatus::failure);
        // The reload has to lower this flag itself, although page 2 is still unanswered. If it
        // stayed up, the handleLoadMore below would be ignored as a second request.
        QVERIFY(!bloc->state().isLoadingMore);
        // The late page 2 changes nothing.
        QTest::qWait(900);
        // The 900 ms wait outlasts the 600 ms delay, so the late page has come in by now.
        // Appending it would give 120.
        QCOMPARE(bloc->state().media.size(), 60);
        await(bloc->handleLoadMore());
        // In order: the delayed page 2, the failed reload of page 1, and page 2 again. The list on
        // screen still holds one page, so paging resumes at 2 and reaches 60 + 60 = 120.
        QCOMPARE(h.pagesAsked(id), (QList<int>{2, 1, 2}));
        QCOMPARE(bloc->state().media.size(), 120);
    }

    // Hiding sends one request per file, so part of a selection can succeed. That case reports
    // failure and leaves a smaller selection, which the same call can then finish.
    void hideCountsOnlyWhenEveryFileIsHidden() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 3);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        bloc->setSelectionMode(true);
        for (const MediaFilePtr& f : bloc->state().media)
            bloc->toggleMedia(f->id);
        // One of three refused: the failure text, only the refused file stays selected, a reload.
        h.server->setFault(QStringLiteral("/gallery/file/hidden"), StandinFault{.status = 500, .times = 1});
        h.server->clearRequests();
        await(bloc->handleHide(QStringLiteral("hidden"), QStringLiteral("failed")));
        QCOMPARE(h.notices->shown, QStringList{QStringLiteral("failed")});
        QCOMPARE(bloc->state().selectedIds.size(), 1);
        QVERIFY(bloc->state().selectionMode);
        QTRY_COMPARE(h.pagesAsked(id), QList<int>{1});
        // The reload started by the partial failure has to end first, so that the second attempt
        // works on a settled list.
        QTRY_VERIFY(!bloc->isLoading());
        // Then the rest: success, selection ended.
        await(bloc->handleHide(QStringLiteral("hidden"), QStringLiteral("failed")));
        // The single-use fault is spent, so the one file still selected is hidden this time.
        // `last` is needed because the "failed" notice of the first attempt is still in the list.
        QCOMPARE(h.notices->shown.last(), QStringLiteral("hidden"));
        QVERIFY(!bloc->state().selectionMode);
    }

    // Three of the five files are selected in each row. With keepInAlbum at 0, 1 and 3 the server
    // counts 3, 2 and 0 removed files, and the bloc tells full, partial and no removal apart by
    // that count.
    void removal_data() {
        QTest::addColumn<int>("keepInAlbum"); // files the server leaves in the album
        QTest::addColumn<bool>("allRemoved");
        QTest::newRow("all removed") << 0 << true;
        QTest::newRow("one stays") << 1 << false;
        QTest::newRow("nothing removed") << 3 << false;
    }
    void removal() {
        QFETCH(int, keepInAlbum);
        QFETCH(bool, allRemoved);
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 5);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        bloc->setSelectionMode(true);
        QList<qint64> chosen;
        for (int i = 0; i < 3; ++i)
            chosen.append(bloc->state().media.at(i)->id);
        for (qint64 m : chosen)
            bloc->toggleMedia(m);
        // The server keeps some: take them out of the album before, so removing them counts 0.
        auto& media = h.server->state<StandinMediaStore>();
        // This has to follow handleLoad: the files must still be on the grid to be selected, while
        // the store no longer counts them as part of the album.
        for (int i = 0; i < keepInAlbum; ++i)
            media.removeFromAlbum(id, chosen.at(i));
        h.server->clearRequests();
        // Selection mode ends in all three outcomes, unlike the stack, archive and hide failures,
        // which keep the files selected.
        await(bloc->handleRemoveSelected(QStringLiteral("nothing removed")));
        QVERIFY(!bloc->state().selectionMode);
        QVERIFY(bloc->state().selectedIds.isEmpty());
        // When the count matches the selection, the bloc takes the files out of its own list, 5 -
        // 3 = 2, and needs no request.
        if (allRemoved) {
            QCOMPARE(bloc->state().media.size(), 2);
            QVERIFY(h.pagesAsked(id).isEmpty());
        } else if (keepInAlbum == 3) {
            // The screen keeps all 5 files although the store holds 2 by now: a count of 0 changes
            // nothing locally and is reported through errorMessage, not as a notice.
            QCOMPARE(bloc->state().errorMessage, QStringLiteral("nothing removed"));
            QCOMPARE(bloc->state().media.size(), 5);
        } else {
            // A partial removal reloads, so no file still in the album is hidden.
            QTRY_COMPARE(h.pagesAsked(id), QList<int>{1});
            // The request is logged before its answer is applied, so the status is awaited before
            // the files are counted.
            QTRY_COMPARE(bloc->state().status, AlbumDetailStatus::loaded);
            // One file was taken out beforehand and two by this call: 5 - 1 - 2 = 2.
            QCOMPARE(bloc->state().media.size(), 2);
        }
    }

    // Covers the two ways other flows report back to this screen: files that left the album, and
    // files whose image addresses changed after an edit.
    void movedOutAndEdits() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 8);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        // The tester listens to the model's signals and reports broken row bookkeeping as a test
        // failure, so it must be attached before the first removal.
        QAbstractItemModelTester tester(bloc->mediaModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        bloc->setSelectionMode(true);
        bloc->toggleMedia(bloc->state().media.first()->id);
        QSignalSpy changes(bloc.get(), &AlbumDetailBloc::stateChanged);
        // An empty list must return without emitting stateChanged and without ending the
        // selection.
        bloc->mediaMovedOut({});
        QCOMPARE(changes.size(), 0);
        // An id that is not loaded removes no row, yet the call still ends selection mode: the
        // move itself is over.
        bloc->mediaMovedOut({99999});
        QCOMPARE(bloc->state().media.size(), 8);
        QVERIFY(!bloc->state().selectionMode);
        // Scattered files leave the grid as ranges of rows, the rest keep their order.
        const QList<qint64> before = idsOf(bloc->state().media);
        QSignalSpy removed(bloc->mediaModel(), &QAbstractItemModel::rowsRemoved);
        // Positions 1 and 2 touch and form one range, 5 and 7 stand alone, so rowsRemoved is
        // emitted 3 times for 4 files.
        bloc->mediaMovedOut({before.at(1), before.at(2), before.at(5), before.at(7)});
        QList<qint64> left = before;
        // Highest index first, so that each removal leaves the smaller indexes still to come
        // valid.
        for (int i : {7, 5, 2, 1})
            left.removeAt(i);
        QCOMPARE(idsOf(bloc->state().media), left);
        // State and model are updated separately, so both are compared with the same expected
        // order.
        QCOMPARE(idsOf(bloc->mediaModel()->files()), left);
        QCOMPARE(removed.size(), 3);

        // Edits: an edited file takes the new addresses and keeps the rest; others stay as they are.
        const MediaFilePtr first = bloc->state().media.first();
        // Edits a copy. Changing the shared entity would alter the loaded file directly, and the
        // checks below would pass without the bloc doing anything.
        auto edited = std::make_shared<MediaFileEntity>(*first);
        edited->thumbUrl = first->thumbUrl.text() + QStringLiteral("?v=7");
        edited->fileUrl = first->fileUrl.text() + QStringLiteral("?v=7");
        edited->photoUrl = QStringLiteral("https://example.test/photo?v=7");
        // A deliberate difference outside the addresses: mediaEditsApplied must not carry it over,
        // which the isFavorite check below confirms.
        edited->isFavorite = !first->isFavorite;
        changes.clear();
        bloc->mediaEditsApplied({});
        QCOMPARE(changes.size(), 0);
        // The id 99999 is not in the grid, so its entry is passed over.
        bloc->mediaEditsApplied({{first->id, edited}, {99999, edited}});
        const MediaFilePtr now = bloc->state().media.first();
        QCOMPARE(now->thumbUrl.text(), edited->thumbUrl.text());
        QCOMPARE(now->fileUrl.text(), edited->fileUrl.text());
        QCOMPARE(now->photoUrl.value_or(QString()), QStringLiteral("https://example.test/photo?v=7"));
        QCOMPARE(now->isFavorite, first->isFavorite);
        // Compares shared pointers, so the state and the model have to hold the very same object
        // for the untouched neighbour.
        QCOMPARE(bloc->state().media.at(1), bloc->mediaModel()->files().at(1));
        QCOMPARE(bloc->mediaModel()->data(bloc->mediaModel()->index(0), AlbumMediaModel::FileRole)
                     .toMap()
                     .value(QStringLiteral("thumbUrl"))
                     .toString(),
                 edited->thumbUrl.text());
    }

    // Move and copy take the loaded files among the selected, in the grid's order, not in the order
    // they were picked; a selected id that is not loaded is left out.
    void theFlowsGetTheLoadedSelectionInGridOrder() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 5);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        const QList<qint64> ids = idsOf(bloc->state().media);
        bloc->setSelectionMode(true);
        // Picked in the order 3, unknown, 0, 2. The result must be 0, 2, 3, so it cannot be a
        // plain walk through selectedIds.
        for (qint64 m : {ids.at(3), qint64(99999), ids.at(0), ids.at(2)})
            bloc->toggleMedia(m);
        QList<qint64> handed;
        for (const QVariant& file : bloc->selectedFileMaps())
            handed.append(file.toMap().value(QStringLiteral("id")).toLongLong());
        QCOMPARE(handed, (QList<qint64>{ids.at(0), ids.at(2), ids.at(3)}));
    }

    void renameAndDeleteTheAlbum() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 1);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        h.server->clearRequests();
        AlbumEntity renamed = bloc->state().album;
        renamed.name = QStringLiteral("Renamed");
        // updateAlbum takes an album that was already changed elsewhere. It replaces the bloc's
        // copy and asks for no page.
        bloc->updateAlbum(renamed);
        QCOMPARE(bloc->album().name, QStringLiteral("Renamed"));
        QVERIFY(h.pagesAsked(id).isEmpty());
        await(bloc->handleDeleteAlbum());
        // The flag tells the screen to close; the line after it checks that the album is really
        // gone from the store.
        QVERIFY(bloc->isDeleted());
        QVERIFY(!h.albums().byId(id));
    }

    // The rule needs two selected files and no video among them. The rows break one condition at a
    // time.
    void stackNeedsTwoPhotos_data() {
        QTest::addColumn<bool>("withVideo");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("canStack");
        QTest::newRow("two photos") << false << 2 << true;
        QTest::newRow("a photo and a video") << true << 2 << false;
        QTest::newRow("one photo") << false << 1 << false;
    }
    void stackNeedsTwoPhotos() {
        QFETCH(bool, withVideo);
        QFETCH(int, selected);
        QFETCH(bool, canStack);
        // Both getters are computed from media and selectedIds alone, so a hand-filled state is
        // enough.
        AlbumDetailState state;
        for (int i = 0; i < 2; ++i) {
            auto file = std::make_shared<MediaFileEntity>();
            file->id = i + 1;
            // Only the second file can become a video, so a video is part of the selection only
            // when both files are selected.
            file->fileType = MediaFileEntity::sharedFileType(withVideo && i == 1 ? QStringLiteral("video") : QStringLiteral("image"));
            state.media.append(file);
        }
        for (int i = 0; i < selected; ++i)
            state.selectedIds.append(i + 1);
        QCOMPARE(state.canStackSelection(), canStack);
        QCOMPARE(state.hasVideoSelected(), withVideo && selected == 2);
    }

    // The lists are compared in order, so a row fixes the order of the actions as well as their
    // presence.
    void allowedActions_data() {
        QTest::addColumn<bool>("family");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("personal") << false << QStringList{"edit", "share", "setLocation", "removePhotos", "delete"};
        QTest::newRow("family, share only") << true << QStringList{"share"};
    }
    void allowedActions() {
        QFETCH(bool, family);
        QFETCH(QStringList, actions);
        AlbumEntity album;
        album.id = 1;
        if (family)
            album.familyId = 7;
        FamilyRolesCatalogEntity catalog;
        FamilyRoleDefEntity role;
        // The catalog entry is matched to the scope by role code, so both sides use memberView.
        // The role grants share_media alone, which leaves "share" as the one action in the family
        // row.
        role.code = codeOf(FamilyRole::memberView);
        role.functions = {QStringLiteral("share_media")};
        catalog.roles.append(role);
        WorkspaceScope scope;
        if (family)
            scope = WorkspaceScope::family(7, QStringLiteral("Clan"), false, FamilyRole::memberView);
        // The same catalog is passed in the personal row, where all five actions come back: the
        // family role does not limit a personal album.
        QCOMPARE(AlbumDetailBloc::allowedActions(album, WorkspacePermissions(scope, &catalog, nullptr)), actions);
    }
};

QTEST_GUILESS_MAIN(TestAlbumDetailBloc)
#include "tst_album_detail_bloc.moc"
