#include "standin_albums_harness.h"

#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/albums/album_format.h"
#include "presentation/albums/create_album_bloc.h"

#include <QSignalSpy>

class TestCreateAlbum : public QObject {
    Q_OBJECT
private slots:
    void blankNameSendsNothing() {
        StandinAlbumsHarness h;
        auto bloc = sl().get<CreateAlbumBloc>();
        // Spaces alone do not make a valid name. Submitting it is not reported as a failure
        // either: the status simply stays at editing.
        bloc->changeName(QStringLiteral("   "));
        QVERIFY(!bloc->state().isValid());
        await(bloc->handleSubmit(std::nullopt));
        QCOMPARE(bloc->state().status, CreateAlbumStatus::editing);
        QVERIFY(h.server->requestsTo(QStringLiteral("/albums")).isEmpty());
    }

    void createsInTheFamilyGiven() {
        StandinAlbumsHarness h;
        h.addFamily(7, QStringLiteral("Clan"), QStringLiteral("owner"));
        auto bloc = sl().get<CreateAlbumBloc>();
        bloc->changeName(QStringLiteral("Clan trip"));
        await(bloc->handleSubmit(7));
        QVERIFY(bloc->state().isSuccess());
        QCOMPARE(bloc->state().savedAlbum->familyId, std::optional<qint64>(7));
        QCOMPARE(h.server->requestsTo(QStringLiteral("/families/7/albums")).size(), 1);
        // The family route replaces the personal one, so the album must not be created in both
        // places.
        QVERIFY(h.server->requestsTo(QStringLiteral("/albums")).isEmpty());
    }

    void renameWinsOverFamilyAndSendsUnchangedName() {
        StandinAlbumsHarness h;
        StandinAlbum& stored = h.albums().addPersonal(h.accountId, QStringLiteral("Trip"));
        AlbumEntity album;
        album.id = stored.id;
        album.name = stored.name;
        auto bloc = sl().get<CreateAlbumBloc>();
        bloc->initWith(album);
        QVERIFY(bloc->state().isRename());
        QCOMPARE(bloc->state().name, QStringLiteral("Trip"));
        // The family id is passed on purpose: once the bloc holds an existing album it renames
        // that one by PATCH, ignores the family, and sends the request even though the name is
        // still "Trip".
        await(bloc->handleSubmit(7));
        QVERIFY(bloc->state().isSuccess());
        QCOMPARE(bloc->state().savedAlbum->id, album.id);
        const auto sent = h.server->requestsTo(QStringLiteral("/albums/%1").arg(album.id));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("PATCH"));
        QVERIFY(h.server->requestsTo(QStringLiteral("/families/7/albums")).isEmpty());
    }

    void failureKeepsTheNameAndEditingClearsIt() {
        StandinAlbumsHarness h;
        // The fault applies to one request only, so the first submit gets the 500 and the second
        // one goes through.
        h.server->setFault(QStringLiteral("/albums"), StandinFault{.status = 500, .times = 1});
        auto bloc = sl().get<CreateAlbumBloc>();
        bloc->changeName(QStringLiteral("Trip"));
        await(bloc->handleSubmit(std::nullopt));
        QVERIFY(bloc->state().isFailure());
        QVERIFY(!bloc->state().errorMessage.isEmpty());
        QCOMPARE(bloc->state().name, QStringLiteral("Trip"));
        // Editing the name is what leaves the failed state: it clears the message and returns the
        // status to editing, ready for another submit.
        bloc->changeName(QStringLiteral("Trip 2"));
        QCOMPARE(bloc->state().status, CreateAlbumStatus::editing);
        QVERIFY(bloc->state().errorMessage.isEmpty());
        await(bloc->handleSubmit(std::nullopt));
        QVERIFY(bloc->state().isSuccess());
    }

    void secondSubmitWhileRunningIsIgnored() {
        StandinAlbumsHarness h;
        // The delay keeps the first request open while the second submit is made. Without it the
        // first could finish early and the second would be a new, legitimate submit.
        h.server->setFault(QStringLiteral("/albums"), StandinFault{.delayMs = 200, .times = 1});
        auto bloc = sl().get<CreateAlbumBloc>();
        bloc->changeName(QStringLiteral("Once"));
        QSignalSpy changed(bloc.get(), &CreateAlbumBloc::stateChanged);
        bloc->submit(std::nullopt);
        QVERIFY(bloc->state().isSubmitting());
        bloc->submit(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(bloc->state().isSuccess(), 5000);
        QCOMPARE(h.server->requestsTo(QStringLiteral("/albums")).size(), 1);
    }

    void displayName_data() {
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<bool>("inFamily");
        QTest::addColumn<QString>("shown");
        // A default album shows a localized title instead of its stored name, and only there does
        // the family flag matter. Other albums show "Trip" either way.
        QTest::newRow("family default") << true << true << "Shared family album";
        QTest::newRow("personal default") << true << false << "My Archive";
        QTest::newRow("own name in family") << false << true << "Trip";
        QTest::newRow("own name") << false << false << "Trip";
    }
    void displayName() {
        QFETCH(bool, isDefault);
        QFETCH(bool, inFamily);
        QFETCH(QString, shown);
        AlbumEntity album;
        album.name = QStringLiteral("Trip");
        album.isDefault = isDefault;
        QCOMPARE(albumDisplayName(*currentLocalizationsOrEnglish(), album, inFamily), shown);
    }

    void shortDate() {
        QCOMPARE(AlbumFormat::shortDate(QDate(2025, 12, 1)), QStringLiteral("1 Dec 2025"));
        QCOMPARE(AlbumFormat::shortDate(QDate(2024, 3, 7)), QStringLiteral("7 Mar 2024"));
        // With German as the default locale, a locale-dependent format would give "Mai". The
        // expected "May" shows that the month names stay English.
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(AlbumFormat::shortDate(QDate(2024, 5, 31)), QStringLiteral("31 May 2024"));
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TestCreateAlbum)
#include "tst_create_album.moc"
