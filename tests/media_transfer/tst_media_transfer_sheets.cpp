#include "media_transfer_harness.h"

#include "presentation/albums/albums_transfer_sheet_cubit.h"
#include "presentation/move_media/move_media_sheet_cubit.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// Keeps the order of the families, so a comparison checks both membership and order, and a failure
// prints plain numbers. An empty list gives an empty list.
QList<qint64> ids(const QList<FamilyEntity>& families) {
    QList<qint64> list;
    for (const auto& f : families)
        list.append(f.id);
    return list;
}

// The same reduction for albums. personalAlbumsWithoutTheSource relies on the kept order when it
// expects the archive before the party album.
QList<qint64> ids(const QList<AlbumEntity>& albums) {
    QList<qint64> list;
    for (const auto& a : albums)
        list.append(a.id);
    return list;
}

// One family to seed, as a row of a data table. The tables fill it with braces, so the order of
// the fields matters: {1, view} is an active family, {2, "admin", "liquidating"} names its status
// too.
struct FamilyRow {
    qint64 id;
    QString role;
    QString status = QStringLiteral("active");
};

// A roles catalog of one role with the given functions.
QJsonObject catalogOf(const QString& role, const QStringList& functions) {
    // The code and the name are the same text. catalogOf("editor", {"create_album"}) describes an
    // editor with that single right and says nothing about other roles.
    return QJsonObject{{"functions", QJsonArray{}},
                       {"roles", QJsonArray{QJsonObject{{"id", 9},
                                                        {"code", role},
                                                        {"name", role},
                                                        {"functions", QJsonArray::fromStringList(functions)}}}}};
}

// Call this after a choice that starts a load, because it returns at once when none is running. On
// a timeout the macro leaves this helper, not the calling test, whose next checks then run against
// an unfinished list.
void waitForFamilyAlbums(MoveMediaSheetCubit& cubit) {
    QTRY_VERIFY(!cubit.familyAlbumsLoading());
}

} // namespace
// Lets a data table carry this list as a column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<FamilyRow>)

