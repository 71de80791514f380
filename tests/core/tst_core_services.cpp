/*
 * Exercises the core services against in-memory fakes: token storage, session expiry, logging,
 * connectivity, appearance settings, local data reset, notices, the error filter and application
 * state. Each test builds its own service and fake, drives them through the public calls and
 * compares both the answers and what reached the fake. Coroutine calls are run to completion with
 * await, and time-dependent rules use a fake clock that the test advances itself. Slots ending in
 * _data supply the rows for the test of the same name. The test of the installed error filter
 * changes the process-wide message handler, so it must put the earlier one back before it ends.
 */
#include "async_test.h"
#include "fakes.h"

#include "core/error/error_filter.h"
#include "core/services/app_lifecycle_source.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "core/services/connectivity_service.h"
#include "core/services/local_data_reset_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"
#include "core/services/snackbar_service.h"
#include "core/video_controller/video_log.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The two keys share their second part and differ in the first. Tests use them to seed and inspect
// the fake's entries directly, without going through the service.
const QString kCurrent = FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken"));
const QString kLegacy = FakeSecureStore::entryKey(QStringLiteral("0_1"), QStringLiteral("authToken"));

// A store whose reads wait until released, to race a read against later writes.
class SlowSecureStore : public FakeSecureStore {
public:
    // The arguments are taken by value so that they live in the coroutine frame across the sleep.
    // The entry is looked up only after the 50 ms, which leaves the caller time to set or remove
    // the token.
    QCoro::Task<SecureStoreRead> read(QString key, QString account) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        co_return co_await FakeSecureStore::read(key, account);
    }
};

class ThrowingStore : public IUserDataStore {
public:
    QCoro::Task<void> wipeUserData() override {
        throw std::runtime_error("disk gone");
        // Never reached, but it makes this function a coroutine. The exception is therefore kept
        // in the task and thrown where the task is awaited; without this line it would leave the
        // call itself.
        co_return;
    }
};

// Stands in for the cache as well as for an in-memory holder; the count shows whether the reset
// reached it, and how often.
class CountingStore : public IUserDataStore {
public:
    int wipes = 0;
    QCoro::Task<void> wipeUserData() override {
        ++wipes;
        co_return;
    }
};

class Presenter : public QObject {
    Q_OBJECT
public:
    QStringList shown;
    // Q_INVOKABLE lets the method be called by name through the meta-object, and the QVariant
    // parameter matches how QML functions receive their arguments.
    Q_INVOKABLE void show(const QVariant& text) { shown << text.toString(); }
};
} // namespace

class TestCoreServices : public QObject {
    Q_OBJECT
private slots:
    // --- token store -----------------------------------------------------------------------------
    void tokenStore_data() {
        // An empty string in the first two columns means that no entry is stored, not that an
        // empty token is.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("legacy");
        QTest::addColumn<QString>("expected"); // "<none>" for nothing
        QTest::addColumn<bool>("currentAfter");
        QTest::addColumn<bool>("legacyAfter");
        QTest::newRow("current account") << "tok" << "" << "tok" << true << false;
        // A token found only under the legacy key is written to the current key and removed from
        // the old one.
        QTest::newRow("legacy moved") << "" << "old" << "old" << true << false;
        // The current entry answers by itself, so the legacy one is neither used nor cleaned up.
        QTest::newRow("both prefer current") << "tok" << "old" << "tok" << true << true;
        QTest::newRow("nothing anywhere") << "" << "" << "<none>" << false << false;
    }
    void tokenStore() {
        QFETCH(QString, current);
        QFETCH(QString, legacy);
        QFETCH(QString, expected);
        QFETCH(bool, currentAfter);
        QFETCH(bool, legacyAfter);
        // The store is shared so that a second service can later be built over the same entries,
        // as after a restart.
        auto store = std::make_shared<FakeSecureStore>();
        if (!current.isEmpty())
            store->entries.insert(kCurrent, current);
        if (!legacy.isEmpty())
            store->entries.insert(kLegacy, legacy);
        LocalStorageService service(store);
        const auto token = await(service.getAuthToken());
        // The marker keeps "no token" apart from an empty token, which a failing read produces.
        QCOMPARE(token.value_or(QStringLiteral("<none>")), expected);
        QCOMPARE(store->entries.contains(kCurrent), currentAfter);
        QCOMPARE(store->entries.contains(kLegacy), legacyAfter);

        // Read once per process: a second read never asks the store.
        const int readsAfterFirst = store->reads;
        // This holds for the row without any token too: the absence is remembered and not looked
        // up again.
        QCOMPARE(await(service.getAuthToken()).value_or(QStringLiteral("<none>")), expected);
        QCOMPARE(store->reads, readsAfterFirst);

        // A second process finds a moved token directly under the current account.
        if (currentAfter) {
            LocalStorageService again(store);
            // The counter belongs to the shared store and already includes the first service's
            // reads, so the difference is what counts.
            const int before = store->reads;
            QCOMPARE(await(again.getAuthToken()).value_or(QString()), expected);
            // Exactly one read means that the current key answered and the legacy key was not
            // tried.
            QCOMPARE(store->reads - before, 1);
        }
    }

