/*
 * Drives the upload sheet's cubit without any UI, against the server of StandinAlbumsHarness, and
 * checks which space and album an upload ends up with. A test fills the harness first, then makes
 * the cubit, sets what is being uploaded and awaits start(), which loads families and personal
 * albums. From there the path is chooseFamily() or choosePersonal(), continueFromStorage(),
 * selectAlbum() and confirm(), whose result pairs an album with its space. Family albums load only
 * after the storage step, so those tests wait for familyAlbumsSettled.
 */
#include "standin_albums_harness.h"

#include "presentation/albums/create_album_bloc.h"
#include "presentation/albums/upload_to_album_sheet_cubit.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {
// The long long literal makes products 64-bit: 100 * GiB is 107374182400, which would overflow a
// 32-bit int.
constexpr qint64 GiB = 1LL << 30;

// Keeps the order of the input, so a comparison with an expected list checks the order as well as
// the members.
QList<qint64> ids(const QList<FamilyEntity>& families) {
    QList<qint64> list;
    for (const auto& f : families)
        list.append(f.id);
    return list;
}

// The same for albums, which lets a test compare a whole model with the ids it was given when it
// added the albums.
QList<qint64> ids(const QList<AlbumEntity>& albums) {
    QList<qint64> list;
    for (const auto& a : albums)
        list.append(a.id);
    return list;
}

// One family as the harness is to serve it. Role and status are separate because either one can
// rule a family out as a destination.
struct FamilyRow {
    qint64 id;
    QString role;
    QString status;
};
} // namespace
// QTest keeps data columns by meta-type, so the list type has to be known to Qt. The macro
// specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<FamilyRow>)

class TestUploadDestination : public QObject {
    Q_OBJECT
private slots:
    void destinationTable_data() {
        QTest::addColumn<QList<FamilyRow>>("families");
        QTest::addColumn<bool>("photos");
        QTest::addColumn<bool>("videos");
        QTest::addColumn<QList<qint64>>("uploadable");
        const QString active = QStringLiteral("active");
        QTest::newRow("no family") << QList<FamilyRow>{} << true << false << QList<qint64>{};
        QTest::newRow("owner") << QList<FamilyRow>{{1, "owner", active}} << true << false << QList<qint64>{1};
        QTest::newRow("viewer only") << QList<FamilyRow>{{1, "member_view", active}} << true << true
                                     << QList<qint64>{};
        // Here the role would do, since an active admin family can be uploaded to (see
        // twoFamiliesNeedARow); the status alone excludes it.
        QTest::newRow("liquidating admin")
            << QList<FamilyRow>{{1, "admin", "liquidating"}} << true << false << QList<qint64>{};
        QTest::newRow("transfer pending owner")
            << QList<FamilyRow>{{1, "owner", "ownership_transfer_pending"}} << false << true
            << QList<qint64>{};
        // Of the ids 3, 1, 2, 4 the viewer's family 1 falls out by role and family 4 by status,
        // leaving 3, 2. The result is not sorted by id.
        QTest::newRow("mixed, in server order") << QList<FamilyRow>{{3, "editor", active},
                                                                    {1, "member_view", active},
                                                                    {2, "member_full", active},
                                                                    {4, "owner", "purging"}}
                                                << true << true << QList<qint64>{3, 2};
    }
    void destinationTable() {
        QFETCH(QList<FamilyRow>, families);
        QFETCH(bool, photos);
        QFETCH(bool, videos);
        QFETCH(QList<qint64>, uploadable);
        StandinAlbumsHarness h;
        // Keeps the built-in role rules in force. With the server's default catalog only owners
        // may upload, and the editor and member_full families of the mixed row would drop out.
        h.failRoles();
        for (const auto& f : families)
            h.addFamily(f.id, QStringLiteral("Family %1").arg(f.id), f.role, f.status);

        UploadToAlbumSheetCubit cubit;
        cubit.setHasPhotos(photos);
        cubit.setHasVideos(videos);
        QCOMPARE(cubit.stepName(), QStringLiteral("storage"));
        // Loading is already reported before start(), so an empty family list is not mistaken for
        // an answer.
        QVERIFY(cubit.familiesLoading());
        await(cubit.start());
        QVERIFY(!cubit.familiesLoading());
        QCOMPARE(ids(cubit.uploadableFamilies()), uploadable);
        QCOMPARE(cubit.hasStorageStep(), !uploadable.isEmpty());
        // Without an uploadable family the sheet opens on the personal album step at once.
        QCOMPARE(cubit.stepName(),
                 uploadable.isEmpty() ? QStringLiteral("album") : QStringLiteral("storage"));
        // start() does not fetch family albums; that list is filled once continueFromStorage()
        // runs with a family selected.
        QCOMPARE(cubit.familyAlbums()->count(), 0);
    }

