// The push settings: the readers of the answers, reconcile, and the switches against the stand-in
// through the real HTTP client.
#include "async_test.h"
#include "test_api_client.h"

#include "core/network/http_types.h"
#include "data/notifications/notifications_api.h"
#include "data/notifications/notifications_models.h"
#include "data/notifications/notifications_repository_impl.h"
#include "domain/notifications/notifications_usecases.h"
#include "presentation/push_settings/push_settings_bloc.h"
#include "standin_auth.h"
#include "standin_notifications.h"
#include "standin_server.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// "a:1 b:0" to categories (label = key).
QList<PushSettingEntity> items(const QString& text) {
    // Skipping empty parts turns "" into an empty list instead of one category with an empty key.
    // Only the exact value 1 switches a category on; a missing or different value reads as off.
    QList<PushSettingEntity> list;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append({part.section(QLatin1Char(':'), 0, 0), part.section(QLatin1Char(':'), 0, 0),
                     part.section(QLatin1Char(':'), 1) == u"1"});
    return list;
}
// The reverse of items(), without the labels. The order is kept, so comparing two such texts
// checks positions as well as values.
QString describe(const QList<PushSettingEntity>& list) {
    QStringList parts;
    for (const auto& item : list)
        parts << item.key + (item.enabled ? QStringLiteral(":1") : QStringLiteral(":0"));
    return parts.join(QLatin1Char(' '));
}

// Each harness has its own server, account and stored session, so the categories start from the
// same defaults in each test that builds one.
struct Harness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<NotificationsRepositoryImpl> repository;
    qint64 accountId = 0;

    Harness() {
        registerAllStandinRoutes(*server);
        QVERIFY(server->start(0));
        auto& auth = server->state<StandinAuthStore>();
        accountId = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"), QStringLiteral("Secret#12")).id;
        await(tokens->setAuthToken(auth.issueToken(accountId)));
        const QUrl base = server->baseUrl();
        auto client = makeClient(base, InterceptorLogger([](QtMsgType, const QString&) {}));
        repository = std::make_shared<NotificationsRepositoryImpl>(std::make_shared<NotificationsApi>(client, base.toString()));
    }
    // The three use cases share one repository, and with it the session of this harness.
    PushSettingsBloc::Deps deps() {
        return {std::make_shared<GetPushSettingsUsecase>(repository),
                std::make_shared<UpdatePushSettingsUsecase>(repository),
                std::make_shared<SetNotificationsMuteUsecase>(repository)};
    }
    StandinNotificationsStore& store() { return server->state<StandinNotificationsStore>(); }
    StandinNotificationsStore::Account& mine() { return store().of(accountId); }
    // Reads the server's own record, not the bloc's state. A key the server does not know also
    // reads as false.
    bool serverValue(const QString& key) {
        for (const auto& c : mine().categories)
            if (c.key == key)
                return c.enabled;
        return false;
    }
};
// The faults set on this path name PUT, so that they strike a save and not a load.
const QString kSettings = QStringLiteral("/notifications/push-settings");
} // namespace