    // A failed read gives an empty token, which differs from nullopt for a missing one. That
    // answer is remembered as well: a single read means no try of the legacy key and no retry on
    // the second call.
    void tokenStoreFailingReadGivesEmptyToken() {
        auto store = std::make_shared<FakeSecureStore>();
        store->failReads = true;
        LocalStorageService service(store);
        QCOMPARE(await(service.getAuthToken()), std::optional<QString>(QString()));
        QCOMPARE(await(service.getAuthToken()), std::optional<QString>(QString()));
        QCOMPARE(store->reads, 1);
    }

    // Nothing has been read before the set, so the set itself fills the memory. After the removal,
    // "no token" is a known answer too, and the read count stays at 0 throughout.
    void tokenStoreSetAndRemoveAnswerFromMemory() {
        auto store = std::make_shared<FakeSecureStore>();
        LocalStorageService service(store);
        QVERIFY(await(service.setAuthToken(QStringLiteral("abc"))));
        QCOMPARE(await(service.getAuthToken()), std::optional<QString>(QStringLiteral("abc")));
        QVERIFY(await(service.removeAuthToken()).ok());
        QCOMPARE(await(service.getAuthToken()), std::nullopt);
        QCOMPARE(store->reads, 0);
    }

    void tokenStoreFailingWriteKeepsTokenInMemory() {
        auto store = std::make_shared<FakeSecureStore>();
        store->failWrites = true;
        LocalStorageService service(store);
        // The false result reports that the token was not stored, yet it stays usable from memory
        // for the life of this service.
        QVERIFY(!await(service.setAuthToken(QStringLiteral("abc"))));
        QCOMPARE(await(service.getAuthToken()), std::optional<QString>(QStringLiteral("abc")));
    }

    void tokenStorePendingReadNeverOverwritesNewerValue_data() {
        QTest::addColumn<bool>("setAfterRead");
        QTest::newRow("set while read pending") << true;
        QTest::newRow("remove while read pending") << false;
    }
    // Starts a read, changes the token while the read sleeps, then lets the read finish. The newer
    // value must win in three places: the late read's own answer, the cached token and any later
    // call.
    void tokenStorePendingReadNeverOverwritesNewerValue() {
        QFETCH(bool, setAfterRead);
        auto store = std::make_shared<SlowSecureStore>();
        store->entries.insert(kCurrent, QStringLiteral("stale"));
        LocalStorageService service(store);
        // A QCoro task starts running when it is called, so the read is already under way before
        // the next line changes the token.
        auto pending = service.getAuthToken(); // suspended inside the slow read
        if (setAfterRead)
            await(service.setAuthToken(QStringLiteral("fresh")));
        else
            QVERIFY(await(service.removeAuthToken()).ok());
        // Tasks can only be moved. Awaiting the read after the set or remove is what makes its
        // result arrive last.
        const auto late = await(std::move(pending));
        const std::optional<QString> expected =
            setAfterRead ? std::optional<QString>(QStringLiteral("fresh")) : std::nullopt;
        QCOMPARE(late, expected);
        QCOMPARE(service.cachedAuthToken(), expected);
        QCOMPARE(await(service.getAuthToken()), expected);
    }

    // --- session expiry ---------------------------------------------------------------------------
    void sessionExpirySuppressesForThreeSeconds() {
        // Time moves by advance, so the three seconds are tested to the millisecond without
        // waiting.
        auto clock = std::make_shared<FakeClock>();
        SessionExpiryNotifierImpl notifier(clock);
        QSignalSpy spy(&notifier, &ISessionExpiryNotifier::expired);
        notifier.notifyExpired();
        notifier.notifyExpired();
        clock->advance(2999);
        // At 2999 ms the call is still swallowed, leaving the count at 1.
        notifier.notifyExpired();
        QCOMPARE(spy.count(), 1);
        clock->advance(1); // 3 s after the first
        // At exactly 3000 ms the next signal goes out. The window runs from the last signal sent:
        // had the swallowed call at 2999 ms restarted it, this one would be lost.
        notifier.notifyExpired();
        QCOMPARE(spy.count(), 2);
    }

