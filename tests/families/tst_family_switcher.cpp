/*
 * Checks how the family switcher loads its list and the personal storage figure, and how the AI
 * flags it learns reach a shared cache. Before each test a new client, cache and bloc are built,
 * with families and profile read through the same client so its log shows their order. Answers are
 * scripted before the load starts; one given a gate number is held back until open() is called
 * with it, which lets a test look at the state in between. load() starts the work and returns,
 * while handleLoad() can be awaited to its end.
 */
#include "await_result.h"
#include "scripted_http_client.h"

#include "core/error/make_request.h"
#include "data/families/families_repository_impl.h"
#include "data/profile/ai_access_cache.h"
#include "presentation/family_switcher/family_switcher_bloc.h"

#include <QtTest>

namespace {
const QString kBase = QStringLiteral("https://api.test/api");
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;

// Reads the profile through the same scripted client, so the request order shows in one log.
class ScriptedProfileSource : public IProfileSnapshotSource {
public:
    explicit ScriptedProfileSource(std::shared_ptr<ScriptedHttpClient> client)
        : m_client(std::move(client)) {}
    QCoro::Task<Result<ProfileSnapshot>> fetchProfileSnapshot() override {
        // The lambda captures this copy and not the source object, so a request under way keeps
        // the client alive even if the source is destroyed.
        auto client = m_client;
        std::function<QCoro::Task<ProfileSnapshot>()> call = [client]() -> QCoro::Task<ProfileSnapshot> {
            HttpRequest request;
            request.path = kBase + QStringLiteral("/auth/me");
            const HttpResponse response = co_await client->send(request);
            const QJsonObject json = response.json().toObject();
            ProfileSnapshot snapshot;
            // JSON numbers are read as doubles, hence the cast. A missing storage object gives 0.
            snapshot.usedBytes =
                static_cast<qint64>(json.value("storage").toObject().value("used_bytes").toDouble());
            // A profile without the flag counts as AI enabled.
            snapshot.aiEnabled = json.value("user").toObject().value("ai_enabled").toBool(true);
            co_return snapshot;
        };
        // The captures of a coroutine lambda live in the function object and not in the
        // coroutine's frame, so the function is moved into makeRequest instead of being left
        // behind as a local.
        co_return co_await makeRequest<ProfileSnapshot>(std::move(call));
    }

private:
    std::shared_ptr<ScriptedHttpClient> m_client;
};

QJsonObject profile(double usedBytes, bool ai) {
    return {{"user", QJsonObject{{"ai_enabled", ai}}}, {"storage", QJsonObject{{"used_bytes", usedBytes}}}};
}

// Each tuple holds the id, the name and the AI flag of a family; can_manage_ai is always true
// here.
QJsonObject families(const QList<std::tuple<int, QString, bool>>& list) {
    QJsonArray array;
    for (const auto& [id, name, ai] : list)
        array.append(QJsonObject{{"id", id}, {"name", name}, {"ai_enabled", ai}, {"can_manage_ai", true}});
    return {{"families", array}};
}
} // namespace

class TestFamilySwitcher : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedHttpClient> client;
    // The bloc gets this same instance, so a test can set flags before a load and still read them
    // after the bloc is gone.
    std::shared_ptr<AiAccessCache> ai;
    std::unique_ptr<FamilySwitcherBloc> bloc;