    void kindsFollowTheServerCatalog_data() {
        QTest::addColumn<bool>("photos");
        QTest::addColumn<bool>("videos");
        QTest::addColumn<bool>("uploadable");
        // The only role in this catalog grants upload_video and nothing else, so an upload holding
        // a photo is refused, and a mixed one needs both rights.
        QTest::newRow("videos only") << false << true << true;
        QTest::newRow("photos only") << true << false << false;
        QTest::newRow("mixed") << true << true << false;
    }
    void kindsFollowTheServerCatalog() {
        QFETCH(bool, photos);
        QFETCH(bool, videos);
        QFETCH(bool, uploadable);
        StandinAlbumsHarness h;
        // Set before the cubit starts, so that this catalog is the one fetched. The built-in rules
        // let an editor upload photos too, as the mixed row of destinationTable shows, so a false
        // result here can only come from the server's list.
        h.albums().rolesCatalog =
            QJsonObject{{"functions", QJsonArray{}},
                        {"roles", QJsonArray{QJsonObject{{"id", 9},
                                                         {"code", "editor"},
                                                         {"name", "Clipper"},
                                                         {"functions", QJsonArray{"upload_video"}}}}}};
        h.addFamily(5, "Clips", "editor");
        UploadToAlbumSheetCubit cubit;
        cubit.setHasPhotos(photos);
        cubit.setHasVideos(videos);
        await(cubit.start());
        // Proves that the catalog arrived; otherwise the check below could be answered by the
        // built-in rules.
        QVERIFY(sl().get<FamilyRolesCache>()->catalog());
        QCOMPARE(cubit.hasStorageStep(), uploadable);
    }

    // The built-in catalog answers until the server's arrives, so families are offered at once.
    void familiesOfferedBeforeTheCatalogArrives() {
        StandinAlbumsHarness h;
        // Only the roles answer is held back, which leaves a gap of about 700 ms in which the
        // families are known and the catalog is not.
        h.server->setFault(QStringLiteral("/families/roles"), StandinFault{.delayMs = 700, .times = 1});
        h.addFamily(1, "Home", "member_full");
        UploadToAlbumSheetCubit cubit;
        cubit.setHasPhotos(true);
        // -1 means not seen yet; 0 would be a real count and could not serve as the marker.
        int offeredWhileCatalogMissing = -1;
        connect(&cubit, &UploadToAlbumSheetCubit::changed, this, [&] {
            // Takes the first change at which the families are loaded and the catalog is still
            // absent. The test for a negative value keeps later changes from overwriting that
            // count.
            if (!cubit.familiesLoading() && offeredWhileCatalogMissing < 0 &&
                !sl().get<FamilyRolesCache>()->catalog())
                offeredWhileCatalogMissing = cubit.uploadableFamilyCount();
        });
        await(cubit.start());
        QCOMPARE(offeredWhileCatalogMissing, 1);
        // The step was settled while the family still counted. The count falling to 0 with the new
        // catalog does not move the sheet on to the album step.
        QCOMPARE(cubit.stepName(), QStringLiteral("storage"));
        // The server's catalog lets only owners upload; it replaces the built-in one once held.
        QVERIFY(sl().get<FamilyRolesCache>()->catalog());
        QCOMPARE(cubit.uploadableFamilyCount(), 0);
    }

