/*
 * Checks how the albums repositories and use cases turn calls into HTTP requests and JSON replies
 * into entities, with no network involved. A test scripts replies by method and path on the
 * client, awaits a call, then looks at the result and at the requests the client recorded. The
 * client, API and repository are rebuilt before each test, so scripted replies do not carry over
 * and request indexes start at 0. Tests of a reader alone skip the client and decode JSON
 * directly.
 */
#include "async_test.h"
#include "scripted_http_client.h"

#include "core/error/make_request.h"
#include "data/albums/albums_repository_impl.h"
#include "domain/albums/albums_usecases.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// The path part of this base is why the scripted routes below begin with /api.
const QString kBase = QStringLiteral("https://api.test/api");

// The smallest album the reader accepts: the data rows below show that it is refused without its
// name or either timestamp. Tests add or remove single fields from here, so a failure points at
// that field.
QJsonObject album(qint64 id, const QString& name) {
    return {{"id", id}, {"name", name}, {"updated_at", 1700000000}, {"created_at", 1690000000}};
}

QJsonObject mediaFile(qint64 id) {
    return {{"id", id},     {"file_hash", "h"},  {"file_type", "image"}, {"width", 10},
            {"height", 10}, {"duration_sec", 0}, {"thumb_url", "/t"},    {"file_url", "/f"}};
}

// Reads the payload whether the request carries it as a JSON value or as written bytes. Missing or
// malformed bytes also come out as an empty object, so a test that must tell "no body" from "{}"
// has to look at request.json as well.
QJsonObject body(const HttpRequest& request) {
    if (request.json)
        return request.json->toObject();
    return QJsonDocument::fromJson(request.body).object();
}

// Only a DecodeError counts as a refusal. Any other exception passes through and fails the test
// instead of looking like a rejected document.
template <typename Reader> bool readable(const QJsonObject& json) {
    try {
        Reader::fromJson(json);
        return true;
    } catch (const DecodeError&) {
        return false;
    }
}
} // namespace

class TestAlbumsWire : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedHttpClient> client;
    std::shared_ptr<AlbumsApi> api;
    std::shared_ptr<AlbumsRepositoryImpl> repository;

