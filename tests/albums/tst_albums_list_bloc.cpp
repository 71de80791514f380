#include "albums_screen_fixture.h"

#include "presentation/albums/albums_copy_planner.h"

#include <QSignalSpy>

namespace {
// Without a familyId the album counts as personal. The name is derived from the id, so the id
// alone identifies a row.
AlbumEntity album(qint64 id, std::optional<qint64> familyId = std::nullopt) {
    AlbumEntity a;
    a.id = id;
    a.name = QStringLiteral("A%1").arg(id);
    a.familyId = familyId;
    return a;
}
QList<qint64> idsOf(const QList<AlbumEntity>& albums) {
    QList<qint64> ids;
    for (const AlbumEntity& a : albums)
        ids.append(a.id);
    return ids;
}
// Each outcome has a text of its own, so the notice shown tells which branch the bloc took. The
// values follow the field order of AlbumsTransferTexts, and only the first one takes a count.
AlbumsTransferTexts transferTexts() {
    return {[](qint64 n) { return QStringLiteral("done %1").arg(n); }, QStringLiteral("error"),
            QStringLiteral("quota"), QStringLiteral("forbidden"), QStringLiteral("nothing")};
}
} // namespace

class TestAlbumsListBloc : public QObject {
    Q_OBJECT
private slots:
    // Personal space drops albums that carry a family id. For a family the filter starts only when
    // at least one album names a family: {1, 2} without ids stays whole, while {1, 2 of family 7,
    // 3 of family 8} shrinks to {2}.
    void scoping_data() {
        QTest::addColumn<QList<AlbumEntity>>("fetched");
        QTest::addColumn<qint64>("family"); // 0: the personal space
        QTest::addColumn<QList<qint64>>("kept");
        QTest::newRow("personal drops family albums")
            << QList<AlbumEntity>{album(1), album(2, 7), album(3)} << qint64(0) << QList<qint64>{1, 3};
        QTest::newRow("family list without family ids stays whole")
            << QList<AlbumEntity>{album(1), album(2)} << qint64(7) << QList<qint64>{1, 2};
        QTest::newRow("family list with one family id keeps only that family")
            << QList<AlbumEntity>{album(1), album(2, 7), album(3, 8)} << qint64(7) << QList<qint64>{2};
    }
    void scoping() {
        QFETCH(QList<AlbumEntity>, fetched);
        QFETCH(qint64, family);
        QFETCH(QList<qint64>, kept);
        // The row's 0 stands for personal space and has to become nullopt; passed on as a number
        // it would be taken for a family with id 0.
        QCOMPARE(idsOf(AlbumsListBloc::scoped(fetched, family ? std::optional<qint64>(family) : std::nullopt)), kept);
    }

    void loadsTheFamilysAlbumsAndIgnoresTheSameFamily() {
        AlbumsScreenFixture h;
        h.addFamily(7, QStringLiteral("Clan"), QStringLiteral("owner"));
        h.albums().addFamily(7, QStringLiteral("Clan trip"));
        auto bloc = h.listBloc();
        // Switching the space starts the load by itself, so no runLoad is needed before the wait.
        bloc->changeWorkspace(7);
        QTRY_COMPARE(bloc->state().status, AlbumsListStatus::loaded);
        QCOMPARE(bloc->state().albums.size(), 2); // the default and the trip
        // The selection serves as a marker: a second switch that reset the state would clear it.
        bloc->enterSelection(bloc->state().albums.last().id);
        h.server->clearRequests();
        QSignalSpy changes(bloc.get(), &AlbumsListBloc::stateChanged);
        bloc->changeWorkspace(7);
        QCOMPARE(changes.size(), 0);
        QVERIFY(h.server->requests().isEmpty());
        QVERIFY(bloc->state().isSelectionMode);
    }

    void upsertPutsNewFirstReplacesInPlaceAndEndsAFailure() {
        AlbumsScreenFixture h;
        h.albumWithMedia(QStringLiteral("Trip"), 0);
        // Fails the first load only, so the same bloc can be loaded properly further down.
        h.server->setFault(QStringLiteral("/albums"), StandinFault{.status = 500, .times = 1});
        auto bloc = h.listBloc();
        await(bloc->runLoad());
        QCOMPARE(bloc->state().status, AlbumsListStatus::failure);
        // A created album gives the screen something to show, so the failed status has to give way
        // to loaded without a new request.
        bloc->upsert(album(900));
        QCOMPARE(bloc->state().status, AlbumsListStatus::loaded);
        await(bloc->runLoad());
        const qint64 firstId = bloc->state().albums.first().id;
        // A new id goes to the front and pushes the album that was first to index 1, where the
        // rename below finds it.
        bloc->upsert(album(901));
        QCOMPARE(bloc->state().albums.first().id, 901);
        AlbumEntity renamed = bloc->state().albums.at(1);
        renamed.name = QStringLiteral("Renamed");
        bloc->upsert(renamed);
        // Still at index 1 after the rename: a known id is replaced where it stands and not moved
        // to the front.
        QCOMPARE(bloc->state().albums.at(1).id, firstId);
        QCOMPARE(bloc->state().albums.at(1).name, QStringLiteral("Renamed"));
    }

