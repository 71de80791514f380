// The profile records, the profile repository and the process-wide AI flags.
#include "async_test.h"
#include "scripted_http_client.h"

#include "core/error/make_request.h"
#include "data/profile/ai_access_cache.h"
#include "data/profile/profile_repository_impl.h"
#include "data/profile/profile_snapshot_adapter.h"

#include <QDate>
#include <QtTest>

namespace {
// The base already ends in "/api", which is why the scripted routes in this suite start with
// "/api/" as well.
const QString kBase = QStringLiteral("https://api.test/api");

// Builds a complete "me" reply around the given user fields. The file count is 3.9 on purpose: the
// reader has to accept a fraction and cut it to 3. Storage is an empty object unless a test passes
// one.
QJsonObject me(const QJsonObject& user, const QJsonObject& storage = {}) {
    return {{"user", user}, {"stats", QJsonObject{{"total_files", 3.9}}}, {"storage", storage}};
}

// The members are initialised in the order they are declared, and that order matters: the
// repository takes the client, and the snapshot adapter takes the repository.
struct Harness {
    std::shared_ptr<ScriptedHttpClient> client = std::make_shared<ScriptedHttpClient>();
    std::shared_ptr<ProfileRepositoryImpl> repository =
        std::make_shared<ProfileRepositoryImpl>(std::make_shared<ProfileApi>(client, kBase));
    // The adapter gets a factory, not a finished use case. The lambda holds its own shared pointer
    // to the repository, so it does not depend on the harness object itself.
    std::shared_ptr<ProfileSnapshotAdapter> snapshots = std::make_shared<ProfileSnapshotAdapter>(
        [repo = repository] { return std::make_shared<GetProfileUsecase>(repo); });
};
} // namespace

class TestProfileData : public QObject {
    Q_OBJECT
private slots:
    void profileFields() {
        Harness h;
        // The used size is 2147483648, one more than a signed 32-bit integer can hold, so a
        // narrower field would show up here. "ai_enabled" and "registered_at" are left out to
        // exercise their defaults.
        h.client->onJson("GET", "/api/auth/me",
                         me({{"username", "ann"}, {"email", "a@b.cd"}, {"role", "Admin"}},
                            {{"used_bytes", 2147483648.0}, {"quota_bytes", 0}}));
        // Year 0 stands for no year and is replaced by the current one. The negative month is
        // raised to 0, so the total is 5 + 0 + 7 = 12, with the months missing from the array
        // adding nothing.
        h.client->onJson("GET", "/api/profile/activity",
                         QJsonObject{{"year", 0}, {"monthly_added", QJsonArray{5, -2, 7}}});
        const Result<ProfileEntity> profile = await(h.repository->getProfile());
        QVERIFY(profile.ok());
        const ProfileEntity& p = profile.value();
        QVERIFY(p.aiEnabled); // absent means on
        // Role codes are matched by exact case, so "Admin" does not grant the admin role.
        QCOMPARE(p.role, ProfileRole::unknown);
        QCOMPARE(p.memberSinceYear, QString());
        QCOMPARE(p.stats.totalFiles, 3);
        QCOMPARE(p.stats.usedBytes, 2147483648LL);
        // The initial is upper-cased: the name "ann" gives "A".
        QCOMPARE(p.avatarInitial(), QStringLiteral("A"));
        QVERIFY(!p.language);
        QVERIFY(p.activity);
        QCOMPARE(p.activity->year, QDate::currentDate().year());
        QCOMPARE(p.activity->monthlyAdded[0], 5);
        QCOMPARE(p.activity->monthlyAdded[1], 0);
        QCOMPARE(p.activity->monthlyAdded[2], 7);
        QCOMPARE(p.activity->totalAdded(), 12);
        // The activity is asked for only after the profile itself arrived.
        QCOMPARE(h.client->log, QStringList({"GET /api/auth/me", "GET /api/profile/activity"}));
    }

