#include "albums_screen_fixture.h"

#include "domain/families/family_codes.h"

#include <QSignalSpy>

namespace {
QList<qint64> idsOf(const MediaFileList& files) {
    QList<qint64> ids;
    for (const MediaFilePtr& f : files)
        ids.append(f->id);
    return ids;
}
// An operation that answers `value` (or a failure) and counts its calls.
AlbumMediaOperation answering(std::optional<qint64> value, int* calls) {
    return [value, calls](QList<qint64>, std::optional<qint64>) -> QCoro::Task<Result<qint64>> {
        ++*calls;
        if (value)
            co_return Result<qint64>(*value);
        co_return Result<qint64>(Failure::withMessage(QStringLiteral("refused")));
    };
}
} // namespace

class TestAlbumDetailBloc : public QObject {
    Q_OBJECT
private slots:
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
        QSignalSpy notices(bloc.get(), &AlbumDetailBloc::noticeRequested);
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().status, AlbumDetailStatus::failure);
        QCOMPARE(bloc->state().errorStatusCode, std::optional<int>(status));
        QCOMPARE(bloc->isUnavailable(), unavailable);
        QCOMPARE(notices.size(), unavailable ? 0 : 1);
    }

    void missingAlbumIsUnavailable() {
        AlbumsScreenFixture h;
        auto bloc = h.detailBloc(99999);
        await(bloc->handleLoad());
        QVERIFY(bloc->isUnavailable());
    }

    void pagesLoadOnceAndAFailedPageIsAskedAgain() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Big"), 150);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        QCOMPARE(bloc->state().media.size(), 60);
        QVERIFY(bloc->state().dateFrom && bloc->state().dateTo);
        QCOMPARE(bloc->mediaModel()->rowCount(), 60);
        // Two requests while the first is in flight send one.
        bloc->loadMore();
        bloc->loadMore();
        QTRY_VERIFY(!bloc->state().isLoadingMore);
        QCOMPARE(bloc->state().media.size(), 120);
        QCOMPARE(h.pagesAsked(id), (QList<int>{1, 2}));
        // A failed page 3 is asked again.
        h.server->setFault(QStringLiteral("/albums/%1/media").arg(id), StandinFault{.status = 500, .times = 1});
        await(bloc->handleLoadMore());
        QCOMPARE(bloc->state().media.size(), 120);
        QVERIFY(bloc->state().hasMore);
        await(bloc->handleLoadMore());
        QCOMPARE(bloc->state().media.size(), 150);
        QVERIFY(!bloc->state().hasMore);
        await(bloc->handleLoadMore());
        QCOMPARE(h.pagesAsked(id), (QList<int>{1, 2, 3, 3}));
    }

    void favouriteOnceInFlightAndRestoredOnFailure() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 2);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        const qint64 mediaId = bloc->state().media.first()->id;
        QCoro::Task<void> first = bloc->handleFavorite(mediaId);
        bloc->toggleFavorite(mediaId); // while the first is on its way: ignored
        QVERIFY(bloc->state().media.first()->isFavorite);
        await(std::move(first));
        QCOMPARE(h.server->requestsTo(QStringLiteral("/gallery/file/favorite")).size(), 1);
        QVERIFY(h.notices->shown.isEmpty() && bloc->state().media.first()->isFavorite);
        await(bloc->handleFavorite(99999)); // not loaded: nothing sent
        QCOMPARE(h.server->requestsTo(QStringLiteral("/gallery/file/favorite")).size(), 1);

        h.server->setFault(QStringLiteral("/gallery/file/favorite"), StandinFault{.status = 500});
        await(bloc->handleFavorite(mediaId));
        QVERIFY(bloc->state().media.first()->isFavorite); // restored to the old value
        QCOMPARE(h.notices->shown.size(), 1);
    }

    void operationsOnTheSelection_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("selected");
        QTest::addColumn<qint64>("answer"); // -1: a failure
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("notice"); // empty: none
        QTest::addColumn<bool>("selectionKept");
        QTest::newRow("stack with one id does nothing") << "stack" << 1 << qint64(5) << 0 << "" << true;
        QTest::newRow("stack id 0 fails") << "stack" << 2 << qint64(0) << 1 << "fail" << true;
        QTest::newRow("stack made") << "stack" << 2 << qint64(5) << 1 << "ok" << false;
        QTest::newRow("archive refused") << "archive" << 2 << qint64(-1) << 1 << "fail" << true;
        QTest::newRow("archive done") << "archive" << 3 << qint64(1) << 1 << "ok" << false;
        QTest::newRow("batch edit without a date or description") << "edit-none" << 2 << qint64(1) << 0 << "" << true;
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
        int called = 0;
        AlbumDetailBlocDeps ops;
        const auto operation = answering(answer >= 0 ? std::optional<qint64>(answer) : std::nullopt, &called);
        ops.stack = ops.archive = ops.batchEdit = operation;
        auto bloc = h.detailBloc(id, ops);
        await(bloc->handleLoad());
        bloc->setSelectionMode(true);
        for (int i = 0; i < selected; ++i)
            bloc->toggleMedia(bloc->state().media.at(i)->id);
        h.server->clearRequests();
        if (op == QLatin1String("stack"))
            bloc->stackSelected(QStringLiteral("ok"), QStringLiteral("fail"));
        else if (op == QLatin1String("archive"))
            bloc->archiveSelected(QStringLiteral("ok"), QStringLiteral("fail"));
        else
            bloc->batchEditSelected(false, QStringLiteral("ok"), QStringLiteral("fail"));
        QTRY_VERIFY(!bloc->state().isMutating);
        QCOMPARE(called, calls);
        QCOMPARE(h.notices->shown, notice.isEmpty() ? QStringList{} : QStringList{notice});
        QCOMPARE(bloc->state().selectedIds.size(), selectionKept ? selected : 0);
        // Success reloads from page 1.
        QTRY_COMPARE(h.pagesAsked(id), notice == QLatin1String("ok") ? QList<int>{1} : QList<int>{});
    }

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
        QTRY_VERIFY(!bloc->isLoading());
        // Then the rest: success, selection ended.
        await(bloc->handleHide(QStringLiteral("hidden"), QStringLiteral("failed")));
        QCOMPARE(h.notices->shown.last(), QStringLiteral("hidden"));
        QVERIFY(!bloc->state().selectionMode);
    }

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
        for (int i = 0; i < keepInAlbum; ++i)
            media.removeFromAlbum(id, chosen.at(i));
        h.server->clearRequests();
        await(bloc->handleRemoveSelected(QStringLiteral("nothing removed")));
        QVERIFY(!bloc->state().selectionMode);
        QVERIFY(bloc->state().selectedIds.isEmpty());
        if (allRemoved) {
            QCOMPARE(bloc->state().media.size(), 2);
            QVERIFY(h.pagesAsked(id).isEmpty());
        } else if (keepInAlbum == 3) {
            QCOMPARE(bloc->state().errorMessage, QStringLiteral("nothing removed"));
            QCOMPARE(bloc->state().media.size(), 5);
        } else {
            // A partial removal reloads, so no file still in the album is hidden.
            QTRY_COMPARE(h.pagesAsked(id), QList<int>{1});
            QTRY_COMPARE(bloc->state().status, AlbumDetailStatus::loaded);
            QCOMPARE(bloc->state().media.size(), 2);
        }
    }

    void movedOutAndEdits() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 3);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        bloc->setSelectionMode(true);
        bloc->toggleMedia(bloc->state().media.first()->id);
        QSignalSpy changes(bloc.get(), &AlbumDetailBloc::stateChanged);
        bloc->mediaMovedOut({});
        QCOMPARE(changes.size(), 0);
        bloc->mediaMovedOut({99999});
        QCOMPARE(bloc->state().media.size(), 3);
        QVERIFY(!bloc->state().selectionMode);
        const qint64 first = bloc->state().media.first()->id;
        bloc->mediaMovedOut({first});
        QCOMPARE(bloc->state().media.size(), 2);
        QVERIFY(!idsOf(bloc->state().media).contains(first));
    }

    void renameAndDeleteTheAlbum() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 1);
        auto bloc = h.detailBloc(id);
        await(bloc->handleLoad());
        h.server->clearRequests();
        AlbumEntity renamed = bloc->state().album;
        renamed.name = QStringLiteral("Renamed");
        bloc->updateAlbum(renamed);
        QCOMPARE(bloc->album().name, QStringLiteral("Renamed"));
        QVERIFY(h.pagesAsked(id).isEmpty());
        await(bloc->handleDeleteAlbum());
        QVERIFY(bloc->isDeleted());
        QVERIFY(!h.albums().byId(id));
    }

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
        AlbumDetailState state;
        for (int i = 0; i < 2; ++i) {
            auto file = std::make_shared<MediaFileEntity>();
            file->id = i + 1;
            file->fileType = MediaFileEntity::sharedFileType(withVideo && i == 1 ? QStringLiteral("video") : QStringLiteral("image"));
            state.media.append(file);
        }
        for (int i = 0; i < selected; ++i)
            state.selectedIds.append(i + 1);
        QCOMPARE(state.canStackSelection(), canStack);
        QCOMPARE(state.hasVideoSelected(), withVideo && selected == 2);
    }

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
        role.code = codeOf(FamilyRole::memberView);
        role.functions = {QStringLiteral("share_media")};
        catalog.roles.append(role);
        WorkspaceScope scope;
        if (family)
            scope = WorkspaceScope::family(7, QStringLiteral("Clan"), false, FamilyRole::memberView);
        QCOMPARE(AlbumDetailBloc::allowedActions(album, WorkspacePermissions(scope, &catalog, nullptr)), actions);
    }
};

QTEST_GUILESS_MAIN(TestAlbumDetailBloc)
#include "tst_album_detail_bloc.moc"