    // Refused answers during a sign-out end nothing, however long its requests take, and for 3 s
    // after it ended (requests still in flight at sign-out).
    void signingOutSuppressesExpiryUntilThreeSecondsAfterIt() {
        auto clock = std::make_shared<FakeClock>();
        SessionExpiryNotifierImpl notifier(clock);
        QSignalSpy spy(&notifier, &ISessionExpiryNotifier::expired);
        // Suppression has no time limit of its own: the call 60 s later is still swallowed, far
        // beyond the usual window.
        notifier.suppress();
        notifier.notifyExpired();
        clock->advance(60'000); // a slow logout request
        notifier.notifyExpired();
        QCOMPARE(spy.count(), 0);
        // The three seconds start here, not at suppress(). A call 2999 ms later is dropped, and
        // one at 3000 ms is signalled.
        notifier.release();
        clock->advance(2999);
        notifier.notifyExpired();
        QCOMPARE(spy.count(), 0);
        clock->advance(1);
        notifier.notifyExpired();
        QCOMPARE(spy.count(), 1);
    }

    // --- logger -----------------------------------------------------------------------------------
    void loggerKeepsTheLastHundred() {
        AppLoggerImpl logger;
        // With 150 messages and room for 100, numbers 1 to 50 are dropped. The list runs from
        // oldest to newest, so it starts at 51.
        for (int i = 1; i <= 150; ++i)
            logger.warning(QString::number(i));
        const auto entries = logger.entries();
        QCOMPARE(entries.size(), 100);
        QCOMPARE(entries.first().message, QStringLiteral("51"));
        QCOMPARE(entries.last().message, QStringLiteral("150"));
    }

    void loggerEntryShapes() {
        AppLoggerImpl logger;
        logger.info(QStringLiteral("hello"));
        logger.error(QStringLiteral("failed"), QStringLiteral("cause"));
        logger.exception(QStringLiteral("boom"), QStringLiteral("trace"), QStringLiteral("Unexpected error occurred"));
        const auto e = logger.entries();
        // An info message is stored with a space in front, so code comparing its text has to allow
        // for it.
        QCOMPARE(e[0].message, QStringLiteral(" hello"));
        QCOMPARE(e[1].level, LogEntry::Level::Error);
        // The second argument lands in a different field by level: in error for an error, in
        // stackTrace for an exception.
        QCOMPARE(e[1].error, QStringLiteral("cause"));
        QCOMPARE(e[2].level, LogEntry::Level::Exception);
        QCOMPARE(e[2].stackTrace, QStringLiteral("trace"));
    }

    // --- connectivity -----------------------------------------------------------------------------
    void connectivityMapping_data() {
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("wifiOrEthernet");
        QTest::newRow("wifi and vpn") << QList<ConnectionKind>{ConnectionKind::Wifi, ConnectionKind::Vpn} << true << true;
        QTest::newRow("mobile only") << QList<ConnectionKind>{ConnectionKind::Mobile} << true << false;
        QTest::newRow("none") << QList<ConnectionKind>{ConnectionKind::None} << false << false;
        // A report with no kinds at all is treated like None: offline.
        QTest::newRow("empty report") << QList<ConnectionKind>{} << false << false;
        QTest::newRow("ethernet") << QList<ConnectionKind>{ConnectionKind::Ethernet} << true << true;
        // None does not veto the other kinds. One kind other than None is enough to be online, but
        // Other does not count as Wi-Fi or Ethernet.
        QTest::newRow("none and other") << QList<ConnectionKind>{ConnectionKind::None, ConnectionKind::Other} << true
                                         << false;
    }
    void connectivityMapping() {
        QFETCH(QList<ConnectionKind>, kinds);
        QFETCH(bool, online);
        QFETCH(bool, wifiOrEthernet);
        auto monitor = std::make_shared<FakeConnectivityMonitor>();
        monitor->kinds = kinds;
        ConnectivityServiceImpl service(monitor);
        // The same kinds go through both routes, the query here and the change report below, and
        // both must map them to the same status.
        const NetworkStatus status = await(service.current());
        QCOMPARE(status.isOnline, online);
        QCOMPARE(status.isWifiOrEthernet, wifiOrEthernet);

        QList<NetworkStatus> seen;
        connect(&service, &IConnectivityService::changed, this, [&](NetworkStatus s) { seen << s; });
        // The kinds are those just returned by current(), and the report still produces one change
        // event.
        monitor->report(kinds);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first(), status);
    }