    // An invalid `QVariant` marks a missing code. Anything not recognised must fall back to
    // `unknown` and never to a role with rights.
    void roles_data() {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<int>("role");
        QTest::newRow("admin") << QVariant("admin") << int(ProfileRole::admin);
        QTest::newRow("super") << QVariant("super") << int(ProfileRole::owner);
        QTest::newRow("user") << QVariant("user") << int(ProfileRole::user);
        QTest::newRow("other case") << QVariant("Admin") << int(ProfileRole::unknown);
        QTest::newRow("absent") << QVariant() << int(ProfileRole::unknown);
    }
    void roles() {
        QFETCH(QVariant, code);
        QFETCH(int, role);
        // Turns the invalid variant into `nullopt`, so that an absent code is tested as absent and
        // not as an empty string.
        const std::optional<QString> text =
            code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt;
        QCOMPARE(int(profileRoleFromCode(text)), role);
    }

    // The activity is an optional extra: a 500 on that request leaves `activity` empty, while the
    // profile still succeeds with its own fields intact.
    void activityFailureKeepsTheProfile() {
        Harness h;
        h.client->onJson("GET", "/api/auth/me", me({{"username", "ann"}, {"ai_enabled", false}}));
        h.client->onJson("GET", "/api/profile/activity", QJsonObject{}, 500);
        const Result<ProfileEntity> profile = await(h.repository->getProfile());
        QVERIFY(profile.ok());
        QVERIFY(!profile.value().activity);
        QVERIFY(!profile.value().aiEnabled);
    }