private slots:
    void init() {
        client = std::make_shared<ScriptedHttpClient>();
        ai = std::make_shared<AiAccessCache>();
        auto repository =
            std::make_shared<FamiliesRepositoryImpl>(std::make_shared<FamiliesApi>(client, kBase));
        bloc = std::make_unique<FamilySwitcherBloc>(std::make_shared<FetchFamiliesUsecase>(repository),
                                                    std::make_shared<ScriptedProfileSource>(client), ai);
    }
    void cleanup() { bloc.reset(); }

    void loadsFamiliesThenProfile() {
        client->onJson("GET", "/api/families", families({{7, "Home", false}, {8, "Work", true}}), 200, 1);
        client->onJson("GET", "/api/auth/me", profile(1.5 * kGiB, false));
        QSignalSpy spy(bloc.get(), &FamilySwitcherBloc::stateChanged);
        QVERIFY(bloc->state().isInitial());

        bloc->load();
        // Loading is set before load() returns, so no waiting is needed here.
        QVERIFY(bloc->state().isLoading());
        // The profile is not asked for while the families are on their way.
        QCOMPARE(client->log, QStringList({"GET /api/families"}));
        client->open(1);
        QTRY_VERIFY(bloc->state().isLoaded());
        QCOMPARE(client->log, QStringList({"GET /api/families", "GET /api/auth/me"}));

        const FamilySwitcherState& s = bloc->state();
        QCOMPARE(s.families.size(), 2);
        QCOMPARE(s.families[0].name, QStringLiteral("Home"));
        // 1.5 GiB is shown as a whole number and rounds up to 2.
        QCOMPARE(s.personalUsedGb, 2);
        QCOMPARE(s.errorMessage, QString());
        // One change to loading and one to loaded: families and profile are published together,
        // not one after the other.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(s.familiesList().size(), 2);
        // The AI flags it learnt.
        QVERIFY(ai->isPersonalLoaded());
        QVERIFY(!ai->personalAiEnabled());
        QVERIFY(!ai->familyAiEnabled(7));
        QVERIFY(ai->familyAiEnabled(8));
    }

    void personalFigureRounding_data() {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<qint64>("gb");
        // The figure is rounded to the nearest whole GiB with halves going up, so 1.5 gives 2, 1.4
        // gives 1 and 0.5 gives 1.
        QTest::newRow("1.5 GiB") << 1.5 * kGiB << qint64(2);
        QTest::newRow("1.4 GiB") << 1.4 * kGiB << qint64(1);
        QTest::newRow("0.5 GiB") << 0.5 * kGiB << qint64(1);
        QTest::newRow("none") << 0.0 << qint64(0);
    }
    void personalFigureRounding() {
        QFETCH(double, bytes);
        QFETCH(qint64, gb);
        client->onJson("GET", "/api/families", families({}));
        client->onJson("GET", "/api/auth/me", profile(bytes, true));
        await(bloc->handleLoad());
        QVERIFY(bloc->state().isLoaded());
        QCOMPARE(bloc->state().personalUsedGb, gb);
        QCOMPARE(bloc->state().familyCount(), 0);
    }

    void profileFailureShowsZero() {
        // An unset flag reads as enabled, so it is set to false first. Otherwise a failure that
        // reset it to the default would go unnoticed.
        ai->setPersonal(false);
        client->onJson("GET", "/api/families", families({{7, "Home", true}}));
        client->on("GET", "/api/auth/me", {500, {}, 0, false});
        await(bloc->handleLoad());
        QVERIFY(bloc->state().isLoaded());
        QCOMPARE(bloc->state().personalUsedGb, 0);
        QCOMPARE(bloc->state().families.size(), 1);
        QVERIFY(!ai->personalAiEnabled()); // left as it was
    }

    void familiesFailureKeepsPreviousList() {
        client->onJson("GET", "/api/families", families({{7, "Home", true}}));
        // Answers scripted for one route are used in turn: the first load gets the list, the
        // second this 503. The single profile answer serves both loads.
        client->on("GET", "/api/families", {503, {}, 0, false});
        client->onJson("GET", "/api/auth/me", profile(3 * kGiB, true));
        await(bloc->handleLoad());
        QVERIFY(bloc->state().isLoaded());

        await(bloc->handleLoad());
        const FamilySwitcherState& s = bloc->state();
        QVERIFY(s.isFailure());
        QVERIFY(!s.errorMessage.isEmpty());
        QCOMPARE(s.families.size(), 1); // the previous list stays
        QCOMPARE(s.personalUsedGb, 3);
        // Even after a failed families request the profile is read.
        QCOMPARE(client->count("GET", "/api/auth/me"), 2);
    }

    void reloadShowsPreviousListWhileLoading() {
        client->onJson("GET", "/api/families", families({{7, "Home", true}}));
        client->onJson("GET", "/api/families", families({{7, "Home", true}, {9, "New", true}}), 200, 2);
        client->onJson("GET", "/api/auth/me", profile(0, true));
        await(bloc->handleLoad());
        bloc->load();
        QVERIFY(bloc->state().isLoading());
        QCOMPARE(bloc->state().families.size(), 1);
        client->open(2);
        QTRY_VERIFY(bloc->state().isLoaded());
        QCOMPARE(bloc->state().families.size(), 2);
    }

    void staleLoadIsDropped() {
        // The first load's families answer is slow; a second load overtakes it.
        client->onJson("GET", "/api/families", families({{1, "Old", false}}), 200, 1);
        client->onJson("GET", "/api/families", families({{2, "New", true}}));
        client->onJson("GET", "/api/auth/me", profile(kGiB, true));
        bool firstDone = false;
        // Connected rather than awaited, since this load cannot finish before gate 1 opens near
        // the end of the test.
        QCoro::connect(bloc->handleLoad(), this, [&] { firstDone = true; });
        await(bloc->handleLoad());
        QVERIFY(bloc->state().isLoaded());
        QCOMPARE(bloc->state().families.first().name, QStringLiteral("New"));

        // Created after the second load, so it counts only what the late answer causes.
        QSignalSpy spy(bloc.get(), &FamilySwitcherBloc::stateChanged);
        client->open(1);
        QTRY_VERIFY(firstDone);
        // Not shown, not written to the AI cache, and no profile request made for it.
        QCOMPARE(spy.size(), 0);
        QCOMPARE(bloc->state().families.first().name, QStringLiteral("New"));
        // A family the cache has not heard of counts as enabled. The late answer said false, so
        // true means it was not written.
        QVERIFY(ai->familyAiEnabled(1));
        QCOMPARE(client->count("GET", "/api/auth/me"), 1);
    }

    void personalAiFlagLoadsOnce() {
        client->onJson("GET", "/api/auth/me", profile(0, false), 500, 0);
        client->onJson("GET", "/api/auth/me", profile(0, false), 200, 3);
        AiAccessCache cache(std::make_shared<ScriptedProfileSource>(client));
        // A failed load changes nothing and is tried again next time.
        await(cache.ensurePersonalLoaded());
        QVERIFY(!cache.isPersonalLoaded());
        QVERIFY(cache.personalAiEnabled());
        int done = 0;
        // Three calls made while the answer is held back share one request. The count of 2 is the
        // failed first request plus this shared one.
        for (int i = 0; i < 3; ++i)
            QCoro::connect(cache.ensurePersonalLoaded(), this, [&] { ++done; });
        client->open(3);
        QTRY_COMPARE(done, 3);
        QCOMPARE(client->count("GET", "/api/auth/me"), 2);
        QVERIFY(cache.isPersonalLoaded());
        QVERIFY(!cache.personalAiEnabled());
        // Once the flag is loaded, a further call makes no request, so the count stays at 2.
        await(cache.ensurePersonalLoaded());
        QCOMPARE(client->count("GET", "/api/auth/me"), 2);
    }

    void closedWhileLoading() {
        client->onJson("GET", "/api/families", families({{1, "A", false}}), 200, 1);
        client->onJson("GET", "/api/auth/me", profile(0, true));
        bloc->load();
        // The bloc is destroyed while its families request is still held back. The answer released
        // afterwards must find nothing to update.
        bloc.reset();
        client->open(1);
        QCoreApplication::processEvents();
        // The answer said false for family 1, so the default of true shows that it was discarded,
        // and the missing profile request shows that the load went no further.
        QVERIFY(ai->familyAiEnabled(1));
        QCOMPARE(client->count("GET", "/api/auth/me"), 0);
    }
};

// No window is involved, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestFamilySwitcher)
#include "tst_family_switcher.moc"