    // --- appearance -------------------------------------------------------------------------------
    void appearanceDefaults() {
        // An empty preferences store, so the values below are the defaults used when nothing was
        // ever saved.
        AppearanceConfigServiceImpl config(std::make_shared<MemoryPreferencesStore>());
        QCOMPARE(config.languageCode(), QStringLiteral("en"));
        QCOMPARE(config.themeId(), QStringLiteral("system"));
        QCOMPARE(config.onboardingComplete(), false);
        QCOMPARE(config.tutorialSeen(), false);
    }

    void appearanceChanges() {
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        AppearanceConfigServiceImpl config(prefs);
        QSignalSpy changes(&config, &IAppearanceConfigService::changed);
        QVERIFY(config.setLocale(QLocale(QStringLiteral("pt_BR"))).ok());
        // Only the language part of the locale is stored: pt_BR becomes "pt", and the region is
        // dropped.
        QCOMPARE(prefs->values.value(QStringLiteral("appearance_locale")).toString(), QStringLiteral("pt"));
        QCOMPARE(changes.count(), 1);
        QVERIFY(config.setThemeId(QStringLiteral("dark")).ok());
        QCOMPARE(config.themeId(), QStringLiteral("dark"));
        QCOMPARE(changes.count(), 2);
        QVERIFY(config.setOnboardingComplete().ok());
        QVERIFY(config.setTutorialSeen().ok());
        QCOMPARE(changes.count(), 2); // the flags rebuild nothing
        QVERIFY(config.onboardingComplete());
        QVERIFY(config.tutorialSeen());

        // A code outside the catalogue's languages is kept as it is.
        QVERIFY(config.setLanguageCode(QStringLiteral("ja")).ok());
        QCOMPARE(config.languageCode(), QStringLiteral("ja"));
    }

    // The setter reports the failure, sends no signal and leaves the old theme readable, so
    // listeners do not redraw for a value that was not saved. The token store differs: it keeps a
    // value whose write failed.
    void appearanceFailedWriteSendsNoEvent() {
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        prefs->failWrites = true;
        AppearanceConfigServiceImpl config(prefs);
        QSignalSpy changes(&config, &IAppearanceConfigService::changed);
        QVERIFY(!config.setThemeId(QStringLiteral("dark")).ok());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(config.themeId(), QStringLiteral("system"));
    }

    // --- local data reset -------------------------------------------------------------------------
    void resetGoesOnWhenTheDatabaseFails() {
        auto logger = std::make_shared<AppLoggerImpl>();
        auto cache = std::make_shared<CountingStore>();
        // The failing store takes the database's place and the counting one the cache's. The
        // logger is kept here so that its entries can be read afterwards.
        LocalDataResetServiceImpl reset(std::make_shared<ThrowingStore>(), cache, logger);
        await(reset.wipeUserData());
        // The await above returned normally, so the exception was caught inside the reset, and the
        // cache was wiped despite it.
        QCOMPARE(cache->wipes, 1);
        QCOMPARE(logger->entries().size(), 1);
        QCOMPARE(logger->entries().first().message, QStringLiteral("Failed to wipe sync database on sign-out"));
        // The exception's what() text goes into the entry's error field, while the message stays
        // fixed.
        QCOMPARE(logger->entries().first().error, QStringLiteral("disk gone"));
    }

    void resetForgetsTheInMemoryHolders() {
        auto logger = std::make_shared<AppLoggerImpl>();
        auto holder = std::make_shared<CountingStore>();
        // The list in the last argument names further stores to wipe. They must be reached even
        // though the database store throws.
        LocalDataResetServiceImpl reset(std::make_shared<ThrowingStore>(), std::make_shared<CountingStore>(), logger,
                                        {holder});
        await(reset.wipeUserData());
        QCOMPARE(holder->wipes, 1);
    }

