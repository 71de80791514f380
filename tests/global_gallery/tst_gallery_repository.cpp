/*
 * Runs the gallery repository and the use cases above it against a fake HTTP client and a fake
 * category store. A typical slot sets the reply on the fake client, awaits the call, and then
 * compares the recorded request, the returned result or the stored rows. Slots that use a Fixture
 * build a new one, so requests and rows do not carry over between tests. The category loader has
 * one more piece of state, a scope memory that outlives the single use case object and decides
 * whether the server is asked again. The last part checks that the service locator wires the same
 * pieces together.
 */
#include "core/error/make_request.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_data_reset_service.h"
#include "data/global_gallery/gallery_registrations.h"
#include "data/global_gallery/global_gallery_repository_impl.h"
#include "domain/global_gallery/global_gallery_usecases.h"
#include "fake_gallery_category_cache_store.h"
#include "fake_gallery_http_client.h"
#include "fakes.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Result<T> has no default value, which QCoro::waitFor needs; wait through a void task instead.
template <typename T> T await(QCoro::Task<T>&& task) {
    std::optional<T> out;
    // The lambda is itself a coroutine and reaches out and task through references held in the
    // closure. The closure is a temporary that lives until the end of this full expression, and
    // waitFor blocks until the coroutine is done, so the references stay valid. Starting the task
    // here and waiting in a later statement would leave them dangling.
    QCoro::waitFor([&]() -> QCoro::Task<void> { out.emplace(co_await std::move(task)); }());
    // The coroutine has finished by now, so out is filled. Moving avoids asking for a copyable
    // result.
    return std::move(*out);
}

// Joined directly with paths that start with a slash, so it must not end with one.
const QString kBase = QStringLiteral("https://h.example/api");

// The id is the one value that varies, so files within a page can be told apart.
QJsonObject fileJson(qint64 id) {
    return QJsonObject{{"id", id},    {"file_hash", "h"},  {"file_type", "image"}, {"width", 1},
                       {"height", 1}, {"duration_sec", 0}, {"thumb_url", "/t"},    {"file_url", "/f"}};
}

// One year, one month and one day hold the same two files, so the totals agree at each level. Note
// that day_of_week is a string while the other numbers are JSON numbers.
QJsonObject pageJson() {
    const QJsonObject day{{"day", 5},
                          {"day_of_week", "2"},
                          {"total_files", 2},
                          {"files", QJsonArray{fileJson(1), fileJson(2)}}};
    const QJsonObject month{{"month", 3}, {"total_files", 2}, {"days", QJsonArray{day}}};
    return QJsonObject{
        {"data", QJsonArray{QJsonObject{{"year", 2024}, {"total_files", 2}, {"months", QJsonArray{month}}}}},
        {"pagination", QJsonObject{{"pages", 4}, {"current", 1}}}};
}

// Covers the shapes the tree builder has to cope with: a parent with a child (1 and 2), an entry
// whose parent 99 is not in the list (7), and two entries that name each other as parent (8 and
// 9). The last two also have no slug. Tests that load this list expect five rows but only two
// roots.
QJsonArray categoriesJson() {
    return QJsonDocument::fromJson(R"([{"id": 1, "slug": "animals", "name": "Animals", "file_count": 4},
                                       {"id": 2, "slug": "cats", "name": "Cats", "parent_id": 1, "file_count": 2},
                                       {"id": 7, "slug": "x", "name": "Orphan", "parent_id": 99, "file_count": 1},
                                       {"id": 8, "name": "Loop A", "parent_id": 9, "file_count": 1},
                                       {"id": 9, "name": "Loop B", "parent_id": 8, "file_count": 1}])")
        .array();
}

// Members are initialised in the order they are declared, and the later ones use the earlier ones:
// api needs http, and repo needs api and store. Keep that order when adding members.
struct Fixture {
    std::shared_ptr<FakeGalleryHttpClient> http = std::make_shared<FakeGalleryHttpClient>();
    std::shared_ptr<FakeGalleryCategoryCacheStore> store = std::make_shared<FakeGalleryCategoryCacheStore>();
    std::shared_ptr<GalleryApi> api = std::make_shared<GalleryApi>(http, kBase);
    std::shared_ptr<GlobalGalleryRepositoryImpl> repo =
        std::make_shared<GlobalGalleryRepositoryImpl>(api, store);
};

} // namespace