class TestMediaTransferSheets : public QObject {
    Q_OBJECT
private slots:
    // Which spaces the move media sheet offers at once after its loads.
    void moveSheetSpaces_data() {
        // The values of a row are streamed in the order of these columns and fetched again by name
        // and exact type. That is why the family ids are written qint64(0): a bare 0 would be an
        // int and not fit its column.
        QTest::addColumn<QList<FamilyRow>>("families");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<qint64>("sourceFamily");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QList<qint64>>("movable");
        QTest::addColumn<bool>("familyMode");
        QTest::addColumn<qint64>("selected"); // the family chosen by itself; 0: none
        const QString view = QStringLiteral("member_view");
        QTest::newRow("move, no families") << QList<FamilyRow>{} << false << qint64(0) << true << QList<qint64>{}
                                           << false << qint64(0);
        // Family 1 drops out by its role and family 2 by its status, although its role is admin.
        // Family 3 is left, yet a move starts in the personal space, so it is not chosen by
        // itself.
        QTest::newRow("move, a viewer and a wound-up family")
            << QList<FamilyRow>{{1, view}, {2, "admin", "liquidating"}, {3, "editor"}} << false << qint64(0) << true
            << QList<qint64>{3} << false << qint64(0);
        // A source family of 0 stands for the personal space. A copy from there does not offer
        // that space again, so the sheet opens in family mode and takes the single family 3.
        QTest::newRow("copy from personal, one movable family")
            << QList<FamilyRow>{{1, view}, {3, "editor"}} << true << qint64(0) << false << QList<qint64>{3} << true
            << qint64(3);
        // With two candidates the sheet does not pick one: the selection stays 0 and the rows ask
        // for it.
        QTest::newRow("copy from personal, two movable families")
            << QList<FamilyRow>{{3, "editor"}, {4, "owner"}} << true << qint64(0) << false << QList<qint64>{3, 4}
            << true << qint64(0);
        // Family mode holds even with nothing to offer. Neither a personal card nor a family card
        // remains, so hasContextCards() is expected to be false here.
        QTest::newRow("copy from personal, no movable family")
            << QList<FamilyRow>{{1, view}} << true << qint64(0) << false << QList<qint64>{} << true << qint64(0);
        // The source family is left out of the targets, which leaves the personal space alone.
        // From a family the sheet starts in personal mode, as a move does.
        QTest::newRow("copy from family 3, no other") << QList<FamilyRow>{{3, "editor"}} << true << qint64(3) << true
                                                      << QList<qint64>{} << false << qint64(0);
        QTest::newRow("copy from family 3, another")
            << QList<FamilyRow>{{3, "editor"}, {4, "owner"}} << true << qint64(3) << true << QList<qint64>{4} << false
            << qint64(0);
    }
    void moveSheetSpaces() {
        QFETCH(QList<FamilyRow>, families);
        QFETCH(bool, copy);
        QFETCH(qint64, sourceFamily);
        QFETCH(bool, personal);
        QFETCH(QList<qint64>, movable);
        QFETCH(bool, familyMode);
        QFETCH(qint64, selected);
        StandinAlbumsHarness h;
        // Makes the request for the roles catalog fail, so the rights of each role come from the
        // built-in one and the table does not depend on server data.
        h.failRoles();
        for (const auto& f : families)
            h.addFamily(f.id, QStringLiteral("Family %1").arg(f.id), f.role, f.status);
        MoveMediaSheetCubit cubit;
        // Both settings go in before start(), because the spaces on offer and the starting mode
        // follow from them.
        cubit.setCopy(copy);
        cubit.setSourceFamilyId(sourceFamily);
        // The families count as loading even before start(), so the sheet does not look empty in
        // its first moment.
        QVERIFY(cubit.familiesLoading());
        await(cubit.start());
        QCOMPARE(cubit.personalAllowed(), personal);
        QCOMPARE(ids(cubit.movableFamilies()), movable);
        // One offered space is enough for the cards to show, be it the personal one or a family.
        QCOMPARE(cubit.hasContextCards(), personal || !movable.isEmpty());
        QCOMPARE(cubit.familyMode(), familyMode);
        QCOMPARE(cubit.selectedFamilyIdOrZero(), selected);
        // One movable family is chosen without a row for it.
        QCOMPARE(cubit.showsFamilyRows(), familyMode && movable.size() >= 2);
        // For the two-family copy, familyMode is true and selected is 0, so a family is still
        // needed. For the single-family copy, selected is 3 and nothing is asked.
        QCOMPARE(cubit.needsFamily(), familyMode && !selected);
        // No row has an album chosen yet, and a space by itself is not a target.
        QVERIFY(!cubit.canConfirm());
    }