    void personalAlbumsLeaveOutDefaultAndFamilyAlbums() {
        StandinAlbumsHarness h;
        h.failRoles();
        auto& a = h.albums();
        // The last argument marks the account's default album, which must not appear in the list.
        a.addPersonal(h.accountId, "My Archive", true);
        const qint64 trip = a.addPersonal(h.accountId, "Trip").id;
        const qint64 party = a.addPersonal(h.accountId, "Party").id;
        UploadToAlbumSheetCubit cubit;
        // Attached before start(), so it watches the model while it fills and reports inconsistent
        // row signals or indexes as test failures.
        QAbstractItemModelTester tester(cubit.personalAlbums(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        await(cubit.start());
        QCOMPARE(ids(cubit.personalAlbums()->albums()), (QList<qint64>{trip, party}));
        QVERIFY(!cubit.personalAlbumsLoading());
        // With nothing selected the upload is still possible; the button says that it goes to no
        // album.
        QCOMPARE(cubit.albumButtonLabel(), QStringLiteral("Upload · No album"));
        cubit.selectAlbum(party);
        QCOMPARE(cubit.albumButtonLabel(), QStringLiteral("Upload · Party"));
        const UploadToAlbumResult result = cubit.confirm();
        QCOMPARE(result.albumId, std::optional<qint64>(party));
        // A personal result carries the album id alone: both storage and family stay empty, which
        // is how the receiver tells it from a family upload.
        QVERIFY(!result.storage);
        QVERIFY(!result.familyId);
    }

    void failedLoadsEndTheirLoaders() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.server->setFault(QStringLiteral("/albums"), StandinFault{.status = 500});
        h.server->setFault(QStringLiteral("/families"), StandinFault{.status = 500});
        UploadToAlbumSheetCubit cubit;
        await(cubit.start());
        QVERIFY(!cubit.personalAlbumsLoading());
        QVERIFY(!cubit.familiesLoading());
        QCOMPARE(cubit.personalAlbums()->count(), 0);
        // A failed family load is not treated like an empty list, which would have opened the
        // album step at once.
        QCOMPARE(cubit.stepName(), QStringLiteral("storage")); // only the personal card
        QVERIFY(!cubit.hasStorageStep());
        // Personal space is the initial choice, so the user can go on although no family is known.
        QVERIFY(cubit.canAdvanceFromStorage());
    }

    void singleFamilyIsSelectedByTheCard() {
        StandinAlbumsHarness h;
        h.failRoles();
        // The last two arguments are the used bytes and the quota: 9 of 10 GiB are taken.
        h.addFamily(7, "Home", "owner", "active", 9 * GiB, 10 * GiB);
        UploadToAlbumSheetCubit cubit;
        cubit.setHasPhotos(true);
        cubit.setBytes(2 * GiB);
        await(cubit.start());
        QCOMPARE(cubit.storageButtonLabel(), QStringLiteral("Upload to Personal"));
        // With exactly one uploadable family the card selects it directly, and no row has to be
        // picked.
        cubit.chooseFamily();
        QCOMPARE(cubit.selectedFamilyId(), std::optional<qint64>(7));
        QVERIFY(!cubit.projectionFits());
        QVERIFY(!cubit.canAdvanceFromStorage());
        // 9 GiB used plus 2 GiB to upload is 11 GiB, and 11 / 10 gives 110%.
        QCOMPARE(cubit.projectionText(), QStringLiteral("After upload: 11 GB of 10 GB (110%)"));
        QCOMPARE(cubit.storageButtonLabel(), QStringLiteral("Upload to Home"));
        cubit.continueFromStorage();
        QCOMPARE(cubit.stepName(), QStringLiteral("storage")); // blocked by the quota
        // The projection follows a later change of size: 9 + 1 = 10 GiB fills the quota exactly,
        // and the limit is inclusive.
        cubit.setBytes(1 * GiB);
        QVERIFY(cubit.projectionFits()); // 10 <= 10
        QVERIFY(cubit.canAdvanceFromStorage());
        cubit.choosePersonal();
        QVERIFY(!cubit.selectedFamilyId());
    }

    void noQuotaAlwaysFits() {
        StandinAlbumsHarness h;
        h.failRoles();
        // A quota of 0 stands for no limit, so 5 + 100 = 105 GiB fits. The percentage is then 0,
        // as there is no quota to divide by.
        h.addFamily(7, "Home", "owner", "active", 5 * GiB, 0);
        UploadToAlbumSheetCubit cubit;
        cubit.setHasPhotos(true);
        cubit.setBytes(100 * GiB);
        await(cubit.start());
        cubit.chooseFamily();
        QVERIFY(cubit.projectionFits());
        QCOMPARE(cubit.projectionText(), QStringLiteral("After upload: 105 GB of 0 GB (0%)"));
    }

    void twoFamiliesNeedARow() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.addFamily(1, "Home", "owner");
        h.addFamily(2, "Work", "admin");
        UploadToAlbumSheetCubit cubit;
        cubit.setHasPhotos(true);
        await(cubit.start());
        // The card alone does not guess between two families. Until a row is picked nothing is
        // selected, Continue stays blocked and the button keeps its personal label.
        cubit.chooseFamily();
        QVERIFY(!cubit.selectedFamilyId());
        QVERIFY(!cubit.canAdvanceFromStorage());
        QCOMPARE(cubit.storageButtonLabel(), QStringLiteral("Upload to Personal"));
        cubit.chooseFamilyRow(2);
        QVERIFY(cubit.canAdvanceFromStorage());
    }