class TestGalleryRepository : public QObject {
    Q_OBJECT

private slots:
    // The which column selects the case in the switch of endpoints(), so a new row needs a
    // matching case there. The other columns describe the request that must be sent.
    void endpoints_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        const QJsonObject listBody{{"page", 1}, {"per_page", 100}, {"type", 0}};
        QTest::newRow("list") << 0 << QByteArray("POST") << "/gallery/list" << listBody;
        // The family id travels in the path and not in the body, so both list rows expect the same
        // body.
        QTest::newRow("family list") << 1 << QByteArray("POST") << "/families/17/gallery/list" << listBody;
        QTest::newRow("timeline") << 2 << QByteArray("POST") << "/gallery/timeline"
                                  << QJsonObject{{"type", 0}};
        QTest::newRow("family timeline")
            << 3 << QByteArray("POST") << "/families/17/gallery/timeline" << QJsonObject{{"type", 0}};
        // Flags that are false are left out, which makes the body an empty object. The family row
        // below passes both as true, and they appear.
        QTest::newRow("statistics") << 4 << QByteArray("POST") << "/gallery/statistics" << QJsonObject{};
        QTest::newRow("family statistics")
            << 5 << QByteArray("POST") << "/families/17/gallery/statistics"
            << QJsonObject{{"include_hidden", true}, {"my_collection_only", true}};
        // Without a family, the body says "my": true. With one, the path names the family and that
        // key is gone.
        QTest::newRow("categories") << 6 << QByteArray("POST") << "/gallery/tags/used"
                                    << QJsonObject{{"my", true}, {"type", 2}};
        QTest::newRow("family categories")
            << 7 << QByteArray("POST") << "/families/17/gallery/tags/used" << QJsonObject{{"type", 2}};
        QTest::newRow("favourite") << 8 << QByteArray("POST") << "/gallery/file/favorite"
                                   << QJsonObject{{"file_id", 5}, {"is_favorite", true}};
        // Here a false value must be sent, unlike the filter flags: it is the new state of the
        // file, and leaving it out would lose the request to unhide.
        QTest::newRow("hidden") << 9 << QByteArray("POST") << "/gallery/file/hidden"
                                << QJsonObject{{"file_id", 5}, {"is_hidden", false}};
        QTest::newRow("video info") << 10 << QByteArray("GET") << "/gallery/video-info/5" << QJsonObject{};
        // The call in case 11 passes only the file id, so the height of 1080 comes from the
        // default of RequestVideoQualityParams.
        QTest::newRow("request quality")
            << 11 << QByteArray("POST") << "/video/5/request-quality" << QJsonObject{{"height", 1080}};
    }
    void endpoints() {
        QFETCH(int, which);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        Fixture f;
        GlobalGalleryListRequestEntity request;
        // Only the list and timeline cases use this request. The statistics and category cases
        // pass their family id directly.
        if (which == 1 || which == 3)
            request.familyId = 17;
        bool ok = false;
        switch (which) {
        case 0:
        case 1:
            f.http->replyJson(pageJson());
            ok = await(f.repo->getGalleryList(request)).ok();
            break;
        case 2:
        case 3:
            f.http->replyJson(QJsonObject{{"data", QJsonArray{}}});
            ok = await(f.repo->getGalleryTimeline(request)).ok();
            break;
        case 4:
            f.http->replyJson(QJsonObject{
                {"total_files", 1}, {"total_years", 1}, {"total_photos", 1}, {"total_videos", 0}});
            ok = await(f.repo->getGalleryStatistics(std::nullopt, false, false)).ok();
            break;
        case 5:
            f.http->replyJson(QJsonObject{
                {"total_files", 1}, {"total_years", 1}, {"total_photos", 1}, {"total_videos", 0}});
            ok = await(f.repo->getGalleryStatistics(17, true, true)).ok();
            break;
        case 6:
        case 7:
            // The category endpoint answers with a bare array, not with an object around it.
            f.http->replyJson(QJsonArray{});
            ok =
                await(f.repo->refreshUsedCategories(which == 7 ? std::optional<qint64>(17) : std::nullopt, 2))
                    .ok();
            break;
        case 8:
            f.http->replyJson(QJsonObject{{"id", 5}, {"is_favorite", true}, {"is_hidden", false}});
            ok = await(SetFavoriteUsecase(f.repo)(SetFavoriteParams{5, true})).ok();
            break;
        case 9:
            f.http->replyJson(QJsonObject{{"id", 5}, {"is_favorite", true}, {"is_hidden", false}});
            ok = await(SetHiddenUsecase(f.repo)(SetHiddenParams{5, false})).ok();
            break;
        case 10:
            // An empty object is accepted as video info, so the call still succeeds.
            f.http->replyJson(QJsonObject{});
            ok = await(GetVideoInfoUsecase(f.repo)(5)).ok();
            break;
        case 11:
            f.http->replyJson(QJsonObject{{"status", "processing"}});
            ok = await(RequestVideoQualityUsecase(f.repo)(RequestVideoQualityParams{5})).ok();
            break;
        }
        QVERIFY(ok);
        // One call must lead to exactly one request, with no silent retry or extra lookup.
        QCOMPARE(f.http->requests.size(), 1);
        const HttpRequest& sent = f.http->requests.first();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, kBase + path);
        QCOMPARE(sent.responseType, HttpResponseType::Json);
        // Parameters go into the path or the JSON body. Nothing is passed as a query or as a
        // header of its own.
        QVERIFY(sent.query.isEmpty());
        QVERIFY(sent.headers.isEmpty());
        // A GET must have no body at all, so the empty object in its table row is not compared.
        if (method == "GET")
            QVERIFY(!sent.json);
        else
            QCOMPARE(f.http->lastJsonBody(), body);
    }

    void listSuccessMapsTree() {
        Fixture f;
        f.http->replyJson(pageJson());
        const auto result = await(FetchGlobalGalleryUsecase(f.repo)(GlobalGalleryListRequestEntity{}));
        QVERIFY(result.ok());
        // The pagination entity takes the page count first and the current page second: 4 pages,
        // now on page 1.
        QCOMPARE(result.value().pagination, (PaginationEntity{4, 1}));
        QCOMPARE(result.value().data[0].months[0].days[0].files.size(), 2);
    }

    // The unexpected column splits the failures in two: those where the client reports a transport
    // error, and those where an answer arrives but cannot be used.
    void failures_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("unexpected");
        QTest::newRow("error status with code") << 0 << false;
        QTest::newRow("no connection") << 1 << false;
        QTest::newRow("empty body") << 2 << true;
        QTest::newRow("unreadable page") << 3 << true;
        QTest::newRow("not json") << 4 << true;
    }
    void failures() {
        QFETCH(int, kind);
        QFETCH(bool, unexpected);
        Fixture f;
        // Filled only for kinds 0 and 1. It is dereferenced below when unexpected is false, so the
        // table must mark exactly those kinds as false.
        std::optional<TransportError> error;
        switch (kind) {
        case 0: {
            // The error code is read from the body of the failed response, so the error has to
            // carry the whole response and not just its status.
            HttpResponse response;
            response.statusCode = 403;
            response.body = R"({"error_code": "forbidden"})";
            error = TransportError(TransportErrorKind::BadResponse, "status 403", response);
            f.http->replyError(*error);
            break;
        }
        case 1:
            error = TransportError(TransportErrorKind::ConnectionError, "refused");
            f.http->replyError(*error);
            break;
        case 2:
            f.http->replyRaw({});
            break;
        case 3: {
            // The JSON is valid and the files are there, but a page without pagination is refused
            // as a whole instead of being returned in part.
            QJsonObject page = pageJson();
            page.remove("pagination");
            f.http->replyJson(page);
            break;
        }
        case 4:
            f.http->replyRaw("<html>");
            break;
        }
        const auto result = await(f.repo->getGalleryList(GlobalGalleryListRequestEntity{}));
        QVERIFY(!result.ok());
        if (unexpected) {
            // An answer that cannot be used gives one fixed message and no status code, because no
            // HTTP error took place.
            QCOMPARE(result.failure().message, kUnexpectedError);
            QVERIFY(!result.failure().statusCode);
        } else {
            // Transport errors keep their details: the repository must return the same failure as
            // the shared conversion. For kind 0 this means status 403 and the code "forbidden".
            QCOMPARE(result.failure(), failureFromTransportError(*error));
            if (kind == 0) {
                QCOMPARE(result.failure().statusCode, std::optional<int>(403));
                QCOMPARE(result.failure().errorCode, std::optional<QString>("forbidden"));
            }
        }
    }

    void categoriesAnswerMustBeArray() {
        Fixture f;
        // An object around the list is not unwrapped. The answer is refused before the store is
        // touched, so the cached rows stay as they were.
        f.http->replyJson(QJsonObject{{"data", QJsonArray{}}});
        const auto result = await(f.repo->refreshUsedCategories(std::nullopt, 0));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, kUnexpectedError);
        QCOMPARE(f.store->replaceCalls, 0);
    }

    void refreshReplacesCache() {
        Fixture f;
        f.http->replyJson(categoriesJson());
        const auto result = await(f.repo->refreshUsedCategories(std::nullopt, 0));
        QVERIFY(result.ok());
        QCOMPARE(result.value().size(), 5);
        QCOMPARE(result.value()[1].parentId, std::optional<qint64>(1));
        QCOMPARE(f.store->rows.size(), 5);
        // The sort order is the position in the server's answer, counted from 0, so the fifth
        // entry gets 4. This is what lets the cache return the categories in the server's order.
        QCOMPARE(f.store->rows[4].sortOrder, 4);
        // Entry 8 came without a slug. It is kept with an empty one and not refused.
        QCOMPARE(f.store->rows[3].slug, QString());

        const auto cached = await(GetCachedCategoriesUsecase(f.repo)());
        QVERIFY(cached.ok());
        // Reading the cache gives the same entities in the same order as the refresh did, so
        // callers can use either source.
        QCOMPARE(cached.value(), result.value());

        const QList<GalleryCategoryEntity> tree = GalleryCategoryEntity::buildTree(cached.value());
        QCOMPARE(tree.size(), 2); // 1 (with child 2) and the orphan 7; the loop 8 ↔ 9 is in no tree
        QCOMPARE(tree[0].id, 1);
        QCOMPARE(tree[0].children.size(), 1);
        QCOMPARE(tree[0].children[0].id, 2);
        QCOMPARE(tree[1].id, 7);
    }

    void repeatedIdKeepsOldRows() {
        Fixture f;
        // An older row with an id that is not in the new answer shows whether the cache was
        // replaced.
        f.store->rows = {GalleryCategoryCacheRow{3, "old", "Old", std::nullopt, 1, 0}};
        f.http->replyJson(QJsonDocument::fromJson(R"([{"id": 1, "name": "A", "file_count": 1},
                                                      {"id": 1, "name": "B", "file_count": 1}])")
                              .array());
        const auto result = await(f.repo->refreshUsedCategories(17, 0));
        // One repeated id makes the whole refresh fail, not just the second entry. The old row 3
        // is still there afterwards, so a failed replacement must not leave the table empty or
        // half filled.
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, kUnexpectedError);
        QCOMPARE(f.store->rows.size(), 1);
        QCOMPARE(f.store->rows[0].id, 3);
    }

    void cacheReadFailure() {
        Fixture f;
        // A failing store has to come back as a failed result with the fixed message, and must not
        // escape from the awaited call as an exception.
        f.store->failReads = true;
        const auto result = await(f.repo->getCachedCategories());
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, kUnexpectedError);
    }

    void categoryLoaderRefreshesOncePerScope() {
        Fixture f;
        // Lives outside the loader, because the loader is built anew for each load below. Kept
        // inside the use case, the last scope would be forgotten every time and the server asked
        // again.
        auto memory = std::make_shared<GalleryCategoryScopeMemory>();
        QString language = "en";
        const auto loader = [&] {
            // The language is passed as a function and read when needed, so a change made later in
            // this test is seen without new wiring.
            return LoadGalleryCategoriesUsecase(f.repo, memory, [&] { return language; });
        };

        f.http->replyJson(categoriesJson());
        // The loader returns the tree and not the flat list: five rows give two roots.
        QCOMPARE(await(loader()(RefreshUsedCategoriesParams{std::nullopt, 0})).size(), 2);
        QCOMPARE(memory->lastRefreshedScope, std::optional<QString>("en:me:0"));
        QCOMPARE(f.http->requests.size(), 1);

        // Same scope: the cache only.
        QCOMPARE(await(loader()(RefreshUsedCategoriesParams{std::nullopt, 0})).size(), 2);
        QCOMPARE(f.http->requests.size(), 1);

        // Another space while the server is unreachable: the cached rows, and the scope stays.
        f.http->replyError(TransportError(TransportErrorKind::ConnectionError, "down"));
        QCOMPARE(await(loader()(RefreshUsedCategoriesParams{12, 2})).size(), 2);
        QCOMPARE(f.http->requests.size(), 2);
        QCOMPARE(memory->lastRefreshedScope, std::optional<QString>("en:me:0"));

        // The next load tries again; a new language is a new scope.
        language = "de";
        // An empty answer is a success, not a failure: it replaces the cached rows with none and
        // the new scope is remembered.
        f.http->replyJson(QJsonArray{});
        QVERIFY(await(loader()(RefreshUsedCategoriesParams{12, 2})).isEmpty());
        QCOMPARE(memory->lastRefreshedScope, std::optional<QString>("de:12:2"));
        QCOMPARE(f.http->lastJsonBody(), (QJsonObject{{"type", 2}}));
        QVERIFY(f.store->rows.isEmpty());
    }

    // Signing out empties the category table and, with the local data reset, forgets the last
    // refreshed scope: the next sign-in refreshes the categories again.
    void categoryLoaderAfterSignOut() {
        Fixture f;
        auto memory = std::make_shared<GalleryCategoryScopeMemory>();
        // Stands for a refresh made before signing out. If this key survived while the table is
        // empty, the same scope would be served from the empty cache and no request would be made.
        memory->lastRefreshedScope = QStringLiteral("en:me:0");
        f.store->rows.clear(); // signing out emptied the table
        // The list in the last argument names the stores that are wiped. The first two services
        // are null because this test is only about the scope memory.
        LocalDataResetServiceImpl reset(nullptr, nullptr, std::make_shared<AppLoggerImpl>(), {memory});
        QCoro::waitFor(reset.wipeUserData());
        QVERIFY(!memory->lastRefreshedScope);
        f.http->replyJson(categoriesJson());
        const auto tree = await(LoadGalleryCategoriesUsecase(f.repo, memory, [] {
            return QStringLiteral("en");
        })(RefreshUsedCategoriesParams{std::nullopt, 0}));
        // The scope is the same as before signing out, yet one request is made and the tree is
        // filled again.
        QCOMPARE(tree.size(), 2);
        QCOMPARE(f.http->requests.size(), 1);
        QCOMPARE(memory->lastRefreshedScope, std::optional<QString>("en:me:0"));
    }

    void categoryLoaderWithNothingReadable() {
        Fixture f;
        // Both sources fail: the server answers with status 500 and the cache cannot be read. The
        // loader returns a plain list and not a result, so its caller sees an empty tree and no
        // error.
        f.store->failReads = true;
        auto memory = std::make_shared<GalleryCategoryScopeMemory>();
        f.http->replyErrorStatus(500, R"({"error_code": "boom"})");
        const auto tree = await(LoadGalleryCategoriesUsecase(f.repo, memory, [] {
            return QStringLiteral("en");
        })(RefreshUsedCategoriesParams{std::nullopt, 0}));
        QVERIFY(tree.isEmpty());
        // The scope stays unset, so the next load asks the server again.
        QVERIFY(!memory->lastRefreshedScope);
    }

    void registrations() {
        ServiceLocator locator;
        auto http = std::make_shared<FakeGalleryHttpClient>();
        auto store = std::make_shared<FakeGalleryCategoryCacheStore>();
        // The fakes are registered under their interfaces, so the gallery registrations resolve
        // them like the real services. The repository and the use cases are then built by the code
        // under test.
        locator.registerSingleton<IHttpClient>(http);
        locator.registerSingleton<IGalleryCategoryCacheStore>(store);
        locator.registerSingleton<IAppearanceConfigService>(
            std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>()));
        registerGalleryApis(locator);
        registerGalleryRepositories(locator);
        registerGalleryUsecases(locator);
        // The repository is one shared object, while a use case is created on each request. State
        // that has to last between calls therefore belongs in a shared object such as the scope
        // memory.
        QCOMPARE(locator.get<IGlobalGalleryRepository>(), locator.get<IGlobalGalleryRepository>());
        QVERIFY(locator.get<FetchGlobalGalleryUsecase>() != locator.get<FetchGlobalGalleryUsecase>());
        QVERIFY(locator.get<RequestVideoQualityUsecase>());
        QVERIFY(locator.get<LoadGalleryCategoriesUsecase>());
        // The local data reset finds the category scope among the user's data.
        QCOMPARE(locator.get<IUserDataStore>(QStringLiteral("galleryCategoryScope")),
                 std::static_pointer_cast<IUserDataStore>(locator.get<GalleryCategoryScopeMemory>()));
        // Sends one call through the objects from the locator, which shows that the use case
        // reaches the fake client registered above.
        http->replyJson(QJsonObject{{"id", 5}, {"is_favorite", true}, {"is_hidden", true}});
        const auto result = await((*locator.get<SetHiddenUsecase>())(SetHiddenParams{5, true}));
        QVERIFY(result.ok());
        QCOMPARE(result.value(), (MediaFlagEntity{true, true}));
    }

    // A key is the language, the family id and the media type, joined by colons. Without a family,
    // "me" takes the place of the id, so personal and family scopes stay apart.
    void scopeKeys() {
        QCOMPARE(LoadGalleryCategoriesUsecase::scopeKey("en", std::nullopt, 0), QStringLiteral("en:me:0"));
        QCOMPARE(LoadGalleryCategoriesUsecase::scopeKey("de", 12, 2), QStringLiteral("de:12:2"));
    }

    // The enum values are stored as int, so the table needs no meta type for them.
    void videoQualityMapping_data() {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<int>("expected");
        QTest::newRow("ready") << QJsonValue("ready") << int(VideoQualityRequestResult::ready);
        QTest::newRow("processing") << QJsonValue("processing") << int(VideoQualityRequestResult::processing);
        QTest::newRow("not needed") << QJsonValue("not_needed") << int(VideoQualityRequestResult::notNeeded);
        // The comparison is case-sensitive, so "READY" is not taken as ready.
        QTest::newRow("capitals") << QJsonValue("READY") << int(VideoQualityRequestResult::unknown);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << int(VideoQualityRequestResult::unknown);
    }
    void videoQualityMapping() {
        QFETCH(QJsonValue, status);
        QFETCH(int, expected);
        Fixture f;
        f.http->replyJson(QJsonObject{{"status", status}});
        const auto result = await(f.repo->requestVideoQuality(5, 1080));
        // A status that is not recognised, or is null, is still a successful call. It gives the
        // value unknown, so callers have to handle that value and cannot rely on a failure.
        QVERIFY(result.ok());
        QCOMPARE(int(result.value()), expected);
    }

    void flagResponseWithoutHiddenFails() {
        Fixture f;
        // The reply confirms the favourite flag but has no is_hidden. The result carries both
        // flags, so the call fails instead of assuming a value for the missing one.
        f.http->replyJson(QJsonObject{{"id", 5}, {"is_favorite", true}});
        const auto result = await(f.repo->setFavorite(5, true));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().message, kUnexpectedError);
    }
};

QTEST_GUILESS_MAIN(TestGalleryRepository)
#include "tst_gallery_repository.moc"