    void personalAlbumsWithoutTheSource() {
        StandinAlbumsHarness h;
        h.failRoles();
        auto& a = h.albums();
        const qint64 archive = a.addPersonal(h.accountId, "My Archive", true).id;
        const qint64 trip = a.addPersonal(h.accountId, "Trip").id;
        const qint64 party = a.addPersonal(h.accountId, "Party").id;
        MoveMediaSheetCubit cubit;
        // Attached before start(), so the tester also watches the change from the empty list to
        // the loaded one. In this mode a broken model rule fails the test instead of just being
        // logged.
        QAbstractItemModelTester tester(cubit.shownAlbumsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The album the files come from is left out of the targets: of archive, trip and party,
        // two rows remain.
        cubit.setSourceAlbumId(trip);
        await(cubit.start());
        QCOMPARE(ids(cubit.shownAlbums()), (QList<qint64>{archive, party}));
        QCOMPARE(cubit.shownAlbumsModel()->count(), 2);
        // Without a chosen album confirm() gives an empty optional, in line with canConfirm().
        QVERIFY(!cubit.confirm());
        cubit.selectAlbum(party);
        QVERIFY(cubit.canConfirm());
        QCOMPARE(cubit.confirm(), std::optional<MoveMediaTarget>(MoveMediaTarget{party, "Party"}));
    }

    void twoFamiliesAskForOneAndChangingClearsTheAlbum() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.addFamily(3, "Alder", "editor");
        h.addFamily(4, "Harbour", "owner");
        // This addFamily belongs to the album store and adds an album to family 3; the harness
        // call of the same name above adds the family itself.
        const qint64 alderAlbum = h.albums().addFamily(3, "Alder trip").id;
        const qint64 harbourAlbum = h.albums().addFamily(4, "Harbour days").id;
        MoveMediaSheetCubit cubit;
        await(cubit.start());
        // With two movable families the card switches the mode and leaves the choice open;
        // theFamilyCardChoosesTheSingleFamily covers the case of one.
        cubit.chooseFamilyCard();
        QVERIFY(cubit.familyMode());
        QVERIFY(cubit.showsFamilyRows());
        QVERIFY(cubit.needsFamily());
        cubit.chooseFamily(3);
        waitForFamilyAlbums(cubit);
        // The family's own albums, its general one included.
        QVERIFY(ids(cubit.shownAlbums()).contains(alderAlbum));
        QVERIFY(!ids(cubit.shownAlbums()).contains(harbourAlbum));
        cubit.selectAlbum(alderAlbum);
        QVERIFY(cubit.canConfirm());
        // The chosen album must go at once, before the albums of family 4 arrive. Otherwise a
        // quick confirm would send the files to an album of family 3, hence the check ahead of the
        // wait.
        cubit.chooseFamily(4);
        QVERIFY(!cubit.canConfirm());
        waitForFamilyAlbums(cubit);
        QVERIFY(ids(cubit.shownAlbums()).contains(harbourAlbum));
        QVERIFY(!ids(cubit.shownAlbums()).contains(alderAlbum));
        // Going back to the personal space also forgets the family, so no family choice lingers
        // behind the personal list.
        cubit.choosePersonal();
        QVERIFY(!cubit.familyMode());
        QVERIFY(!cubit.hasSelectedFamily());
    }