    // One row lacks a whole section, the other has text where a number is expected. Both must fail
    // the entire profile instead of filling in defaults.
    void unreadableProfile_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("no stats") << QJsonObject{{"user", QJsonObject{}}, {"storage", QJsonObject{}}};
        QTest::newRow("text for a number") << me({{"registered_at", "soon"}});
    }
    void unreadableProfile() {
        QFETCH(QJsonObject, reply);
        Harness h;
        h.client->onJson("GET", "/api/auth/me", reply);
        const Result<ProfileEntity> profile = await(h.repository->getProfile());
        QVERIFY(!profile.ok());
        QCOMPARE(profile.failure().message, kUnexpectedError);
        // The failure comes while reading the first reply, so the second request is never made.
        QCOMPARE(h.client->count("GET", "/api/profile/activity"), 0);
    }

    void memberSinceYearIsLocal() {
        // The sign in "Etc/GMT" zone names is reversed, so minus two means UTC+2. 23:00 UTC on 31
        // December 2023 is then 01:00 on 1 January 2024, and the local year is 2024.
        qputenv("TZ", "Etc/GMT-2"); // two hours ahead of UTC
        const qint64 lateNewYearsEve =
            QDateTime(QDate(2023, 12, 31), QTime(23, 0), Qt::UTC).toSecsSinceEpoch();
        QCOMPARE(ProfileRepositoryImpl::memberSinceYear(lateNewYearsEve), QStringLiteral("2024"));
        // Zero and negative timestamps count as no date and give an empty text, not 1970 or 1969.
        QCOMPARE(ProfileRepositoryImpl::memberSinceYear(0), QString());
        QCOMPARE(ProfileRepositoryImpl::memberSinceYear(-5), QString());
        // The variable belongs to the whole process, so it is removed again before other tests
        // work with dates.
        qunsetenv("TZ");
    }

    // The field name is taken over for the 400 and 409 rows. With 422 it is ignored although the
    // body has one, and a 400 without a field yields none.
    void refusedChange_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QVariant>("field");
        QTest::newRow("taken e-mail")
            << 409 << QJsonObject{{"field", "email"}, {"error_code", "EMAIL_EXISTS"}} << QVariant("email");
        QTest::newRow("bad name") << 400 << QJsonObject{{"field", "username"}} << QVariant("username");
        QTest::newRow("no field") << 400 << QJsonObject{} << QVariant();
        QTest::newRow("other status") << 422 << QJsonObject{{"field", "email"}} << QVariant();
    }
    void refusedChange() {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QVariant, field);
        Harness h;
        h.client->onJson("PATCH", "/api/auth/me", body, status);
        const Result<ProfileEntity> result =
            await(h.repository->updateProfile(QStringLiteral("x@y.zz"), std::nullopt));
        QVERIFY(!result.ok());
        QCOMPARE(result.failure().statusCode, std::optional<int>(status));
        QCOMPARE(result.failure().profileField,
                 field.isValid() ? std::optional<QString>(field.toString()) : std::nullopt);
        // The user name was passed as `nullopt`, so its key must be missing from the body. Sending
        // it as null or empty could be read as a change.
        QCOMPARE(h.client->requests.first().json->toObject(), QJsonObject({{"email", "x@y.zz"}}));
    }

    void aiSwitchAnswersTheServersFlag() {
        Harness h;
        // The reply has no AI flag of its own, and the request asked for off. The result is still
        // true, so it comes from reading the reply and is not an echo of the argument.
        h.client->onJson("PATCH", "/api/auth/ai", QJsonObject{{"success", true}});
        const Result<bool> result = await(h.repository->setUserAi(false));
        QVERIFY(result.ok());
        QVERIFY(result.value());
        QCOMPARE(h.client->requests.first().json->toObject(), QJsonObject({{"enabled", false}}));
    }

    void snapshotCarriesUsedStorage() {
        Harness h;
        h.client->onJson("GET", "/api/auth/me", me({{"ai_enabled", false}}, {{"used_bytes", 5000}}));
        // The snapshot goes through the full profile load, which also asks for the activity, so
        // that route needs a reply too.
        h.client->onJson("GET", "/api/profile/activity", QJsonObject{});
        const Result<ProfileSnapshot> snapshot = await(h.snapshots->fetchProfileSnapshot());
        QVERIFY(snapshot.ok());
        QCOMPARE(snapshot.value().usedBytes, 5000);
        QVERIFY(!snapshot.value().aiEnabled);
    }

    // Until something is loaded, both flags read as on, and `isPersonalLoaded` is what tells a
    // default from a known value. A reset must clear the personal flag, the loaded mark and the
    // stored families together.
    void aiCacheDefaults() {
        AiAccessCache cache;
        QVERIFY(cache.personalAiEnabled());
        QVERIFY(!cache.isPersonalLoaded());
        QVERIFY(cache.familyAiEnabled(42));
        FamilyEntity family;
        family.id = 42;
        family.aiEnabled = false;
        cache.setFamily(family);
        QVERIFY(!cache.familyAiEnabled(42));
        cache.setPersonal(false);
        QVERIFY(cache.isPersonalLoaded());
        cache.reset();
        QVERIFY(cache.personalAiEnabled());
        QVERIFY(!cache.isPersonalLoaded());
        QVERIFY(cache.familyAiEnabled(42));
    }

    void aiCacheSharesOneLoad() {
        Harness h;
        // The last argument holds this reply back until `open(1)`, which keeps the first load
        // pending while the other two calls join it.
        h.client->onJson("GET", "/api/auth/me", me({{"ai_enabled", false}}), 200, 1);
        h.client->onJson("GET", "/api/profile/activity", QJsonObject{});
        AiAccessCache cache(h.snapshots);
        auto first = cache.ensurePersonalLoaded();
        auto second = cache.ensurePersonalLoaded();
        auto third = cache.ensurePersonalLoaded();
        // The gate is opened after all three calls have started. Opened earlier, the first could
        // finish alone and the sharing would not be tested.
        h.client->open(1);
        await(std::move(first));
        await(std::move(second));
        await(std::move(third));
        QCOMPARE(h.client->count("GET", "/api/auth/me"), 1);
        QVERIFY(!cache.personalAiEnabled());
        // Once loaded, another call returns without a request, so the count stays at 1.
        await(cache.ensurePersonalLoaded());
        QCOMPARE(h.client->count("GET", "/api/auth/me"), 1);
    }

    // A failed load is not remembered: the flag keeps its default of on, the cache stays unloaded,
    // and the next call asks the server again, which makes two requests.
    void aiCacheRetriesAfterAFailure() {
        Harness h;
        h.client->onJson("GET", "/api/auth/me", QJsonObject{}, 500);
        AiAccessCache cache(h.snapshots);
        await(cache.ensurePersonalLoaded());
        QVERIFY(cache.personalAiEnabled());
        QVERIFY(!cache.isPersonalLoaded());
        await(cache.ensurePersonalLoaded());
        QCOMPARE(h.client->count("GET", "/api/auth/me"), 2);
    }
};

QTEST_MAIN(TestProfileData)
#include "tst_profile_data.moc"
