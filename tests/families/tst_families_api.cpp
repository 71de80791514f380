/*
 * Checks the families data layer against a scripted HTTP client, with no server or network. A test
 * registers answers by method and path, awaits a repository call, then inspects either the
 * requests the client recorded or the entities read from the JSON. The calls run down from the
 * repository through FamiliesApi to the client, and what comes back is a Result holding either the
 * value or a failure with message, status and error code. Answers have to be registered before the
 * call that needs them. The last test leaves the client out and exercises the JSON model alone.
 */
#include "await_result.h"
#include "scripted_http_client.h"

#include "core/error/make_request.h"
#include "data/families/families_repository_impl.h"

#include <QtTest>

namespace {
// The base already ends in /api, which is why the scripted paths below start with /api/families.
const QString kBase = QStringLiteral("https://api.test/api");

// The smallest family that can be read: the unreadable rows further down show that a missing id or
// a null name fails the answer. Tests insert further fields into it.
QJsonObject family(qint64 id, const QString& name) {
    return {{"id", id}, {"name", name}};
}

// A request without JSON and one that sends {} both come out as an empty object here. Where that
// difference matters, a test has to look at request.json itself.
QJsonObject body(const HttpRequest& request) {
    return request.json ? request.json->toObject() : QJsonObject();
}
} // namespace

// Qt Test runs the private slots as tests, except init(), which it calls before them, and slots
// ending in _data, which supply rows. Q_OBJECT in a .cpp file needs the .moc include at the end.
class TestFamiliesApi : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedHttpClient> client;
    // Kept beside the repository because endpoints() calls the album methods directly on it; these
    // return the model itself, not a Result.
    std::shared_ptr<FamiliesApi> api;
    std::shared_ptr<FamiliesRepositoryImpl> repository;