    // Unticking the last album empties the selection but does not leave the mode. No list is
    // loaded here, so neither call depends on the album being known.
    void lastToggleKeepsSelectionMode() {
        AlbumsScreenFixture h;
        auto bloc = h.listBloc();
        bloc->enterSelection(5);
        bloc->toggleSelection(5);
        QVERIFY(bloc->state().isSelectionMode);
        QVERIFY(bloc->state().selectedIds.isEmpty());
    }

    // Any success wins over the failures in the notice, with the count of deleted albums: 2 of 3
    // gives "deleted 2". The error text appears only when nothing was deleted, and a reload
    // follows as soon as one album failed.
    void deleteSelection_data() {
        QTest::addColumn<QList<bool>>("fails");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("second fails") << QList<bool>{false, true, false} << QStringLiteral("deleted 2") << true;
        QTest::newRow("all fail") << QList<bool>{true, true, true} << QStringLiteral("error") << true;
        QTest::newRow("all succeed") << QList<bool>{false, false, false} << QStringLiteral("deleted 3") << false;
    }
    void deleteSelection() {
        QFETCH(QList<bool>, fails);
        QFETCH(QString, notice);
        QFETCH(bool, reloads);
        AlbumsScreenFixture h;
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i)
            ids.append(h.albumWithMedia(QStringLiteral("Album %1").arg(i), 0));
        auto bloc = h.listBloc();
        await(bloc->runLoad());
        for (int i = 0; i < 3; ++i) {
            // Repeated calls add to the selection and do not replace it; the "all succeed" row
            // reaches "deleted 3" because of that.
            bloc->enterSelection(ids.at(i));
            // Restricted to DELETE, so other requests for the same album path are not affected.
            if (fails.at(i))
                h.server->setFault(QStringLiteral("/albums/%1").arg(ids.at(i)),
                                   StandinFault{.status = 500, .method = "DELETE"});
        }
        h.server->clearRequests();
        await(bloc->handleDelete([](qint64 n) { return QStringLiteral("deleted %1").arg(n); }, QStringLiteral("error")));
        QCOMPARE(h.notices->shown, QStringList{notice});
        QVERIFY(!bloc->state().isSelectionMode);
        QVERIFY(bloc->state().selectedIds.isEmpty());
        QVERIFY(!bloc->state().isBulkActionInProgress);
        // When all three succeed the bloc removes the albums from its own list and does not read
        // it again.
        QCOMPARE(h.server->requestsTo(QStringLiteral("/albums")).size(), reloads ? 1 : 0);
        // Whether reloaded or edited locally, the list must end up with exactly the albums whose
        // delete failed.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(idsOf(bloc->state().albums).contains(ids.at(i)), fails.at(i));
    }

    // The rows fix which text wins when the albums of one transfer end differently. A full quota
    // outranks successes, other failures are passed over once an album succeeded, and the error
    // text carries the HTTP status when there is one.
    void transferNotice_data() {
        QTest::addColumn<QList<int>>("statuses"); // per album: 0 success, -1 failure without a status
        QTest::addColumn<bool>("withFiles");
        QTest::addColumn<QString>("notice");
        QTest::newRow("413 among successes") << QList<int>{0, 413, 0} << true << QStringLiteral("quota");
        // The moves succeed, but the albums are empty, so "nothing" is shown and not "done 2".
        QTest::newRow("successes without files") << QList<int>{0, 0} << false << QStringLiteral("nothing");
        QTest::newRow("all 403") << QList<int>{403, 403} << true << QStringLiteral("forbidden");
        QTest::newRow("all 500") << QList<int>{500, 500} << true << QStringLiteral("error (HTTP 500)");
        QTest::newRow("no status") << QList<int>{-1, -1} << true << QStringLiteral("error");
        // The first failure has no status, yet "forbidden" is chosen: a failure without a status
        // does not hide the 403 after it.
        QTest::newRow("no status then 403") << QList<int>{-1, 403} << true << QStringLiteral("forbidden");
        // The count is in albums, not files: the one album that was moved holds 2 files and the
        // text says 1.
        QTest::newRow("404 and one success") << QList<int>{404, 0} << true << QStringLiteral("done 1");
    }
    void transferNotice() {
        QFETCH(QList<int>, statuses);
        QFETCH(bool, withFiles);
        QFETCH(QString, notice);
        AlbumsScreenFixture h;
        h.addFamily(7, QStringLiteral("Clan"), QStringLiteral("owner"));
        auto bloc = h.listBloc();
        for (int i = 0; i < statuses.size(); ++i) {
            const qint64 id = h.albumWithMedia(QStringLiteral("Album %1").arg(i), withFiles ? 2 : 0);
            bloc->enterSelection(id);
            const QString path = QStringLiteral("/albums/%1/move").arg(id);
            if (statuses.at(i) > 0)
                h.server->setFault(path, StandinFault{.status = statuses.at(i)});
            else if (statuses.at(i) < 0)
                h.server->setFault(path, StandinFault{.dropConnection = true});
        }
        // The false selects the move, matching the /move paths above; the copy is requested with
        // true.
        await(bloc->handleTransfer(7, false, transferTexts()));
        QCOMPARE(h.notices->shown, QStringList{notice});
        QVERIFY(!bloc->state().isSelectionMode);
        // This bloc was never loaded before the transfer, so the loaded status can only come from
        // the reload at its end.
        QCOMPARE(bloc->state().status, AlbumsListStatus::loaded); // always reloaded
    }

    // What the plans of the selected albums decide before a copy: no space wins over an album that
    // exists; the exists alert counts the new files of the existing albums only.
    void copyVerdict_data() {
        // A plan lists, in order, whether the album exists at the target, how many files would be
        // new, and whether they fit.
        QTest::addColumn<QList<AlbumCopyPlanEntity>>("plans");
        QTest::addColumn<bool>("noSpace");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<qint64>("newFiles");
        // noSpace and exists are both reported, and newFiles is 2: the 4 files belong to an album
        // that does not exist yet and are not counted.
        QTest::newRow("one does not fit, another exists: no space")
            << QList<AlbumCopyPlanEntity>{{false, 4, false}, {true, 2, true}} << true << true << qint64(2);
        QTest::newRow("two exist with 3 and 0 new files")
            << QList<AlbumCopyPlanEntity>{{true, 3, true}, {true, 0, true}} << false << true << qint64(3);
        // The 9 files of the new album stay out of the sum, which leaves 1.
        QTest::newRow("an existing one beside a new one counts alone")
            << QList<AlbumCopyPlanEntity>{{true, 1, true}, {false, 9, true}} << false << true << qint64(1);
        QTest::newRow("none exist") << QList<AlbumCopyPlanEntity>{{false, 5, true}} << false << false << qint64(0);
        QTest::newRow("no plan came back: the server decides") << QList<AlbumCopyPlanEntity>{} << false << false
                                                               << qint64(0);
    }
    void copyVerdict() {
        QFETCH(QList<AlbumCopyPlanEntity>, plans);
        QFETCH(bool, noSpace);
        QFETCH(bool, exists);
        QFETCH(qint64, newFiles);
        const AlbumsCopyVerdict verdict = AlbumsCopyVerdict::of(plans);
        QCOMPARE(verdict.noSpace, noSpace);
        QCOMPARE(verdict.exists, exists);
        QCOMPARE(verdict.newFiles, newFiles);
    }

    // The planner asks the stand-in for each album in turn and leaves a failed plan out.
    void plannerAgainstTheStandin() {
        AlbumsScreenFixture h;
        h.addFamily(7, QStringLiteral("Clan"), QStringLiteral("owner"));
        const qint64 trip = h.albumWithMedia(QStringLiteral("Trip"), 3);
        const qint64 gone = h.albumWithMedia(QStringLiteral("Gone"), 2);
        // A "Trip" in the family already, with one of the files.
        StandinAlbum& there = h.albums().addFamily(7, QStringLiteral("Trip"));
        auto& media = h.server->state<StandinMediaStore>();
        // Copies Trip's first file into the family space and puts that copy into the family's own
        // Trip. Of the 3 files one is then already there, so the plan has 2 new ones.
        media.addToAlbum(there.id, media.addCopy(h.mediaIdAt(trip, 0), StandinMediaStore::familySpace(7)));
        h.server->setFault(QStringLiteral("/albums/%1/copy-plan").arg(gone), StandinFault{.status = 500});
        AlbumsCopyPlanner planner(sl().get<GetAlbumCopyPlanUsecase>());
        const AlbumsCopyVerdict verdict = await(planner.verdict({trip, gone}, qint64(7)));
        // Read as: it fits, one album exists, 2 new files. The failed plan for Gone adds nothing
        // and does not stop the verdict for Trip.
        QCOMPARE(verdict, (AlbumsCopyVerdict{false, true, 2}));
        QCOMPARE(h.server->requestsTo(QStringLiteral("/albums/%1/copy-plan").arg(trip)).size(), 1);
        QCOMPARE(h.server->requestsTo(QStringLiteral("/albums/%1/copy-plan").arg(trip)).first().query.queryItemValue(
                     QStringLiteral("family_id")),
                 QStringLiteral("7"));
        // A family whose quota cannot hold the files: no space.
        h.server->state<StandinFamiliesStore>().byId(7)->quotaBytes = 1;
        // The quota was just set to 1 byte, and the same Trip that fitted before is now refused.
        QCOMPARE(await(planner.verdict({trip}, qint64(7))).noSpace, true);
    }

    void secondActionAndEmptySelectionAreIgnored() {
        AlbumsScreenFixture h;
        const qint64 id = h.albumWithMedia(QStringLiteral("Trip"), 0);
        auto bloc = h.listBloc();
        // With nothing selected the call must end before any request is sent.
        await(bloc->handleDelete([](qint64) { return QStringLiteral("x"); }, QStringLiteral("e")));
        QVERIFY(h.server->requests().isEmpty());
        bloc->enterSelection(id);
        // The 200 ms delay keeps the delete running long enough for the transfer below to meet it.
        h.server->setFault(QStringLiteral("/albums/%1").arg(id), StandinFault{.delayMs = 200, .method = "DELETE"});
        bloc->deleteSelected([](qint64 n) { return QStringLiteral("deleted %1").arg(n); }, QStringLiteral("e"));
        // deleteSelected raises the flag before it returns; this is what blocks the second action.
        QVERIFY(bloc->state().isBulkActionInProgress);
        // Asks for a copy to the personal space. It returns at once without a notice or a /copy
        // request, and the running delete finishes undisturbed.
        await(bloc->handleTransfer(std::nullopt, true, transferTexts()));
        QTRY_VERIFY(!bloc->state().isBulkActionInProgress);
        QCOMPARE(h.notices->shown, QStringList{QStringLiteral("deleted 1")});
        QVERIFY(h.server->requestsTo(QStringLiteral("/albums/%1/copy").arg(id)).isEmpty());
    }

    void aSlowLoadOfThePreviousSpaceIsDropped() {
        AlbumsScreenFixture h;
        h.albumWithMedia(QStringLiteral("Personal trip"), 0);
        h.addFamily(7, QStringLiteral("Clan"), QStringLiteral("owner"));
        h.albums().addFamily(7, QStringLiteral("Clan trip"));
        h.server->setFault(QStringLiteral("/albums"), StandinFault{.delayMs = 300, .times = 1});
        auto bloc = h.listBloc();
        // The task starts on this call, so the personal list is already requested when the space
        // changes on the next line.
        auto slow = bloc->runLoad();
        bloc->changeWorkspace(7);
        // Waits for the delayed answer to come in; checking earlier would not show that it is
        // dropped.
        await(std::move(slow));
        QTRY_COMPARE(bloc->state().status, AlbumsListStatus::loaded);
        // The one request is the personal list. The family's albums are read through another path,
        // and the dropped load is not repeated.
        QCOMPARE(h.server->requestsTo(QStringLiteral("/albums")).size(), 1);
        for (const AlbumEntity& a : bloc->state().albums)
            QCOMPARE(a.familyId, std::optional<qint64>(7));
    }

    // A list read before a delete ended, answered after it, would bring the deleted album back.
    void aLoadOlderThanADeleteIsAskedAgain() {
        AlbumsScreenFixture h;
        const qint64 kept = h.albumWithMedia(QStringLiteral("Kept"), 0);
        const qint64 gone = h.albumWithMedia(QStringLiteral("Gone"), 0);
        auto bloc = h.listBloc();
        await(bloc->runLoad());
        h.server->clearRequests();
        // Limited to GET and to one use: the first list read is slow, while the delete and the
        // repeated read are answered without delay.
        h.server->setFault(QStringLiteral("/albums"), StandinFault{.delayMs = 300, .times = 1, .method = "GET"});
        auto slow = bloc->runLoad();
        bloc->enterSelection(gone);
        // Finishes while the slow read is still open, so that read may carry a list that still
        // contains the deleted album.
        await(bloc->handleDelete([](qint64 n) { return QStringLiteral("deleted %1").arg(n); }, QStringLiteral("e")));
        await(std::move(slow));
        // The first request is the outdated read, the second its repeat. A fully successful delete
        // does not reload by itself, so the repeat comes from the load noticing that it is too
        // old.
        QCOMPARE(h.server->requestsTo(QStringLiteral("/albums")).size(), 2);
        QVERIFY(!idsOf(bloc->state().albums).contains(gone));
        QVERIFY(idsOf(bloc->state().albums).contains(kept));
        QCOMPARE(bloc->state().status, AlbumsListStatus::loaded);
    }
};

// Brings its own main function, so this file has to be built as a separate test program from the
// detail bloc's tests.
QTEST_GUILESS_MAIN(TestAlbumsListBloc)
#include "tst_albums_list_bloc.moc"