    // Family A answers late; by then B is chosen. A's albums must not fill B's list, and confirm can
    // only give an album of B.
    void aLateAnswerForAnotherFamilyIsDropped() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.addFamily(3, "Alder", "editor");
        h.addFamily(4, "Harbour", "owner");
        const qint64 alderAlbum = h.albums().addFamily(3, "Alder trip").id;
        const qint64 harbourAlbum = h.albums().addFamily(4, "Harbour days").id;
        // Holds the first album request of family 3 for 600 ms, so the answer for family 4, asked
        // for later, can come in first.
        h.server->setFault(QStringLiteral("/families/3/albums"), StandinFault{.delayMs = 600, .times = 1});
        MoveMediaSheetCubit cubit;
        await(cubit.start());
        cubit.chooseFamilyCard();
        QSignalSpy settled(&cubit, &MoveMediaSheetCubit::familyAlbumsSettled);
        cubit.chooseFamily(3);
        cubit.chooseFamily(4);
        // The signal is expected for both loads, the dropped one included. Waiting for the second
        // one makes sure the late answer has been handled; waiting for the loading flag could end
        // before it arrived.
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, 5000);
        QCOMPARE(cubit.selectedFamilyIdOrZero(), qint64(4));
        QVERIFY(ids(cubit.shownAlbums()).contains(harbourAlbum));
        QVERIFY(!ids(cubit.shownAlbums()).contains(alderAlbum));
        cubit.selectAlbum(alderAlbum); // a stale row cannot be confirmed
        QVERIFY(!cubit.confirm());
        cubit.selectAlbum(harbourAlbum);
        QCOMPARE(cubit.confirm()->albumId, harbourAlbum);
    }

    // The server's catalog arrives after the families and takes "move_media_between_albums" from
    // editors: the family is no longer offered.
    void theCatalogArrivingLaterRecomputesTheFamilies() {
        StandinAlbumsHarness h;
        // The roles request is left to succeed here. This catalog gives editors "create_album"
        // alone, so the right to move that they have in the built-in catalog is gone.
        h.albums().rolesCatalog = catalogOf("editor", {"create_album"});
        // Half a second is enough for the families to arrive first and be judged by the built-in
        // rights.
        h.server->setFault(QStringLiteral("/families/roles"), StandinFault{.delayMs = 500, .times = 1});
        h.addFamily(3, "Alder", "editor");
        MoveMediaSheetCubit cubit;
        // -1 means not recorded yet. The handler keeps the count from the first change after the
        // families have loaded, and a count of 0 would still be told apart from no record.
        int offeredBeforeCatalog = -1;
        connect(&cubit, &MoveMediaSheetCubit::changed, this, [&] {
            if (!cubit.familiesLoading() && offeredBeforeCatalog < 0)
                offeredBeforeCatalog = cubit.movableFamilyCount();
        });
        await(cubit.start());
        // One family was offered under the built-in rights and none is once the catalog is in, so
        // the list is worked out again without a new request by the test.
        QCOMPARE(offeredBeforeCatalog, 1);
        QCOMPARE(cubit.movableFamilyCount(), 0);
    }

    // One movable family, none chosen (the catalog changed after the families came): the hint, and a
    // tap on the family card chooses it.
    void theFamilyCardChoosesTheSingleFamily() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.addFamily(3, "Alder", "editor");
        const qint64 album = h.albums().addFamily(3, "Alder trip").id;
        MoveMediaSheetCubit cubit;
        // The sheet is set to move, where a single movable family is not chosen by the load
        // itself; the tap on the card does it.
        await(cubit.start());
        cubit.chooseFamilyCard();
        QCOMPARE(cubit.selectedFamilyIdOrZero(), qint64(3));
        QVERIFY(!cubit.showsFamilyRows());
        waitForFamilyAlbums(cubit);
        QVERIFY(ids(cubit.shownAlbums()).contains(album));
        // Choosing the same family again loads its albums again.
        const auto before = h.server->requestsTo(QStringLiteral("/families/3/albums")).size();
        cubit.chooseFamily(3);
        waitForFamilyAlbums(cubit);
        // The count taken before the second choice makes this independent of how many requests the
        // first one needed.
        QCOMPARE(h.server->requestsTo(QStringLiteral("/families/3/albums")).size(), before + 1);
    }

    void failedLoadsShowEmptyLists() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.server->setFault(QStringLiteral("/albums"), StandinFault{.status = 500});
        h.server->setFault(QStringLiteral("/families"), StandinFault{.status = 500});
        MoveMediaSheetCubit cubit;
        await(cubit.start());
        // A failed load has to end the loading state too, or the sheet would wait forever.
        QVERIFY(!cubit.familiesLoading());
        QVERIFY(!cubit.albumsLoading());
        QVERIFY(cubit.shownAlbums().isEmpty());
        QCOMPARE(cubit.movableFamilyCount(), 0);
        QVERIFY(cubit.hasContextCards()); // the personal card
    }

    // Eligibility of a family for whole albums.
    void transferEligibility_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("catalog"); // the server's functions of the role; empty: built-in
        QTest::addColumn<qint64>("current");
        QTest::addColumn<bool>("eligible");
        QTest::newRow("editor, built-in") << "editor" << "active" << QStringList{} << qint64(0) << true;
        QTest::newRow("viewer, built-in") << "member_view" << "active" << QStringList{} << qint64(0) << false;
        // The owner has the rights, but family 3 is where the albums are now, so it is no target.
        QTest::newRow("the current family") << "owner" << "active" << QStringList{} << qint64(3) << false;
        QTest::newRow("not active") << "owner" << "liquidating" << QStringList{} << qint64(0) << false;
        // The server's list replaces the built-in rights rather than adding to them. An editor is
        // eligible in the first row but not here, because a transfer needs both the right to move
        // media and the right to create albums.
        QTest::newRow("server: move only") << "editor" << "active" << QStringList{"move_media_between_albums"}
                                           << qint64(0) << false;
        QTest::newRow("server: create only") << "editor" << "active" << QStringList{"create_album"} << qint64(0)
                                             << false;
        QTest::newRow("server: both") << "editor" << "active"
                                      << QStringList{"move_media_between_albums", "create_album"} << qint64(0) << true;
    }
    void transferEligibility() {
        QFETCH(QString, role);
        QFETCH(QString, status);
        QFETCH(QStringList, catalog);
        QFETCH(qint64, current);
        QFETCH(bool, eligible);
        StandinAlbumsHarness h;
        if (catalog.isEmpty())
            h.failRoles();
        else
            h.albums().rolesCatalog = catalogOf(role, catalog);
        h.addFamily(3, "Alder", role, status);
        AlbumsTransferSheetCubit cubit;
        cubit.setCurrentFamilyId(current);
        await(cubit.start());
        // Makes sure the row ran against the catalog it means to test: the cache stays empty after
        // a failed request and is filled after a good one.
        QCOMPARE(bool(sl().get<FamilyRolesCache>()->catalog()), !catalog.isEmpty());
        QCOMPARE(cubit.eligibleFamilyCount(), eligible ? 1 : 0);
    }

    // Where the transfer sheet starts, from the personal space and from a family.
    void transferStart_data() {
        QTest::addColumn<QList<FamilyRow>>("families");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<bool>("failList");
        QTest::addColumn<bool>("familyContext");
        QTest::addColumn<qint64>("selected");
        QTest::addColumn<bool>("noTargets");
        QTest::addColumn<bool>("canConfirm");
        const QString view = QStringLiteral("member_view");
        // From the personal space a family is the only possible target, so with none eligible
        // there is nothing to confirm.
        QTest::newRow("personal, none eligible") << QList<FamilyRow>{{1, view}} << qint64(0) << false << true
                                                 << qint64(0) << true << false;
        QTest::newRow("personal, one eligible") << QList<FamilyRow>{{1, view}, {2, "editor"}} << qint64(0) << false
                                                << true << qint64(2) << false << true;
        QTest::newRow("personal, two eligible") << QList<FamilyRow>{{2, "editor"}, {3, "owner"}} << qint64(0)
                                                << false << true << qint64(0) << false << false;
        // From a family the personal space is the target chosen at the start, so the sheet can be
        // confirmed even if no other family exists.
        QTest::newRow("family, none other") << QList<FamilyRow>{{2, "editor"}} << qint64(2) << false << false
                                            << qint64(0) << false << true;
        QTest::newRow("family, others") << QList<FamilyRow>{{2, "editor"}, {3, "owner"}} << qint64(2) << false
                                        << false << qint64(0) << false << true;
        // Family 2 would be eligible, but its list never arrives, so the outcome equals that of
        // having none.
        QTest::newRow("personal, the list failed") << QList<FamilyRow>{{2, "editor"}} << qint64(0) << true << true
                                                   << qint64(0) << true << false;
        QTest::newRow("family, the list failed") << QList<FamilyRow>{{2, "editor"}} << qint64(2) << true << false
                                                 << qint64(0) << false << true;
    }
    void transferStart() {
        QFETCH(QList<FamilyRow>, families);
        QFETCH(qint64, current);
        QFETCH(bool, failList);
        QFETCH(bool, familyContext);
        QFETCH(qint64, selected);
        QFETCH(bool, noTargets);
        QFETCH(bool, canConfirm);
        StandinAlbumsHarness h;
        h.failRoles();
        for (const auto& f : families)
            h.addFamily(f.id, QStringLiteral("Family %1").arg(f.id), f.role, f.status);
        if (failList)
            h.server->setFault(QStringLiteral("/families"), StandinFault{.status = 500});
        AlbumsTransferSheetCubit cubit;
        cubit.setCurrentFamilyId(current);
        // open() does not have to be awaited, unlike start(), which gives the test a look at the
        // sheet while the list is still on its way.
        cubit.open();
        // From a family the personal space is chosen at once, while the list still loads.
        QVERIFY(cubit.loading());
        QCOMPARE(cubit.canConfirm(), current != 0);
        QTRY_VERIFY(!cubit.loading());
        QCOMPARE(cubit.familyContext(), familyContext);
        QCOMPARE(cubit.selectedFamilyIdOrZero(), selected);
        QCOMPARE(cubit.hasNoTargets(), noTargets);
        QCOMPARE(cubit.canConfirm(), canConfirm);
        // confirm() has to agree with canConfirm(). An absent familyId in the target means the
        // personal space; in the row with one eligible family it is 2.
        const auto target = cubit.confirm();
        QCOMPARE(target.has_value(), canConfirm);
        if (target)
            QCOMPARE(target->familyId, familyContext ? std::optional<qint64>(selected) : std::nullopt);
    }

    void transferChoicesFromAFamily() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.addFamily(2, "Alder", "editor");
        h.addFamily(3, "Harbour", "owner");
        AlbumsTransferSheetCubit cubit;
        cubit.setCurrentFamilyId(2);
        await(cubit.start());
        QCOMPARE(ids(cubit.eligibleFamilies()), QList<qint64>{3});
        cubit.chooseFamilyCard();
        QCOMPARE(cubit.selectedFamilyIdOrZero(), qint64(3)); // the single eligible one
        // This sheet lists its rows even for one eligible family, whereas the move sheet hides
        // them in that case.
        QVERIFY(cubit.showsFamilyRows());
        QCOMPARE(cubit.confirm()->familyId, std::optional<qint64>(3));
        cubit.choosePersonal();
        QVERIFY(!cubit.hasSelectedFamily());
        // A target built with no values stands for the personal space.
        QCOMPARE(cubit.confirm(), std::optional<AlbumsTransferTarget>(AlbumsTransferTarget{}));
        cubit.chooseFamily(2); // the current family is never a target
        QVERIFY(!cubit.hasSelectedFamily());
    }

    // A sheet closed while its loads run is left alone by their answers.
    void answersAfterCloseChangeNothing() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.addFamily(2, "Alder", "editor");
        // No number of times is given, so the delay is meant for the requests of the two closed
        // sheets and for those of the later one.
        h.server->setFault(QStringLiteral("/families"), StandinFault{.delayMs = 300});
        h.server->setFault(QStringLiteral("/families/2/albums"), StandinFault{.delayMs = 300});
        // Created on the heap so that both can be destroyed in the middle of their loads.
        auto* transfer = new AlbumsTransferSheetCubit;
        transfer->open();
        auto* move = new MoveMediaSheetCubit;
        move->setCopy(true);
        move->open();
        // Both requests must have reached the server before the sheets go; otherwise there would
        // be no answer on its way to a destroyed object.
        QTRY_COMPARE(h.server->requestsTo(QStringLiteral("/families")).size(), 2);
        delete transfer;
        delete move;
        // A later sheet's answers come after the earlier ones.
        MoveMediaSheetCubit later;
        // A copy from the personal space picks the single movable family by itself, so the
        // selection at the end shows that the later sheet loaded normally.
        later.setCopy(true);
        await(later.start());
        waitForFamilyAlbums(later);
        QCOMPARE(later.selectedFamilyIdOrZero(), qint64(2));
    }
};

// The generated main runs the private slots in the order they are declared and pairs each with its
// _data slot. The .moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestMediaTransferSheets)
#include "tst_media_transfer_sheets.moc"