    // The first family's albums answer late, after the user went back and continued with another
    // family: the late list is dropped and the result pairs the second family with its own album.
    void slowFirstFamilyListIsDropped() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.addFamily(1, "Home", "owner");
        h.addFamily(2, "Work", "owner");
        auto& a = h.albums();
        const qint64 homeAlbum = a.addFamily(1, "Home album").id;
        const qint64 workAlbum = a.addFamily(2, "Work album").id;
        // The fault applies to one request for the first family only, so the second family's list
        // comes back without delay and overtakes it.
        h.server->setFault(QStringLiteral("/families/1/albums"), StandinFault{.delayMs = 600, .times = 1});

        UploadToAlbumSheetCubit cubit;
        QAbstractItemModelTester tester(cubit.familyAlbums(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        cubit.setHasPhotos(true);
        await(cubit.start());
        // Created after start() and before the first request, so it counts just the two family
        // album loads of this test.
        QSignalSpy settled(&cubit, &UploadToAlbumSheetCubit::familyAlbumsSettled);

        cubit.chooseFamily();
        cubit.chooseFamilyRow(1);
        // Sends the request for family 1. back() then leaves the step while that request is still
        // under way.
        cubit.continueFromStorage();
        QVERIFY(cubit.familyAlbumsLoading());
        cubit.back();
        cubit.chooseFamilyRow(2);
        cubit.continueFromStorage();
        QVERIFY(settled.wait(5000));
        // Each request settles once, even when its list is dropped. Both must have ended before
        // the checks below, or the late answer could still arrive after them. The second wait is
        // skipped if both came during the first.
        if (settled.size() < 2)
            QVERIFY(settled.wait(5000));
        QCOMPARE(settled.size(), 2);
        QVERIFY(!cubit.familyAlbumsLoading());
        QCOMPARE(ids(cubit.familyAlbums()->albums()), QList<qint64>{workAlbum});

        // An album of the first family can never travel with the second family's id.
        cubit.selectAlbum(homeAlbum);
        // An id that is not in the current list gives no error; confirm() leaves albumId empty and
        // the upload goes to the family's shared album.
        UploadToAlbumResult result = cubit.confirm();
        QCOMPARE(result.familyId, std::optional<qint64>(2));
        QCOMPARE(result.storage, std::optional<QString>("family"));
        QVERIFY(!result.albumId);
        QCOMPARE(cubit.albumButtonLabel(), QStringLiteral("Upload · Shared family album"));

        cubit.selectAlbum(workAlbum);
        result = cubit.confirm();
        QCOMPARE(result.familyId, std::optional<qint64>(2));
        QCOMPARE(result.albumId, std::optional<qint64>(workAlbum));
        QCOMPARE(cubit.albumButtonLabel(), QStringLiteral("Upload · Work album"));
    }

    void lateListAfterGoingBackIsDropped() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.addFamily(1, "Home", "owner");
        h.albums().addFamily(1, "Home album");
        // The delay leaves time for back() to run before the answer comes.
        h.server->setFault(QStringLiteral("/families/1/albums"), StandinFault{.delayMs = 300, .times = 1});
        UploadToAlbumSheetCubit cubit;
        cubit.setHasPhotos(true);
        await(cubit.start());
        QSignalSpy settled(&cubit, &UploadToAlbumSheetCubit::familyAlbumsSettled);
        cubit.chooseFamily();
        cubit.continueFromStorage();
        cubit.back();
        // The signal comes for a dropped list too, which gives the test a definite moment to check
        // that nothing was filled in.
        QVERIFY(settled.wait(5000));
        QCOMPARE(cubit.familyAlbums()->count(), 0);
        QVERIFY(!cubit.familyAlbumsLoading());
        QCOMPARE(cubit.stepName(), QStringLiteral("storage"));
    }