private slots:
    // Runs before every test function and every data row, so scripted answers and recorded
    // requests don't carry over, and request indexes start at 0 in each test.
    void init() {
        client = std::make_shared<ScriptedHttpClient>();
        api = std::make_shared<FamiliesApi>(client, kBase);
        repository = std::make_shared<FamiliesRepositoryImpl>(api);
    }

    // Scripts one answer per endpoint, calls each once, then checks what was sent. The answers are
    // as bare as the readers accept, since only success and the outgoing requests matter here.
    void endpoints() {
        client->onJson("GET", "/api/families", QJsonObject{{"families", QJsonArray{}}});
        client->onJson("GET", "/api/families/roles", QJsonObject{});
        client->onJson("GET", "/api/families/7", family(7, "Home"));
        client->onJson("PUT", "/api/families/7/ai", family(7, "Home"));
        client->onJson("DELETE", "/api/families/7", QJsonObject{});
        // Leaving is answered with 204 and no body, and that must count as success. For the family
        // list, an empty body under status 200 is a failure.
        client->on("POST", "/api/families/7/leave", {204, {}, 0, false});
        client->onJson("GET", "/api/families/7/members", QJsonObject{});
        client->onJson("GET", "/api/families/7/albums", QJsonObject{{"albums", QJsonArray{}}});
        client->onJson("GET", "/api/families/7/albums/3/media", QJsonObject{});
        // The id has to be there: cancelling reads it from the answer and fails without it.
        client->onJson("POST", "/api/families/7/ownership/cancel-liquidation", QJsonObject{{"id", 7}});
        client->onJson("GET", "/api/families/7/evacuation/export-plan", QJsonObject{});
        // The archive answer is raw bytes, not JSON, so it is scripted with on() instead of
        // onJson().
        client->on("GET", "/api/families/7/evacuation/export-chunk", {200, "ZIPDATA", 0, false});
        client->onJson("POST", "/api/families/7/evacuation/to-personal", QJsonObject{});

        QVERIFY(await(repository->getFamilies()).ok());
        QVERIFY(await(repository->getRoles()).ok());
        QVERIFY(await(repository->getFamily(7)).ok());
        QVERIFY(await(repository->setFamilyAi(7, false)).ok());
        QVERIFY(await(repository->deleteFamily(7)).ok());
        QVERIFY(await(repository->leaveFamily(7)).ok());
        QVERIFY(await(repository->getMembers(7)).ok());
        QVERIFY(await(api->getAlbums(7)).albums.isEmpty());
        // The value is dropped; what counts is the query this call sends, checked below as request
        // 8.
        await(api->getAlbumMedia(7, 3, 1, 200));
        QVERIFY(await(repository->cancelLiquidation(7)).ok());
        QVERIFY(await(repository->getExportPlan(7)).ok());
        QVERIFY(await(repository->getExportChunk(7, 4, QStringLiteral("/x/clan_export_4.zip"), 60, {})).ok());
        const auto moved = await(repository->evacuateToPersonal(7, {11, 12}));
        QVERIFY(moved.ok());

        // One request per call, so the index in r is the position of the call above: r[3] is
        // setFamilyAi, r[12] is evacuateToPersonal. Adding or moving a call shifts every index
        // after it.
        QCOMPARE(client->log.size(), 13);
        const auto& r = client->requests;
        QCOMPARE(body(r[3]), QJsonObject({{"enabled", false}}));
        QVERIFY(r[4].json.has_value()); // deleting sends the empty object
        QCOMPARE(r[4].json->toObject(), QJsonObject());
        // Leaving sends no JSON at all, unlike deleting. body() would return an empty object for
        // both, hence the check on the optional.
        QVERIFY(!r[5].json.has_value());
        // The recorded path still carries its query string, while the scripted path has none. The
        // arguments 1 and 200 of getAlbumMedia become page and per_page.
        const QUrlQuery page(QUrl(r[8].path).query());
        QCOMPARE(page.queryItemValue("page"), QStringLiteral("1"));
        QCOMPARE(page.queryItemValue("per_page"), QStringLiteral("200"));
        QCOMPARE(QUrlQuery(QUrl(r[11].path).query()).queryItemValue("index"), QStringLiteral("4"));
        // Streamed to the archive, which is replaced only by a whole answer: of the length the answer
        // announces, not the plan's estimate.
        QCOMPARE(r[11].responseType, HttpResponseType::Stream);
        QCOMPARE(r[11].downloadTo, QStringLiteral("/x/clan_export_4.zip"));
        QVERIFY(r[11].replaceExisting);
        // The 60 passed to getExportChunk is that estimate, and it must not turn up here as a size
        // to enforce.
        QCOMPARE(r[11].expectedSize, std::nullopt);
        QVERIFY(r[11].refuseEmpty);
        QCOMPARE(body(r[12]), QJsonObject({{"media_file_ids", QJsonArray{11, 12}}}));
        // Neither the repository nor the API layer puts headers on a request itself.
        for (const auto& request : r)
            QVERIFY(request.headers.isEmpty());
    }

    // A family with only id and name still reads, and each absent field takes a fixed default.
    // Those that aren't zero or false are easy to miss: status active, role memberView, 10 members
    // at most, and AI enabled although it can't be managed.
    void familyDefaults() {
        client->onJson("GET", "/api/families", QJsonObject{{"families", QJsonArray{family(3, "Bare")}}});
        const auto result = await(repository->getFamilies());
        QVERIFY(result.ok());
        QCOMPARE(result.value().size(), 1);
        const FamilyEntity f = result.value().first();
        QCOMPARE(f.id, 3);
        QCOMPARE(f.name, QStringLiteral("Bare"));
        QCOMPARE(f.status, FamilyStatus::active);
        QCOMPARE(f.role, FamilyRole::memberView);
        QCOMPARE(f.isOwner, false);
        QCOMPARE(f.memberCount, 0);
        QCOMPARE(f.maxMembers, 10);
        QCOMPARE(f.premium, false);
        QCOMPARE(f.storage.usedBytes, 0);
        QCOMPARE(f.storage.quotaBytes, 0);
        QCOMPARE(f.aiEnabled, true);
        QCOMPARE(f.canManageAi, false);
        QCOMPARE(f.createdAt, QDateTime::fromMSecsSinceEpoch(0));
        // Comparing two QDateTime values compares the moment only, so the line above would also
        // pass for a UTC time. Local time needs its own check.
        QCOMPARE(f.createdAt.timeSpec(), Qt::LocalTime);
    }

    void familyFull() {
        QJsonObject json = family(9, "Clan");
        json.insert("status", "liquidating");
        json.insert("role", "editor");
        json.insert("is_owner", true);
        // A fractional count is cut, not rounded: 4.9 must read as 4.
        json.insert("member_count", 4.9);
        json.insert("max_members", 20);
        json.insert("premium", true);
        // 1610612736 bytes are 1.5 times 1024³, and usedGb() gives 2 below, so sizes are rounded
        // to whole gigabytes where counts are truncated.
        json.insert("storage", QJsonObject{{"used_bytes", 1610612736.0}, {"quota_bytes", 10737418240.0}});
        json.insert("ai_enabled", false);
        json.insert("can_manage_ai", true);
        // Times arrive in seconds and are held as date-times: 1700000000 becomes 1700000000000
        // milliseconds.
        json.insert("created_at", 1700000000);
        json.insert("pending_owner_id", 44);
        json.insert("liquidation_ends_at", 1700003600);
        client->onJson("GET", "/api/families/9", json);
        const auto result = await(repository->getFamily(9));
        QVERIFY(result.ok());
        const FamilyDetailEntity d = result.value();
        QCOMPARE(d.family.status, FamilyStatus::liquidating);
        QCOMPARE(d.family.role, FamilyRole::editor);
        QCOMPARE(d.family.isOwner, true);
        QCOMPARE(d.family.memberCount, 4);
        QCOMPARE(d.family.maxMembers, 20);
        QCOMPARE(d.family.storage.usedGb(), 2);
        QCOMPARE(d.family.aiEnabled, false);
        QCOMPARE(d.family.canManageAi, true);
        QCOMPARE(d.family.createdAt, QDateTime::fromMSecsSinceEpoch(1700000000000));
        QCOMPARE(d.pendingOwnerId, std::optional<qint64>(44));
        // An absent deadline stays empty, unlike an absent creation time, which falls back to the
        // epoch.
        QVERIFY(!d.transferDeadline);
        QCOMPARE(d.liquidationEndsAt,
                 std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(1700003600000)));
        // The family was read with AI off, so true can only come from copyWith; the name shows
        // that the other data is carried over.
        QCOMPARE(d.family.copyWith(true).aiEnabled, true);
        QCOMPARE(d.family.copyWith(true).name, QStringLiteral("Clan"));
    }

    // A missing list counts as no families. A list of the wrong type is an error instead, as the
    // row "families not list" below shows.
    void missingFamiliesIsEmpty() {
        client->onJson("GET", "/api/families", QJsonObject{});
        const auto result = await(repository->getFamilies());
        QVERIFY(result.ok());
        QVERIFY(result.value().isEmpty());
    }

    // Rows for unreadableAnswers(), which Qt Test pairs with this slot by name. Each is a raw
    // reply body, so that broken shapes can be written out exactly.
    void unreadableAnswers_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no id") << QByteArray(R"({"families":[{"name":"A"}]})");
        QTest::newRow("null name") << QByteArray(R"({"families":[{"id":1,"name":null}]})");
        QTest::newRow("id as text") << QByteArray(R"({"families":[{"id":"1","name":"A"}]})");
        // One bad element fails the whole list; the good one isn't returned on its own.
        QTest::newRow("one bad of two") << QByteArray(R"({"families":[{"id":1,"name":"A"},{"id":2}]})");
        QTest::newRow("element not object") << QByteArray(R"({"families":[5]})");
        QTest::newRow("families not list") << QByteArray(R"({"families":{}})");
        QTest::newRow("storage not object")
            << QByteArray(R"({"families":[{"id":1,"name":"A","storage":3}]})");
        QTest::newRow("flag as text") << QByteArray(R"({"families":[{"id":1,"name":"A","premium":"yes"}]})");
        // One second too many: times 1000 this is 8640000000001000 ms, past the limit of
        // 8640000000000000 that epochTimes() still accepts.
        QTest::newRow("creation time past the date range")
            << QByteArray(R"({"families":[{"id":1,"name":"A","created_at":8640000000001}]})");
        // Times 1000 this would be 9.3e18, more than a 64-bit signed integer holds (about
        // 9.22e18), so the range has to be checked without relying on the product.
        QTest::newRow("creation time too large for milliseconds")
            << QByteArray(R"({"families":[{"id":1,"name":"A","created_at":9300000000000000}]})");
        QTest::newRow("no body") << QByteArray();
        QTest::newRow("array body") << QByteArray("[]");
    }
    void unreadableAnswers() {
        QFETCH(QByteArray, reply);
        client->on("GET", "/api/families", {200, reply, 0, false});
        const auto result = await(repository->getFamilies());
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, kUnexpectedError);
        // The HTTP exchange itself succeeded with 200, so the failure carries no status. That
        // separates an unreadable answer from an error sent by the server.
        QVERIFY(!result.failure().statusCode);
    }

    // The edges of the date-time range read as dates; a detail's or an invite's time past them fails
    // like any unreadable answer.
    void epochTimes() {
        client->onJson("GET", "/api/families",
                       QJsonObject{{"families", QJsonArray{QJsonObject{{"id", 1}, {"name", "A"}, {"created_at", 8640000000000LL}},
                                                           QJsonObject{{"id", 2}, {"name", "B"}, {"created_at", -8640000000000LL}}}}});
        const auto families = await(repository->getFamilies());
        QVERIFY(families.ok());
        QCOMPARE(families.value().at(0).createdAt.toMSecsSinceEpoch(), 8640000000000000LL);
        QCOMPARE(families.value().at(1).createdAt.toMSecsSinceEpoch(), -8640000000000000LL);
        // One second before the lower limit. The optional time isn't dropped when it can't be
        // represented; it fails the whole detail.
        client->onJson("GET", "/api/families/7",
                       QJsonObject{{"id", 7}, {"name", "Home"}, {"liquidation_ends_at", -8640000000001LL}});
        const auto detail = await(repository->getFamily(7));
        QVERIFY(!detail.ok());
        QCOMPARE(detail.failure().message, kUnexpectedError);
        client->onJson("GET", "/api/families/7/invites",
                       QJsonObject{{"invites", QJsonArray{QJsonObject{{"id", 3}, {"expires_at", 9300000000000000LL}}}}});
        const auto invites = await(repository->getInvites(7));
        QVERIFY(!invites.ok());
        QCOMPARE(invites.failure().message, kUnexpectedError);
    }

    // The counterpart to unreadable answers: on an HTTP error the status and the error_code from
    // the body both reach the caller, who can tell a full quota from other failures.
    void httpErrorKeepsStatusAndCode() {
        client->on("POST", "/api/families/7/evacuation/to-personal",
                   {413, R"({"error_code":"quota_exceeded"})", 0, false});
        const auto result = await(repository->evacuateToPersonal(7, {1}));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().statusCode, std::optional<int>(413));
        QCOMPARE(result.failure().errorCode, std::optional<QString>(QStringLiteral("quota_exceeded")));
    }

    // The second member has an unknown role and no username. It must still read, as memberView
    // with an empty name, so one unfamiliar role doesn't lose the whole list.
    void members() {
        client->onJson("GET", "/api/families/7/members",
                       QJsonObject{{"members", QJsonArray{QJsonObject{{"user_id", 5},
                                                                      {"username", "ann"},
                                                                      {"role", "admin"},
                                                                      {"role_name", "Admin"},
                                                                      {"is_me", true},
                                                                      {"used_bytes", 99},
                                                                      {"joined_at", 1}},
                                                          QJsonObject{{"user_id", 6}, {"role", "boss"}}}}});
        const auto result = await(repository->getMembers(7));
        QVERIFY(result.ok());
        QCOMPARE(result.value().size(), 2);
        const auto& a = result.value()[0];
        QCOMPARE(a.userId, 5);
        QCOMPARE(a.role, FamilyRole::admin);
        QCOMPARE(a.roleName, QStringLiteral("Admin"));
        QCOMPARE(a.isMe, true);
        QCOMPARE(a.usedBytes, 99);
        QCOMPARE(result.value()[1].role, FamilyRole::memberView);
        QCOMPARE(result.value()[1].username, QString());
    }

    void rolesCatalog() {
        client->onJson(
            "GET", "/api/families/roles",
            QJsonObject{
                {"functions", QJsonArray{QJsonObject{{"code", "view_media"}, {"name", "View"}, {"sort", 2}},
                                         QJsonObject{{"code", "create_album"}, {"sort", 1}}}},
                {"roles", QJsonArray{QJsonObject{{"id", 9},
                                                 {"code", "member_view"},
                                                 {"name", "Viewer"},
                                                 {"is_system", true},
                                                 {"sort", 50},
                                                 {"functions", QJsonArray{"view_media", "view_media"}}}}}});
        const auto result = await(repository->getRoles());
        QVERIFY(result.ok());
        const auto& c = result.value();
        QCOMPARE(c.functions.size(), 2);
        QCOMPARE(c.functions[0].code, QStringLiteral("view_media")); // order received, not re-sorted
        QCOMPARE(c.functions[1].name, QString());
        QCOMPARE(c.roles.size(), 1);
        QCOMPARE(c.roles[0].functions.size(), 1); // duplicates vanish
        QCOMPARE(c.roles[0].isSystem, true);
        QCOMPARE(c.roles[0].isOwner, false);
    }

    // Unlike an unknown role code, a function code that is a number fails the whole catalogue.
    void roleFunctionNotText() {
        client->onJson(
            "GET", "/api/families/roles",
            QJsonObject{{"roles", QJsonArray{QJsonObject{{"code", "x"}, {"functions", QJsonArray{1}}}}}});
        QVERIFY(!await(repository->getRoles()).ok());
    }

    void exportPlanAndEvacuation() {
        client->onJson(
            "GET", "/api/families/7/evacuation/export-plan",
            QJsonObject{{"total_bytes", 100},
                        {"chunks", QJsonArray{QJsonObject{{"index", 0}, {"bytes", 60}, {"item_count", 3}},
                                              QJsonObject{{"bytes", 40}}}}});
        const auto plan = await(repository->getExportPlan(7));
        QVERIFY(plan.ok());
        QCOMPARE(plan.value().totalBytes, std::optional<qint64>(100));
        QVERIFY(!plan.value().chunkBytes);
        QCOMPARE(plan.value().chunks.size(), 2);
        QCOMPARE(plan.value().chunks[0].itemCount, std::optional<qint64>(3));
        QCOMPARE(plan.value().chunks[0].bytes, std::optional<qint64>(60));
        // The second chunk has no index and reads as 0, not 1: a missing index isn't filled in
        // from the position in the list.
        QCOMPARE(plan.value().chunks[1].index, 0);

        client->onJson(
            "POST", "/api/families/7/evacuation/to-personal",
            QJsonObject{{"results",
                         QJsonArray{QJsonObject{{"media_file_id", 1}, {"status", "moved"}}, QJsonObject{}}}});
        // The second result is an empty object and still counts as an item, so the list keeps the
        // length the server sent.
        const auto moved = await(repository->evacuateToPersonal(7, {1, 2}));
        QVERIFY(moved.ok());
        QCOMPARE(moved.value().items.size(), 2);
    }

    void deleteAndCancelReadTheirAnswers() {
        // An empty object was accepted for deleting in endpoints(), but a status that is present
        // must be text.
        client->onJson("DELETE", "/api/families/7", QJsonObject{{"status", 5}});
        QVERIFY(!await(repository->deleteFamily(7)).ok());
        client->onJson("POST", "/api/families/7/ownership/cancel-liquidation",
                       QJsonObject{{"status", "active"}});
        QVERIFY(!await(repository->cancelLiquidation(7)).ok()); // "id" is required
    }

    void writersRoundTrip() {
        QJsonObject json = family(9, "Clan");
        json.insert("storage", QJsonObject{{"used_bytes", 5}, {"quota_bytes", 6}});
        json.insert("transfer_deadline", 77);
        const FamilyModel model = FamilyModel::fromJson(json);
        const FamilyModel again = FamilyModel::fromJson(model.toJson());
        // Compares two written forms, not the output with the input, so defaults filled in while
        // reading can't break the match. What must hold is that a second pass changes nothing.
        QCOMPARE(again.toJson(), model.toJson());
        // The model keeps the raw seconds; the date-times seen in the other tests belong to the
        // entities.
        QCOMPARE(again.transferDeadline, std::optional<qint64>(77));
        QCOMPARE(again.storage->quotaBytes, 6);
    }
};

// No GUI is needed, but a core application is: await() spins an event loop until the task is done.
QTEST_GUILESS_MAIN(TestFamiliesApi)
#include "tst_families_api.moc"