class TestPushSettings : public QObject {
    Q_OBJECT
private slots:
    void reconcile_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("expected");
        // The rows follow one rule: the server decides the values, the local list decides the
        // order, and nothing local is removed. With no server list, everything stays as it was.
        QTest::newRow("empty server list") << "a:1 b:0" << "" << "a:1 b:0";
        // The local order a, b, c stays, while the server's values a=0, b=1, c=0 are filled in.
        QTest::newRow("another order: server values, local order") << "a:1 b:1 c:1" << "c:0 a:0 b:1" << "a:0 b:1 c:0";
        QTest::newRow("a new key appended") << "a:1" << "b:0 a:1" << "a:1 b:0";
        // Only b is in the answer and takes its 0; a is not mentioned and keeps its local 1.
        QTest::newRow("a key the server dropped is kept") << "a:1 b:1" << "b:0" << "a:1 b:0";
        // The key a comes first with 1 and again with 0: it stays in first place but takes the
        // later value, giving a:0 b:1.
        QTest::newRow("a repeated key keeps the earlier place") << "" << "a:1 b:1 a:0" << "a:0 b:1";
    }
    void reconcile() {
        QFETCH(QString, local);
        QFETCH(QString, server);
        QFETCH(QString, expected);
        QCOMPARE(describe(reconcilePushSettings(items(local), items(server))), expected);
    }

    void readers_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("allMuted");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("labels");
        // The rows pin the defaults: a missing items list is empty, a missing all_muted is false,
        // a missing label is empty and a missing enabled is true.
        QTest::newRow("all muted alone") << QByteArray(R"({"all_muted": true})") << true << true << "" << "";
        QTest::newRow("no label") << QByteArray(R"({"items": [{"key": "a", "enabled": false}]})") << true << false << "a:0" << "";
        QTest::newRow("no enabled") << QByteArray(R"({"items": [{"key": "a", "label": "A"}]})") << true << false << "a:1" << "A";
        // One bad item fails the whole answer. The readable item a is not kept on its own.
        QTest::newRow("an item without a key") << QByteArray(R"({"items": [{"key": "a"}, {"label": "B"}]})") << false << false << "" << "";
        QTest::newRow("a key that is no text") << QByteArray(R"({"items": [{"key": 3}]})") << false << false << "" << "";
    }
    void readers() {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(bool, allMuted);
        QFETCH(QString, items);
        QFETCH(QString, labels);
        try {
            const PushSettingsEntity entity = PushSettingsResponse::fromJson(QJsonDocument::fromJson(json).object()).toEntity();
            // Reached only if nothing was thrown, so a row that expects a failure stops here
            // instead of passing unnoticed.
            QVERIFY(ok);
            QCOMPARE(entity.allMuted, allMuted);
            QCOMPARE(describe(entity.items), items);
            QStringList shown;
            for (const auto& item : entity.items)
                shown << item.label;
            QCOMPARE(shown.join(QLatin1Char(' ')), labels);
        } catch (const DecodeError&) {
            QVERIFY(!ok);
        }
    }

    // An unreadable answer is a failed load, shown as such.
    void anUnreadableAnswerFailsTheLoad() {
        Harness h;
        h.store().answerItemWithoutKey = true;
        PushSettingsBloc bloc(h.deps());
        await(bloc.handleLoad());
        QCOMPARE(bloc.state().status, PushSettingsStatus::failure);
    }

    void loadShowsTheServersCategories() {
        Harness h;
        PushSettingsBloc bloc(h.deps());
        await(bloc.handleLoad());
        QCOMPARE(bloc.state().status, PushSettingsStatus::ready);
        QCOMPARE(describe(bloc.state().items), QStringLiteral("family_uploads:1 memories:1 family_invites:1 family_lifecycle:0"));
        QCOMPARE(bloc.iconFor(QStringLiteral("family_lifecycle")), QStringLiteral("assets/vectors/icons/ic_timer.svg"));
        // A key without an icon of its own gets the bell, so a category added by the server can
        // still be shown.
        QCOMPARE(bloc.iconFor(QStringLiteral("other")), QStringLiteral("assets/vectors/icons/bell.svg"));
    }

    // The column shown is the list after switching memories off, and ticks is how often a failed
    // save was reported.
    void categorySwitch_data() {
        QTest::addColumn<int>("status"); // of the save; 0: the stand-in's own answer
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<bool>("newCategory");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("ticks");
        QTest::newRow("success") << 0 << false << false << "family_uploads:1 memories:0 family_invites:1 family_lifecycle:0" << 0;
        QTest::newRow("failure") << 500 << false << false << "family_uploads:1 memories:1 family_invites:1 family_lifecycle:0" << 1;
        QTest::newRow("answered in another order") << 0 << true << false
                                                   << "family_uploads:1 memories:0 family_invites:1 family_lifecycle:0" << 0;
        QTest::newRow("a new category") << 0 << false << true
                                        << "family_uploads:1 memories:0 family_invites:1 family_lifecycle:0 trips:1" << 0;
    }
    void categorySwitch() {
        QFETCH(int, status);
        QFETCH(bool, reversed);
        QFETCH(bool, newCategory);
        QFETCH(QString, shown);
        QFETCH(int, ticks);
        Harness h;
        PushSettingsBloc bloc(h.deps());
        await(bloc.handleLoad());
        // Set after the load, so the bloc already holds its list in the usual order and only the
        // answer to the save comes reversed.
        h.store().answerReversed = reversed;
        // Also added after the load: the bloc first learns of trips from the answer to the save
        // and appends it.
        if (newCategory)
            h.store().addCategory(h.accountId, QStringLiteral("trips"), QStringLiteral("Trips"));
        if (status)
            h.server->setFault(kSettings, StandinFault{.status = status, .times = 1, .method = "PUT"});
        await(bloc.handleToggle(QStringLiteral("memories"), false));
        QCOMPARE(describe(bloc.state().items), shown);
        QCOMPARE(bloc.state().saveErrorTick, ticks);
        // A refused save leaves memories on at the server, so status 500 expects true here and
        // status 0 expects false.
        QCOMPARE(h.serverValue(QStringLiteral("memories")), status != 0);
    }

    // A fails after B succeeded: only A goes back, B keeps the value the server holds.
    void aFailedChangeRestoresOnlyItsCategory() {
        Harness h;
        PushSettingsBloc bloc(h.deps());
        await(bloc.handleLoad());
        // The fault is good for one PUT, so it hits the first change. Its 400 ms delay lets the
        // second change be sent and answered before the first one fails.
        h.server->setFault(kSettings, StandinFault{.status = 500, .delayMs = 400, .times = 1, .method = "PUT"});
        // The tasks start running when called, not when awaited, so both changes are under way
        // together and this one is sent first.
        auto a = bloc.handleToggle(QStringLiteral("family_uploads"), false);
        auto b = bloc.handleToggle(QStringLiteral("memories"), false);
        await(std::move(b));
        await(std::move(a));
        // The failed change restores family_uploads to 1. Going back to the whole list from before
        // it would also have turned memories on again.
        QCOMPARE(describe(bloc.state().items), QStringLiteral("family_uploads:1 memories:0 family_invites:1 family_lifecycle:0"));
        QVERIFY(!h.serverValue(QStringLiteral("memories")));
        QCOMPARE(bloc.state().saveErrorTick, 1);
    }

    void masterSwitch() {
        Harness h;
        PushSettingsBloc bloc(h.deps());
        await(bloc.handleLoad());
        // The argument is the position of the switch, not the muted flag: false means
        // notifications off, so allMuted becomes true.
        await(bloc.handleMaster(false));
        QVERIFY(bloc.state().allMuted);
        QVERIFY(h.mine().allMuted);
        // Turned on again, and the server keeps all muted: its answer wins.
        h.server->setFault(QStringLiteral("/notifications/mute"),
                           StandinFault{.status = 200, .body = R"({"all_muted": false, "items": []})", .times = 1});
        // Asks for muting once more while the prepared answer says all_muted is false. The state
        // follows the answer and not the request, so allMuted ends up false.
        await(bloc.handleMaster(false));
        QVERIFY(!bloc.state().allMuted);
        QCOMPARE(bloc.state().items.size(), 4); // an empty list keeps the local one
        // Two failures, two notices.
        h.server->setFault(QStringLiteral("/notifications/mute"), StandinFault{.status = 503, .times = 2});
        await(bloc.handleMaster(false));
        // After the 503 the state is back at the value from before the attempt.
        QVERIFY(!bloc.state().allMuted);
        await(bloc.handleMaster(false));
        // The tick counts failures instead of flagging one, so a second identical failure still
        // changes the state and can be shown again.
        QCOMPARE(bloc.state().saveErrorTick, 2);
    }
};

QTEST_MAIN(TestPushSettings)
#include "tst_push_settings.moc"