    // --- notices ----------------------------------------------------------------------------------
    void noticeWithoutPresenterIsDropped() {
        SnackbarServiceImpl snackbar;
        snackbar.showSnackbar(QStringLiteral("early")); // nothing to show it on, and no failure
        Presenter presenter;
        snackbar.attachPresenter(&presenter);
        snackbar.showSnackbar(QStringLiteral("later"));
        // The early notice is not queued for later: attaching a presenter shows nothing by itself,
        // and only what comes after it appears.
        QCOMPARE(presenter.shown, QStringList{QStringLiteral("later")});
    }

    // --- error filter -----------------------------------------------------------------------------
    void errorFilter_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("swallowed");
        // The message and the category must both match. The "Bad state: " prefix shows that the
        // known text may be part of a longer message.
        QTest::newRow("known error from the video back end")
            << "Bad state: Cannot add event after closing" << "quillane.video" << true;
        QTest::newRow("same message elsewhere") << "Cannot add event after closing" << "quillane.sync" << false;
        // "default" is the category that plain qWarning() uses, so such messages pass even with
        // the known text.
        QTest::newRow("same message, default category") << "Cannot add event after closing" << "default" << false;
        QTest::newRow("other error from the back end") << "mpv: no such file" << "quillane.video" << false;
        QTest::newRow("no category") << "Cannot add event after closing" << "" << false;
    }
    void errorFilter() {
        QFETCH(QString, message);
        QFETCH(QString, category);
        QFETCH(bool, swallowed);
        // constData() points into this array, so it has to outlive the call. An empty category is
        // passed as a null pointer, which the filter must accept.
        const QByteArray c = category.toUtf8();
        QCOMPARE(ErrorFilter::swallows(message, category.isEmpty() ? nullptr : c.constData()), swallowed);
    }
    // Through the installed handler, as messages arrive in the build type the program ships in
    // (where a message carries no source file).
    void errorFilterInstalledDropsOnlyTheBackEndError() {
        // A message handler is a plain function pointer, so the lambda cannot capture anything. A
        // static list can be reached without a capture, but it outlives the call and is therefore
        // cleared first.
        static QStringList reached;
        reached.clear();
        const QtMessageHandler testHandler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { reached << message; });
        // The recorder has to be installed before the filter, which passes on what it does not
        // swallow to the handler it found.
        ErrorFilter::install();
        qCWarning(lcVideo) << "Cannot add event after closing";
        qCWarning(lcVideo) << "mpv: no such file";
        qWarning() << "Cannot add event after closing";
        // Puts back the handler that was active before the test, taking both the filter and the
        // recorder out before the comparison.
        qInstallMessageHandler(testHandler);
        // The first message is missing and the other two keep their order. The extra parentheses
        // stop the macro from splitting the braced list at its comma.
        QCOMPARE(reached, (QStringList{QStringLiteral("mpv: no such file"),
                                       QStringLiteral("Cannot add event after closing")}));
    }

    // A return to the foreground is becoming active again after having been active; the first
    // activation is none.
    void lifecycleReturns_data() {
        QTest::addColumn<QString>("states"); // a active, i inactive, h hidden, s suspended
        QTest::addColumn<int>("returns");
        QTest::newRow("first activation") << "a" << 0;
        // Becoming active after inactive is no return here, because the application had not been
        // active before.
        QTest::newRow("start inactive, then active") << "ia" << 0;
        QTest::newRow("away and back") << "aia" << 1;
        QTest::newRow("active twice is no return") << "aa" << 0;
        // Several steps away, hidden and then suspended, still make one return.
        QTest::newRow("hidden and suspended, back once") << "ahsa" << 1;
        QTest::newRow("each return") << "aiaha" << 2;
    }
    void lifecycleReturns() {
        QFETCH(QString, states);
        QFETCH(int, returns);
        AppLifecycleSource source;
        // The spy is connected before the first report, so a signal wrongly sent on the first
        // activation would be counted.
        QSignalSpy resumed(&source, &AppLifecycleSource::resumed);
        const QHash<QChar, Qt::ApplicationState> byLetter{{'a', Qt::ApplicationActive}, {'i', Qt::ApplicationInactive},
                                                          {'h', Qt::ApplicationHidden}, {'s', Qt::ApplicationSuspended}};
        // The states are fed in one by one, since the result depends on their order. For "aiaha"
        // the signal comes at the third and fifth letters.
        for (const QChar letter : states)
            source.report(byLetter.value(letter));
        QCOMPARE(resumed.count(), returns);
    }
};

// Runs the tests under a QCoreApplication: the timers and signals used here need an event loop but
// no display.
QTEST_GUILESS_MAIN(TestCoreServices)
#include "tst_core_services.moc"
