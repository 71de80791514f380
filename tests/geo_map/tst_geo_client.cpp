// The places feature on the wire, against the stand-in: how the queries are written (numbers, the
// box, the family paths, a text with reserved characters), what the readers make of the answers, and
// the answers of the stand-in's own geo routes that the map relies on.
#include "geo_fixture.h"

#include "core/network/wire_text.h"
#include "data/geo/geo_models.h"

#include <QJsonArray>
#include <QJsonDocument>

using F = GeoFixture;

namespace {
// Moves the task into await and hands back its result, so a test can assert on a repository call
// in one expression. T is deduced from the task, and for the calls below it is a Result, which
// carries success or failure along with the value.
template <typename T> T run(QCoro::Task<T>&& task) {
    return await(std::move(task));
}
} // namespace

class TestGeoClient : public QObject {
    Q_OBJECT
private slots:
    // An empty text means that the exact spelling is left open and just the reading back is
    // checked, as for 1e-7, which may be written with an exponent or without.
    void realNumbersAreShortestAndReadBackEqual_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("a tenth") << 0.1 << "0.1";
        QTest::newRow("whole") << 12.0 << "12.0";
        QTest::newRow("negative, four decimals") << -33.8688 << "-33.8688";
        QTest::newRow("tiny") << 1e-7 << "";
        QTest::newRow("whole, large") << 100000.0 << "100000.0";
        QTest::newRow("the world's edge") << 85.0511287798066 << "85.0511287798066";
    }
    void realNumbersAreShortestAndReadBackEqual() {
        QFETCH(double, value);
        QFETCH(QString, text);
        const QByteArray written = WireText::realNumber(value);
        if (!text.isEmpty())
            QCOMPARE(QString::fromLatin1(written), text);
        bool ok = false;
        QCOMPARE(written.toDouble(&ok), value);
        QVERIFY(ok);
        // An exponent written as in 1e+20 would carry a plus into the query, where a server reads
        // it as a blank and the number is lost.
        QVERIFY2(!written.contains('+'), written.constData());
    }

    void clustersAndPhotosGoToTheSpacesPath_data() {
        QTest::addColumn<bool>("family");
        QTest::newRow("personal") << false;
        QTest::newRow("family 7") << true;
    }
    // Sends the same two calls once without a family id and once with 7. The id must change the
    // path alone: the expected query strings are the same in both rows.
    void clustersAndPhotosGoToTheSpacesPath() {
        QFETCH(bool, family);
        F f;
        const std::optional<qint64> familyId = family ? std::optional<qint64>(F::kFamily) : std::nullopt;
        const QString prefix = family ? QStringLiteral("/families/7") : QString();
        auto repo = f.repository();
        // The box goes in as west, south, east, north, followed by the zoom. The space holds no
        // media here, and that still counts as a success.
        QVERIFY(run(repo->getClusters(-180, -85, 180, 85, 2, familyId)).ok());
        QVERIFY(run(repo->getClusterPhotos(38.72, -9.14, 2, 1, 60, familyId)).ok());
        // The photos path begins with the clusters path and was asked for as well, so a count of
        // one shows that requestsTo compares whole paths, not beginnings.
        const QList<StandinRequest> clusters = f.requestsTo(prefix + QStringLiteral("/geo/clusters"));
        QCOMPARE(clusters.size(), 1);
        // Checks the raw form first: the commas of the box travel as %2C and whole coordinates
        // keep their ".0", while the zoom is an integer without one. The decoded value is compared
        // after it.
        QCOMPARE(F::rawQuery(clusters.first()), QStringLiteral("bbox=-180.0%2C-85.0%2C180.0%2C85.0&zoom=2"));
        QCOMPARE(F::value(clusters.first(), QStringLiteral("bbox")), QStringLiteral("-180.0,-85.0,180.0,85.0"));
        const QList<StandinRequest> photos = f.requestsTo(prefix + QStringLiteral("/geo/clusters/photos"));
        QCOMPARE(photos.size(), 1);
        QCOMPARE(F::rawQuery(photos.first()), QStringLiteral("lat=38.72&lon=-9.14&zoom=2&page=1&per_page=60"));
        // Nothing went to the other space's paths.
        const QString other = family ? QString() : QStringLiteral("/families/7");
        QVERIFY(f.requestsTo(other + QStringLiteral("/geo/clusters")).isEmpty());
    }

    // Countries and places are the same for each space, so the repository takes no family id for
    // them and the requests must stay off the family paths.
    void placesAndCountriesHaveNoFamily() {
        F f;
        auto repo = f.repository();
        const Result<QList<GeoCountryEntity>> countries = run(repo->getCountries());
        QVERIFY(countries.ok());
        QVERIFY(countries.value().size() >= 3);
        QVERIFY(std::any_of(countries.value().cbegin(), countries.value().cend(), [](const GeoCountryEntity& c) {
            return c.countryCode == u"PT" && c.name == u"Portugal";
        }));
        const Result<GeoPlacesResultEntity> all = run(repo->getPlaces(QStringLiteral("PT"), 1, QString()));
        QVERIFY(all.ok());
        QVERIFY(all.value().total > 12);
        QCOMPARE(all.value().total, qint64(17));
        QCOMPARE(all.value().places.first().name, QStringLiteral("Lisbon")); // the most populous first
        for (const StandinRequest& r : f.server->requests())
            QVERIFY2(!r.path.startsWith(QLatin1String("/families")), qPrintable(r.path));
        // Without a text only the country and the page are sent.
        QCOMPARE(F::rawQuery(f.requestsTo(QStringLiteral("/geo/places")).first()), QStringLiteral("country=PT&page=1"));
    }

    void placeTextReachesTheServerIntact_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plus and ampersand") << "rock+roll & co";
        QTest::newRow("percent, hash, equals") << "100% #1 =";
        QTest::newRow("accents") << "Évora";
    }
    // Looks at the query as it was sent, because a decoded value would hide how the reserved
    // characters were written. For "rock+roll & co" the plus must arrive as %2B and the ampersand
    // as %26.
    void placeTextReachesTheServerIntact() {
        QFETCH(QString, text);
        F f;
        QVERIFY(run(f.repository()->getPlaces(QStringLiteral("PT"), 1, text)).ok());
        const StandinRequest r = f.requestsTo(QStringLiteral("/geo/places")).first();
        // A server reads "+" as a blank: only an encoded plus is a plus.
        const QString raw = F::rawQuery(r);
        // Takes what stands between "q=" and the next "&". An ampersand of the text left unencoded
        // would end the value early, so "rock+roll & co" would come out cut short and fail the
        // comparison below.
        QString q = raw.section(QStringLiteral("q="), 1).section(QLatin1Char('&'), 0, 0);
        // This check has to stand beside the comparison: fromPercentEncoding leaves a bare plus as
        // it is, so an unencoded "rock+roll" would compare equal although a server would read a
        // blank there.
        QVERIFY2(!q.contains(QLatin1Char('+')), qPrintable(raw));
        QCOMPARE(QUrl::fromPercentEncoding(q.toUtf8()), text);
    }

    // The upper-case text matches inside the name and not just at its end: "BURG" finds Hamburg
    // and also Freiburg im Breisgau.
    void placesFindByTextInAnyCase() {
        F f;
        const Result<GeoPlacesResultEntity> found = run(f.repository()->getPlaces(QStringLiteral("DE"), 1, QStringLiteral("BURG")));
        QVERIFY(found.ok());
        QStringList names;
        for (const GeoPlaceEntity& p : found.value().places)
            names << p.name;
        QCOMPARE(names, (QStringList{QStringLiteral("Hamburg"), QStringLiteral("Freiburg im Breisgau")}));
        QCOMPARE(found.value().total, qint64(2));
        QVERIFY(found.value().places.first().id > 12);
        // The code is text and not a number; read as a number it would lose its leading zero.
        QCOMPARE(found.value().places.first().admin1Code, QStringLiteral("04"));
    }

    // The third column is a summary that the test itself builds from what was read, and "fail"
    // stands for an answer the repository did not accept. A missing list or number falls back to a
    // default, whereas a wrong type or a missing id fails the whole answer.
    void readersTakeTheTablesDefaults_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expect");
        QTest::newRow("clusters: empty object") << "/geo/clusters" << QByteArray("{}") << "clusters 0 cell 0";
        // The count is written with a decimal point yet must be taken as the integer 12.
        QTest::newRow("clusters: count as 12.0")
            << "/geo/clusters" << QByteArray(R"({"cell_deg":2.8125,"clusters":[{"lat":1.5,"lon":2,"count":12.0}]})")
            << "clusters 1 cell 2.8125 count 12";
        QTest::newRow("photos: no per_page, page or total")
            << "/geo/clusters/photos" << QByteArray("{\"items\":[]}") << "total 0 page 1 per_page 60";
        QTest::newRow("places: no per_page") << "/geo/places" << QByteArray("{\"total\":3}") << "total 3 page 1 per_page 50";
        // One bad item spoils the answer: the first place is complete, but the list is not
        // returned without the second.
        QTest::newRow("places: a place without id")
            << "/geo/places" << QByteArray("{\"items\":[{\"id\":1,\"name\":\"A\"},{\"name\":\"B\"}]}") << "fail";
        QTest::newRow("countries: an object, not an array") << "/geo/countries" << QByteArray("{}") << "fail";
        QTest::newRow("clusters: an array, not an object") << "/geo/clusters" << QByteArray("[]") << "fail";
        // An empty body is no JSON document at all, which differs from the empty object above that
        // reads as no clusters.
        QTest::newRow("clusters: no body") << "/geo/clusters" << QByteArray() << "fail";
        QTest::newRow("clusters: a coordinate as text")
            << "/geo/clusters" << QByteArray("{\"clusters\":[{\"lat\":\"1\"}]}") << "fail";
    }
    // Sends each body through the repository, which decides between success and failure, and then
    // describes what was read. For photos and places the body is parsed a second time straight
    // into the wire record.
    void readersTakeTheTablesDefaults() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, expect);
        F f;
        f.answer(path, body);
        // The wire records themselves, where the defaults are kept.
        QString got;
        auto repo = f.repository();
        if (path == u"/geo/clusters") {
            const Result<GeoClustersResultEntity> r = run(repo->getClusters(-10, -10, 10, 10, 3, std::nullopt));
            if (r.ok()) {
                got = QStringLiteral("clusters %1 cell %2").arg(r.value().clusters.size()).arg(r.value().cellDeg);
                if (!r.value().clusters.isEmpty())
                    got += QStringLiteral(" count %1").arg(r.value().clusters.first().count);
            }
        } else if (path == u"/geo/clusters/photos") {
            if (run(repo->getClusterPhotos(0, 0, 3, 1, 60, std::nullopt)).ok()) {
                // The request asked for page 1 with 60 per page, the same numbers as the defaults.
                // Parsing the body apart from the request shows that they come from the record and
                // are not copied from what was asked.
                const auto wire = GeoClusterPhotosResponse::fromJson(QJsonDocument::fromJson(body).object());
                got = QStringLiteral("total %1 page %2 per_page %3").arg(wire.total).arg(wire.page).arg(wire.perPage);
            }
        } else if (path == u"/geo/places") {
            if (run(repo->getPlaces(QStringLiteral("PT"), 1, QString())).ok()) {
                const auto wire = GeoPlacesResponse::fromJson(QJsonDocument::fromJson(body).object());
                got = QStringLiteral("total %1 page %2 per_page %3").arg(wire.total).arg(wire.page).arg(wire.perPage);
            }
        } else if (run(repo->getCountries()).ok()) {
            // Gives a text other than "fail", so a reader that accepted an object in place of the
            // array would be noticed.
            got = QStringLiteral("countries");
        }
        // An empty summary means that no branch saw a successful result.
        QCOMPARE(got.isEmpty() ? QStringLiteral("fail") : got, expect);
    }

    // Opening the sample needs both its id and a hash with text in it. A hash that is missing,
    // empty or JSON null counts the same.
    void sampleCanBeOpened_data() {
        QTest::addColumn<QJsonObject>("cluster");
        QTest::addColumn<bool>("canOpen");
        QTest::newRow("id and hash") << QJsonObject{{"count", 1}, {"sample_id", 5}, {"sample_file_hash", "ab"}} << true;
        QTest::newRow("no hash") << QJsonObject{{"count", 1}, {"sample_id", 5}} << false;
        QTest::newRow("an empty hash") << QJsonObject{{"count", 1}, {"sample_id", 5}, {"sample_file_hash", ""}} << false;
        QTest::newRow("a null hash") << QJsonObject{{"count", 1}, {"sample_id", 5}, {"sample_file_hash", QJsonValue::Null}} << false;
        QTest::newRow("no id") << QJsonObject{{"count", 1}, {"sample_file_hash", "ab"}} << false;
    }
    // Runs the whole way from the JSON through the wire record to the entity, so a null that
    // turned into an empty text on the way is covered too.
    void sampleCanBeOpened() {
        QFETCH(QJsonObject, cluster);
        QFETCH(bool, canOpen);
        QCOMPARE(GeoCluster::fromJson(cluster).toEntity().canOpenSample(), canOpen);
    }

    // The stand-in's grid: a cluster per cell at its media's mean, the newest medium as sample; the
    // cell's photos newest first.
    void clustersGroupTheVisibleMediaOfTheSpace() {
        F f;
        // place shifts each photo by at most 0.002 degrees, far less than a cell at zoom 5. For
        // five photos the latitude steps are -3 to 1 thirds of that, so their mean lies about
        // 0.0007 below 38.72.
        const QList<qint64> lisbon = f.place(f.personal(), 5, 38.72, -9.14);
        f.place(f.personal(), 2, 52.52, 13.40);
        f.place(F::kFamily, 4, 35.01, 135.77);
        auto repo = f.repository();
        const Result<GeoClustersResultEntity> europe = run(repo->getClusters(-20, 30, 30, 60, 5, std::nullopt));
        QVERIFY(europe.ok());
        // That is 2.8125 degrees, or 128 cells around the world at zoom 5.
        QCOMPARE(europe.value().cellDeg, 360.0 / 128);
        QCOMPARE(europe.value().clusters.size(), 2);
        // Finds the Lisbon cluster by its count of 5 against the other's 2, so the order in which
        // clusters are returned does not matter.
        const auto it = std::find_if(europe.value().clusters.cbegin(), europe.value().clusters.cend(),
                                     [](const GeoClusterEntity& c) { return c.count == 5; });
        QVERIFY(it != europe.value().clusters.cend());
        // The mean is some 0.0007 degrees off the centre, so a tolerance of 0.01 leaves room for
        // the stored coordinates, which are floats.
        QVERIFY(std::fabs(it->latitude - 38.72) < 0.01 && std::fabs(it->longitude + 9.14) < 0.01);
        QCOMPARE(*it->sampleId, lisbon.last()); // the newest
        QVERIFY(it->canOpenSample());
        // The family's media only in the family.
        QVERIFY(run(repo->getClusters(100, 0, 170, 60, 5, std::nullopt)).value().clusters.isEmpty());
        // The same box that was empty for the personal space holds one cluster once the family id
        // is given, so the difference comes from the space and not from the box.
        QCOMPARE(run(repo->getClusters(100, 0, 170, 60, 5, F::kFamily)).value().clusters.size(), 1);

        // Asks with the cluster's own mean position and the zoom it was grouped at. The zoom sets
        // the size of the cell, so another one could gather other photos than the five counted.
        const Result<GeoClusterPhotosResultEntity> photos =
            run(repo->getClusterPhotos(it->latitude, it->longitude, 5, 1, 60, std::nullopt));
        QVERIFY(photos.ok());
        QCOMPARE(photos.value().total, qint64(5));
        QList<qint64> ids;
        for (const MediaFilePtr& file : photos.value().files)
            ids << file->id;
        // place returns the ids oldest first, since each photo is a second newer than the one
        // before; reading them backwards gives the order expected of the page.
        QList<qint64> newestFirst(lisbon.crbegin(), lisbon.crend());
        QCOMPARE(ids, newestFirst);
    }
};

// Nothing is drawn here, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(TestGeoClient)
#include "tst_geo_client.moc"