    void familyGeneralAlbumResult() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.addFamily(4, "Home", "owner");
        UploadToAlbumSheetCubit cubit;
        cubit.setHasPhotos(true);
        await(cubit.start());
        cubit.chooseFamily();
        // The spy has to exist before continueFromStorage(), or an early signal would be missed
        // and the wait would time out.
        QSignalSpy settled(&cubit, &UploadToAlbumSheetCubit::familyAlbumsSettled);
        cubit.continueFromStorage();
        QVERIFY(settled.wait(5000));
        QCOMPARE(cubit.familyAlbums()->count(), 0); // the default album is not listed
        const UploadToAlbumResult result = cubit.confirm();
        // No album id together with a family id means the family's shared album.
        QVERIFY(!result.albumId);
        QCOMPARE(result.storage, std::optional<QString>("family"));
        QCOMPARE(result.familyId, std::optional<qint64>(4));
    }

    void createdAlbumIsListedFirstAndSelected() {
        StandinAlbumsHarness h;
        h.failRoles();
        h.albums().addPersonal(h.accountId, "Old");
        UploadToAlbumSheetCubit cubit;
        QAbstractItemModelTester tester(cubit.personalAlbums(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        await(cubit.start());
        // No family was added, so the storage step is skipped.
        QCOMPARE(cubit.stepName(), QStringLiteral("album"));

        // The create sheet, as the upload sheet opens it: personal, nothing to rename.
        auto bloc = sl().get<CreateAlbumBloc>();
        bloc->changeName(QStringLiteral("  Summer 2025 "));
        // Submitted without a value, the new album is personal, as its empty familyId shows.
        await(bloc->handleSubmit(std::nullopt));
        QVERIFY(bloc->state().isSuccess());
        // The state keeps the text as typed, spaces included; trimming happens only in what is
        // sent and saved.
        QCOMPARE(bloc->state().name, QStringLiteral("  Summer 2025 "));
        // Read after the success check, because QVERIFY leaves the test on failure and the saved
        // album is then never dereferenced.
        const AlbumEntity created = *bloc->state().savedAlbum;
        QCOMPARE(created.name, QStringLiteral("Summer 2025"));
        QVERIFY(!created.familyId);

        // Puts the album in front of "Old" and selects it, so confirm() returns it with no further
        // selectAlbum() call.
        cubit.addCreatedAlbum(created);
        QCOMPARE(cubit.personalAlbums()->albums().first().id, created.id);
        QCOMPARE(cubit.personalAlbums()->count(), 2);
        QCOMPARE(cubit.selectedAlbumId(), std::optional<qint64>(created.id));
        QCOMPARE(cubit.confirm().albumId, std::optional<qint64>(created.id));
        // The body holds the trimmed name and no family field; an extra key would fail the
        // comparison.
        QCOMPARE(h.server->requestsTo(QStringLiteral("/albums")).last().object(),
                 QJsonObject({{"name", "Summer 2025"}}));
    }
};

// A core application is enough: the awaits and spies need an event loop but no window.
QTEST_GUILESS_MAIN(TestUploadDestination)
#include "tst_upload_destination.moc"