private slots:
    // Qt Test calls this before each test function and before each data row, so even rows of one
    // test do not share requests.
    void init() {
        client = std::make_shared<ScriptedHttpClient>();
        api = std::make_shared<AlbumsApi>(client, kBase);
        repository = std::make_shared<AlbumsRepositoryImpl>(api);
    }

    void minimalAlbumReadsDefaults() {
        // Fields left out of the JSON are not errors: flags read as false, numbers as 0, lists as
        // empty and the family as absent.
        const AlbumEntity e = Album::fromJson(album(4, "Trip")).toEntity();
        QCOMPARE(e.id, 4);
        QCOMPARE(e.name, QStringLiteral("Trip"));
        QVERIFY(!e.isDefault);
        QVERIFY(!e.familyId);
        QVERIFY(e.coverThumbUrls.isEmpty());
        QCOMPARE(e.itemCount, 0);
        QCOMPARE(e.sizeBytes, 0);
    }

    void albumReader_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("itemCount");
        // Replaces the field if the base album has it and adds it otherwise, so each row differs
        // from a valid album in one place.
        auto with = [](const char* key, const QJsonValue& v) {
            QJsonObject o = album(1, "A");
            o.insert(key, v);
            return o;
        };
        auto without = [](const char* key) {
            QJsonObject o = album(1, "A");
            o.remove(key);
            return o;
        };
        // The fraction is cut off, not rounded: 12.9 reads as 12, where rounding would give 13.
        QTest::newRow("fraction truncated") << with("item_count", 12.9) << true << qint64(12);
        // Text is not converted to a number, even when it holds one. The same strictness applies
        // to the flag given as 1 and the family id given as text below.
        QTest::newRow("numeric text fails") << with("item_count", "12") << false << qint64(0);
        // An explicit null is treated like an absent field, so the count falls back to 0 and the
        // album is still read.
        QTest::newRow("null is missing") << with("item_count", QJsonValue::Null) << true << qint64(0);
        QTest::newRow("no name") << without("name") << false << qint64(0);
        QTest::newRow("no updated_at") << without("updated_at") << false << qint64(0);
        QTest::newRow("no created_at") << without("created_at") << false << qint64(0);
        QTest::newRow("flag as number") << with("is_default", 1) << false << qint64(0);
        // One entry of the wrong type refuses the whole album; the good URL beside it is not kept.
        QTest::newRow("cover url not text")
            << with("cover_thumb_urls", QJsonArray{"a", 3}) << false << qint64(0);
        QTest::newRow("family id text") << with("family_id", "7") << false << qint64(0);
    }
    void albumReader() {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        QFETCH(qint64, itemCount);
        QCOMPARE(readable<Album>(json), ok);
        // The count is compared only for readable rows, since decoding a refused one again would
        // throw.
        if (ok)
            QCOMPARE(Album::fromJson(json).itemCount, itemCount);
    }

    // A single unreadable album makes the whole call fail, so callers never get a shortened list
    // that looks complete. The failure has no status code, which sets it apart from an error
    // answered by the server.
    void listFailsWholeOnOneBadAlbum() {
        QJsonObject bad = album(2, "B");
        bad.remove("name");
        client->onJson("GET", "/api/albums", QJsonObject{{"albums", QJsonArray{album(1, "A"), bad}}});
        const auto result = await(repository->getAlbums());
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, kUnexpectedError);
        QVERIFY(!result.failure().statusCode);
    }

    void listKeepsServerOrder() {
        QJsonObject family = album(3, "F");
        family.insert("family_id", 9);
        // The ids arrive as 2, 3, 1 and must not be sorted. The total of 5 disagrees with the
        // three albums sent, and that does not make the reply fail.
        client->onJson(
            "GET", "/api/albums",
            QJsonObject{{"albums", QJsonArray{album(2, "B"), family, album(1, "A")}}, {"total_items", 5}});
        const auto result = await(repository->getAlbums());
        QVERIFY(result.ok());
        QCOMPARE(result.value().size(), 3);
        QCOMPARE(result.value()[0].id, 2);
        QCOMPARE(result.value()[1].familyId, std::optional<qint64>(9));
    }

    // Page 2 is asked for, but the reply names no page, so the entity reports the default of 1 and
    // not the number requested. The unreadable start date becomes an empty value without failing
    // the page, and the valid end date is kept.
    void mediaPage() {
        client->onJson("GET", "/api/albums/5/media",
                       QJsonObject{{"files", QJsonArray{mediaFile(1), mediaFile(2)}},
                                   {"date_from", "not a date"},
                                   {"date_to", "2024-03-07T10:00:00Z"}});
        FetchAlbumMediaUsecase fetch(repository);
        const auto result = await(fetch(FetchAlbumMediaParams{5, 2, 60}));
        QVERIFY(result.ok());
        QCOMPARE(result.value().files.size(), 2);
        QCOMPARE(result.value().page, 1);
        QVERIFY(!result.value().hasMore);
        QVERIFY(!result.value().dateFrom);
        QVERIFY(result.value().dateTo);
        // The recorded path includes the query string, so it is parsed as a URL to get at the
        // parameters.
        const QUrlQuery query(QUrl(client->requests[0].path).query());
        QCOMPARE(query.queryItemValue("page"), QStringLiteral("2"));
        QCOMPARE(query.queryItemValue("per_page"), QStringLiteral("60"));
    }

    void mediaPageWithBadFileFails() {
        // The second entry is a number where an object is expected. Unlike an unreadable date, a
        // bad file fails the whole page.
        client->onJson("GET", "/api/albums/5/media", QJsonObject{{"files", QJsonArray{mediaFile(1), 7}}});
        QVERIFY(!await(repository->getAlbumMedia(5, 1, 60)).ok());
    }

    // An error reply keeps its HTTP status in the failure, so a caller can tell a missing album
    // from a reply that could not be decoded.
    void mediaPageGoneKeepsStatus() {
        client->onJson("GET", "/api/albums/5/media", QJsonObject{{"error_code", "ALBUM_NOT_FOUND"}}, 404);
        const auto result = await(repository->getAlbumMedia(5, 1, 60));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().statusCode, std::optional<int>(404));
    }

    void createRenameDelete() {
        client->onJson("POST", "/api/albums", album(8, "New"));
        client->onJson("PATCH", "/api/albums/8", album(8, "Renamed"));
        // A 204 with no content has to count as success, so the delete call must not try to decode
        // a body.
        client->on("DELETE", "/api/albums/8", {204, {}, 0, false});
        QCOMPARE(await(repository->createAlbum("New")).value().id, 8);
        QCOMPARE(await(repository->updateAlbum(8, "Renamed")).value().name, QStringLiteral("Renamed"));
        QVERIFY(await(repository->deleteAlbum(8)).ok());
        // Requests are recorded in call order: 0 is the creation, 1 the rename and 2 the deletion,
        // which carries no JSON.
        QCOMPARE(body(client->requests[0]), QJsonObject({{"name", "New"}}));
        QCOMPARE(body(client->requests[1]), QJsonObject({{"name", "Renamed"}}));
        QVERIFY(!client->requests[2].json);
    }

    void deleteMediaSendsIdsWithoutStacks() {
        client->onJson("DELETE", "/api/albums/5/media", QJsonObject{{"files", 3}});
        const auto result = await(repository->deleteAlbumMedia(5, {30, 10, 20}));
        QVERIFY(result.ok());
        QCOMPARE(result.value().files, 3);
        QVERIFY(!result.value().album);
        // The ids go out in the order given, 30, 10, 20, and expand_stacks is written out as false
        // instead of being left to the server's default.
        QCOMPARE(body(client->requests[0]),
                 QJsonObject({{"media_ids", QJsonArray{30, 10, 20}}, {"expand_stacks", false}}));
    }

    // A place id takes precedence over coordinates, and coordinates are used only as a pair. A
    // latitude alone leaves nothing to send.
    void location_data() {
        QTest::addColumn<std::optional<qint64>>("place");
        QTest::addColumn<std::optional<double>>("lat");
        QTest::addColumn<std::optional<double>>("lon");
        QTest::addColumn<QJsonObject>("sent"); // empty: nothing is sent
        QTest::newRow("place wins") << std::optional<qint64>(77) << std::optional<double>(1.0)
                                    << std::optional<double>(2.0) << QJsonObject{{"geo_place_id", 77}};
        QTest::newRow("coordinates") << std::optional<qint64>() << std::optional<double>(52)
                                     << std::optional<double>(13)
                                     << QJsonObject{{"lat", 52.0}, {"lon", 13.0}};
        QTest::newRow("latitude only") << std::optional<qint64>() << std::optional<double>(52)
                                       << std::optional<double>() << QJsonObject{};
    }
    void location() {
        QFETCH(std::optional<qint64>, place);
        QFETCH(std::optional<double>, lat);
        QFETCH(std::optional<double>, lon);
        QFETCH(QJsonObject, sent);
        client->onJson("PUT", "/api/albums/5/location",
                       QJsonObject{{"updated", 4}, {"location", QJsonObject{{"city", "Berlin"}}}});
        SetAlbumLocationUsecase set(repository);
        const auto result = await(set(SetAlbumLocationParams{5, lat, lon, place}));
        // With nothing to send, the use case fails by itself: the request list stays empty
        // although a reply was scripted.
        if (sent.isEmpty()) {
            QVERIFY(!result.ok());
            QCOMPARE(result.failure().message, kUnexpectedError);
            QVERIFY(client->requests.isEmpty());
            return;
        }
        QVERIFY(result.ok());
        QCOMPARE(body(client->requests[0]), sent);
        QVERIFY(result.value());
        // The scripted location holds only a city, so the missing latitude reads as 0.0 while the
        // city is still kept.
        QCOMPARE(result.value()->lat, 0.0);
        QCOMPARE(result.value()->city, std::optional<QString>("Berlin"));
    }

    // The bytes on the wire: coordinates are real numbers, also when they are whole.
    void coordinatesAreWrittenAsReals_data() {
        // Compares raw bytes because 52 and 52.0 are the same number once parsed, so body() could
        // not show the difference. QJsonDocument would write a whole double as 52.
        QTest::addColumn<std::optional<qint64>>("place");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("whole") << std::optional<qint64>() << 52.0 << 13.0 << QByteArray(R"({"lat":52.0,"lon":13.0})");
        QTest::newRow("fractions") << std::optional<qint64>() << 52.52 << 13.405
                                   << QByteArray(R"({"lat":52.52,"lon":13.405})");
        QTest::newRow("negative and zero") << std::optional<qint64>() << -33.0 << 0.0
                                           << QByteArray(R"({"lat":-33.0,"lon":0.0})");
        // With a place id the coordinates 1.0 and 2.0 are dropped, and the id is written as an
        // integer without ".0".
        QTest::newRow("place") << std::optional<qint64>(77) << 1.0 << 2.0 << QByteArray(R"({"geo_place_id":77})");
    }
    void coordinatesAreWrittenAsReals() {
        QFETCH(std::optional<qint64>, place);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QByteArray, wire);
        client->onJson("PUT", "/api/albums/5/location", QJsonObject{{"updated", 1}});
        QVERIFY(await(repository->setAlbumLocation(5, place, lat, lon)).ok());
        QCOMPARE(client->requests.size(), 1);
        QCOMPARE(client->requests[0].body, wire);
        // The content type is checked along with the bytes, as the server needs it to read them as
        // JSON.
        QCOMPARE(client->requests[0].contentType, QByteArray("application/json"));
    }

    void locationWithoutObject() {
        client->onJson("PUT", "/api/albums/5/location", QJsonObject{{"updated", 1}});
        const auto result = await(repository->setAlbumLocation(5, 3, {}, {}));
        QVERIFY(result.ok());
        // A reply without a location is still a success, just with an empty value, so callers must
        // check both.
        QVERIFY(!result.value());
    }

    void locationWithNumericCityFails() {
        // A city of the wrong type refuses the location, while absent coordinates merely read as
        // 0.0.
        QVERIFY(!readable<MediaLocationResponse>(QJsonObject{{"city", 5}}));
        const auto read = MediaLocationResponse::fromJson(QJsonObject{{"state", "BE"}});
        QCOMPARE(read.lat, 0.0);
        QCOMPARE(read.lon, 0.0);
    }

    void copyPlan() {
        client->onJson("GET", "/api/albums/5/copy-plan", QJsonObject{});
        const auto personal = await(repository->getAlbumCopyPlan(5, std::nullopt));
        QVERIFY(personal.ok());
        // An empty reply is valid and yields these defaults: false, 0 and true.
        QCOMPARE(personal.value(), (AlbumCopyPlanEntity{false, 0, true}));
        // Without a family the parameter is left out altogether, not sent empty; with one it
        // becomes family_id=9.
        QVERIFY(QUrl(client->requests[0].path).query().isEmpty());
        QVERIFY(await(repository->getAlbumCopyPlan(5, 9)).ok());
        QCOMPARE(QUrlQuery(QUrl(client->requests[1].path).query()).queryItemValue("family_id"),
                 QStringLiteral("9"));
    }

    void transfers() {
        client->onJson(
            "POST", "/api/albums/5/move",
            QJsonObject{{"moved", 3}, {"copied", 2}, {"results", QJsonArray{QJsonObject{{"media_id", 1}}}}});
        client->onJson("POST", "/api/albums/5/copy", QJsonObject{});
        // The total adds both counts, 3 moved + 2 copied = 5, and an empty reply gives 0. The
        // result entry without a status does not fail the call.
        QCOMPARE(await(repository->moveAlbum(5, std::nullopt)).value().transferred, 5);
        QCOMPARE(await(repository->copyAlbum(5, 9)).value().transferred, 0);
        // Confirms that an empty object is really sent. The comparison after it could not tell,
        // because body() also returns an empty object when there is no payload.
        QVERIFY(client->requests[0].json);
        QCOMPARE(body(client->requests[0]), QJsonObject());
        QCOMPARE(body(client->requests[1]), QJsonObject({{"family_id", 9}}));
        // An item whose status is missing reads as an error, so it is not mistaken for a
        // transferred one.
        QCOMPARE(AlbumTransferItemResult::fromJson(QJsonObject{{"media_id", 1}}).status,
                 QStringLiteral("error"));
    }

    void transferForbiddenKeepsStatus() {
        client->onJson("POST", "/api/albums/5/copy", QJsonObject{{"error_code", "FORBIDDEN"}}, 403);
        const auto result = await(repository->copyAlbum(5, 9));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().statusCode, std::optional<int>(403));
        // The error code from the reply body is kept next to the HTTP status.
        QCOMPARE(result.failure().errorCode, std::optional<QString>("FORBIDDEN"));
    }

    void familyAlbumsUseTheAlbumReader() {
        auto families = std::make_shared<FamiliesApi>(client, kBase);
        auto repo = std::make_shared<FamilyAlbumsRepositoryImpl>(families);
        QJsonObject def = album(1, "General");
        def.insert("is_default", true);
        def.insert("family_id", 7);
        client->onJson("GET", "/api/families/7/albums",
                       QJsonObject{{"albums", QJsonArray{def, album(2, "X")}}});
        client->onJson("POST", "/api/families/7/albums", album(3, "Y"));
        FetchFamilyAlbumsUsecase fetch(repo);
        const auto list = await(fetch(7));
        QVERIFY(list.ok());
        QCOMPARE(list.value().size(), 2);
        QVERIFY(list.value()[0].isDefault);
        // Without a family id the use case refuses before any request is made. The final count of
        // two requests, one list and one creation, confirms it.
        const auto none = await(fetch(std::nullopt));
        QCOMPARE(none.failure().message, QStringLiteral("Invalid params"));
        CreateFamilyAlbumUsecase create(repo);
        QCOMPARE(await(create(CreateFamilyAlbumParams{7, "Y"})).value().id, 3);
        QCOMPARE(body(client->requests.last()), QJsonObject({{"name", "Y"}}));
        QCOMPARE(client->requests.size(), 2);
    }
};

// No window is needed here, so a core application is enough to run the event loop for the awaited
// calls.
QTEST_GUILESS_MAIN(TestAlbumsWire)
#include "tst_albums_wire.moc"
