#include "standin_bench.h"

#include "standin_media_store.h"
#include "standin_people.h"
#include "standin_search.h"
#include "standin_shares.h"

#include <QJsonArray>
#include <QtTest>

namespace {
// Noon UTC keeps the calendar date, and with it the year, the same in time zones less than twelve
// hours away from UTC.
qint64 shot(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
}
} // namespace

// The stand-in answers queries as the server would: the checks of the map's box and zoom, the
// profile's counts taken from its stores, and a search that finds people, places and years.
class TestStandinQueries : public QObject {
    Q_OBJECT

    // Ids the search found for a text, newest first.
    static QList<qint64> found(StandinBench& b, const QString& text) {
        // Keeps the order of the answer, which matters because the tests compare whole lists. A
        // failed request has no "items" and looks the same as a search without hits.
        const QJsonArray items = b.post(QStringLiteral("/search"),
                                        {{QStringLiteral("q"), text}, {QStringLiteral("per_page"), 500}})
                                     .object()
                                     .value(QStringLiteral("items"))
                                     .toArray();
        QList<qint64> ids;
        for (const QJsonValue& item : items)
            ids << item.toObject().value(QStringLiteral("id")).toInteger();
        return ids;
    }

private slots:
    // Each row spoils one part of a request that is otherwise well formed, so a refusal points to
    // that part.
    void badBoxesAndZoomsAreRefused_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("three numbers") << "bbox=1,2,3&zoom=2";
        QTest::newRow("a word") << "bbox=a,2,3,4&zoom=2";
        // The box reads west, south, east, north: here south is 10 and north is 5.
        QTest::newRow("south above north") << "bbox=0,10,10,5&zoom=2";
        QTest::newRow("no zoom") << "bbox=0,0,10,10";
        QTest::newRow("a fractional zoom") << "bbox=0,0,10,10&zoom=2.5";
        QTest::newRow("a negative zoom") << "bbox=0,0,10,10&zoom=-1";
    }
    void badBoxesAndZoomsAreRefused() {
        QFETCH(QString, query);
        StandinBench b;
        // The well-formed request must succeed first. Otherwise an address that refused everything
        // would pass all the rows.
        QCOMPARE(b.get(QStringLiteral("/geo/clusters?bbox=0,0,10,10&zoom=2")).status, 200);
        QCOMPARE(b.get(QStringLiteral("/geo/clusters?") + query).status, 400);
    }

    // The expected figures are counted from the store's records after everything is added, so the
    // test does not depend on how many videos, favourites or trashed media the generator happens
    // to make.
    void theProfileCountsWhatTheStoresHold() {
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        const qint64 space = media.personalSpace(b.accountId);
        media.generate(space, 900, QDate(2024, 6, 1), 3, 7, true);
        // The third person has no name. The profile's people count is compared with the size of
        // the list returned here.
        const QList<qint64> people = standinAddPeople(
            b.server, space,
            {{QStringLiteral("Ines"), 3}, {QStringLiteral("Tomas"), 2}, {QString(), 1, true}});
        // The link goes straight into the share store, with this account as its owner, and makes
        // the expected shares_count 1.
        StandinShare link;
        link.space = space;
        link.ownerId = b.accountId;
        link.targetType = QStringLiteral("file");
        link.targetId = media.space(space).first().id;
        b.server.state<StandinSharesStore>().add(link);
        // Another account's library, people and links count for nothing here.
        const auto [otherId, otherToken] = b.signUp(QStringLiteral("bo"));
        media.generate(media.personalSpace(otherId), 50, QDate(2024, 6, 1), 1, 9);
        standinAddPeople(b.server, media.personalSpace(otherId), {{QStringLiteral("Vera"), 1}});

        // Repeats the counting rules the profile must follow: trashed media count nowhere, and a
        // medium with no shooting time (0) counts as a file but adds no year.
        qint64 photos = 0, videos = 0, favourites = 0;
        QSet<int> years;
        for (const StandinMediaRecord& r : media.space(space)) {
            if (r.trashed())
                continue;
            (r.video ? videos : photos)++;
            favourites += r.favorite ? 1 : 0;
            if (r.shotAtSecs != 0)
                years.insert(r.date().year());
        }
        // Guards against an empty comparison: with no videos or favourites, 0 would equal 0 and
        // prove nothing. The last part means photos + videos > 880, so fewer than 20 of the 900
        // may be trashed.
        QVERIFY(videos > 0 && favourites > 0 && photos > 900 - videos - 20);
        const QJsonObject stats =
            b.get(QStringLiteral("/auth/me")).object().value(QStringLiteral("stats")).toObject();
        QCOMPARE(stats.value(QStringLiteral("total_files")).toInteger(), photos + videos);
        QCOMPARE(stats.value(QStringLiteral("total_photos")).toInteger(), photos);
        QCOMPARE(stats.value(QStringLiteral("total_videos")).toInteger(), videos);
        QCOMPARE(stats.value(QStringLiteral("total_years")).toInteger(), qint64(years.size()));
        QCOMPARE(stats.value(QStringLiteral("favorites_count")).toInteger(), favourites);
        QCOMPARE(stats.value(QStringLiteral("people_count")).toInteger(), qint64(people.size()));
        QCOMPARE(stats.value(QStringLiteral("shares_count")).toInteger(), 1);

        // A figure a test fixes is answered as fixed; the others are still counted.
        b.server.state<StandinAuthStore>().byId(b.accountId)->stats =
            QJsonObject{{QStringLiteral("total_files"), 12480}};
        const QJsonObject fixed =
            b.get(QStringLiteral("/auth/me")).object().value(QStringLiteral("stats")).toObject();
        // The fixed 12480 replaces the counted total, while total_videos is not in the fixed
        // object and still comes from the store.
        QCOMPARE(fixed.value(QStringLiteral("total_files")).toInteger(), 12480);
        QCOMPARE(fixed.value(QStringLiteral("total_videos")).toInteger(), videos);
        // The third argument sends the other account's token. That account has one person and no
        // links, although the first account has a link.
        const QJsonObject other = b.get(QStringLiteral("/auth/me"), {}, otherToken)
                                      .object()
                                      .value(QStringLiteral("stats"))
                                      .toObject();
        QCOMPARE(other.value(QStringLiteral("people_count")).toInteger(), 1);
        QCOMPARE(other.value(QStringLiteral("shares_count")).toInteger(), 0);
    }

    // Compares the seeded demo account's profile with its stored library, so the figures cannot be
    // constants that drift away from the data.
    void theDemoAccountsCountsAreThoseOfItsLibrary() {
        StandinBench b;
        b.server.seed();
        auto& auth = b.server.state<StandinAuthStore>();
        StandinAccount* demo = auth.byEmail(QStringLiteral("demo@quillane.test"));
        QVERIFY(demo);
        // Issues a token for the account directly, so the test needs no sign-in request.
        const QJsonObject stats = b.get(QStringLiteral("/auth/me"), {}, auth.issueToken(demo->id))
                                      .object()
                                      .value(QStringLiteral("stats"))
                                      .toObject();
        auto& media = b.server.state<StandinMediaStore>();
        const qint64 space = media.personalSpace(demo->id);
        qint64 total = 0;
        for (const StandinMediaRecord& r : media.space(space))
            total += r.trashed() ? 0 : 1;
        // A lower bound, not an exact size: it shows that the seeding ran, while the comparison
        // below checks the count itself.
        QVERIFY(total > 20000);
        QCOMPARE(stats.value(QStringLiteral("total_files")).toInteger(), total);
        // The people store holds the persons of all spaces in one list, so they have to be
        // filtered by the demo account's space.
        qint64 people = 0;
        for (const StandinPerson& p : b.server.state<StandinPeopleStore>().people)
            people += p.space == space ? 1 : 0;
        QCOMPARE(people, 14);
        QCOMPARE(stats.value(QStringLiteral("people_count")).toInteger(), people);
    }

    void searchFindsPeoplePlacesAndYears_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("finds"); // which of the media below, by their names
        QTest::newRow("a person's name") << "Quintela"
                                         << "marta";
        QTest::newRow("a person's first name, another case") << "marta"
                                                             << "marta";
        QTest::newRow("a person's whole name") << "Marta Quintela"
                                               << "marta";
        QTest::newRow("a city") << "Reykjavik"
                                << "iceland";
        QTest::newRow("a country") << "iceland"
                                   << "iceland";
        QTest::newRow("a year") << "2019"
                                << "old";
        // Both words have to fit the same medium; the photo of Marta is the one shot in 2021.
        QTest::newRow("a year and a person") << "2021 Marta"
                                             << "marta";
        QTest::newRow("a year nobody shot in") << "1987"
                                               << "";
        // A year matches as a whole number: "201" is the start of 2019 but must not find the old
        // photo.
        QTest::newRow("part of a year") << "201"
                                        << "";
        QTest::newRow("a name nobody has") << "Zebedee"
                                           << "";
    }
    // Builds four media, each reachable in a different way or not at all, and expects the search
    // to return exactly the one named in the row, or nothing.
    void searchFindsPeoplePlacesAndYears() {
        QFETCH(QString, text);
        QFETCH(QString, finds);
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        const qint64 space = media.personalSpace(b.accountId);
        // Their captions name no place of the table and no person.
        const auto add = [&](qint64 when, double lat, double lon) {
            // NAN stands for no coordinates, since 0, 0 is a real place. It stays NaN when
            // narrowed to float.
            StandinMediaRecord r;
            r.shotAtSecs = when;
            r.latitude = float(lat);
            r.longitude = float(lon);
            return media.addMedia(space, r);
        };
        // The keys are the names used in the "finds" column, so a row can refer to a medium whose
        // id is not known until it is added.
        QHash<QString, qint64> ids;
        ids.insert(QStringLiteral("marta"), add(shot(2021, 3, 4), NAN, NAN));
        ids.insert(QStringLiteral("iceland"), add(shot(2022, 7, 1), 64.15, -21.94));
        ids.insert(QStringLiteral("old"), add(shot(2019, 1, 2), NAN, NAN));
        // Has neither date, place nor person, so it must not turn up in any row. Its presence
        // would break the exact list comparison.
        add(0, NAN, NAN); // undated, nowhere, nobody
        StandinPerson marta;
        // Takes the next id and moves the counter on, so that a person added later cannot get the
        // same one.
        marta.id = b.server.state<StandinPeopleStore>().nextPersonId++;
        marta.space = space;
        marta.name = QStringLiteral("Marta Quintela");
        b.server.state<StandinPeopleStore>().people.append(marta);
        // This ties the person to the photo. The entry in the people store alone gives a name but
        // no medium to find.
        media.extra(ids.value(QStringLiteral("marta"))).people = {marta.id};
        // Captions are searched too, so one that happened to contain these words could produce a
        // hit by itself and hide a broken people or place search.
        for (const QString& caption : {standinSearchCaption(ids.value(QStringLiteral("marta"))),
                                       standinSearchCaption(ids.value(QStringLiteral("iceland")))})
            QVERIFY2(!caption.contains(QStringLiteral("Reykjavik")) &&
                         !caption.contains(QStringLiteral("Marta")),
                     qPrintable(caption));

        // The empty case needs its own branch: looking up an empty name would give id 0, and the
        // expected list would be {0} instead of empty.
        const QList<qint64> expected = finds.isEmpty() ? QList<qint64>() : QList<qint64>{ids.value(finds)};
        QCOMPARE(found(b, text), expected);
    }

    void searchStillFindsCaptionsAndOnlyTheCallersSpace() {
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        const qint64 space = media.personalSpace(b.accountId);
        StandinMediaRecord r;
        r.shotAtSecs = shot(2020, 5, 5);
        const qint64 mine = media.addMedia(space, r);
        // Takes the second word of the caption, counting from 0, so the search is tried with a
        // single word from inside it rather than with its whole text.
        const QString word = standinSearchCaption(mine).section(u' ', 1, 1);
        QVERIFY(found(b, word).contains(mine));
        // Someone else's person of that name finds nothing of theirs here.
        const auto [otherId, otherToken] = b.signUp(QStringLiteral("bo"));
        Q_UNUSED(otherToken);
        // The same record, date included, goes into the other account's space. Searching for 2020
        // would therefore return two ids if the search did not keep to the caller's space.
        const qint64 theirs = media.addMedia(media.personalSpace(otherId), r);
        StandinPerson p;
        p.id = b.server.state<StandinPeopleStore>().nextPersonId++;
        p.space = media.personalSpace(otherId);
        p.name = QStringLiteral("Odalys");
        b.server.state<StandinPeopleStore>().people.append(p);
        media.extra(theirs).people = {p.id};
        QCOMPARE(found(b, QStringLiteral("Odalys")), QList<qint64>());
        // Compares the whole list rather than checking that it contains the id, because the
        // absence of the other account's medium is the point.
        QCOMPARE(found(b, QStringLiteral("2020")), QList<qint64>{mine});
    }
};

QTEST_GUILESS_MAIN(TestStandinQueries)
#include "tst_standin_queries.moc"
