// The settings section under a display, signed in as an owner of the stand-in: the section in light
// and dark at two widths, the AI-off question, the cache dialog, the push settings in place and back,
// the language picker in place and back, and sign-out. With QUILLANE_SHOTS_DIR set it saves pictures.
#include "async_test.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "data/auth/local_account_guard.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/settings/settings_bloc.h"
#include "standin_auth.h"
#include "standin_notifications.h"
#include "standin_server.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const QString kEmail = QStringLiteral("owner@quillane.test");

// Depth first, with a parent ahead of its children and siblings in childItems order. The lookups
// below return the first match in this order. The item must not be null.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}
} // namespace

class TestSettingsUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // Kept as an id: start() issues a token for it each time, and the push case uses it to look up
    // the account's stored settings.
    qint64 m_accountId = 0;
    std::unique_ptr<QQmlApplicationEngine> m_engine;

    // Null when the QML failed to load or its root is not a window. The other helpers use the
    // result unchecked, so start() verifies it first.
    QQuickWindow* window() {
        return m_engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    }
    // Walks the whole tree on each call, so an item that was replaced meanwhile is never returned
    // from an old lookup. In Qt Quick an item under a hidden parent is not visible either, so a
    // null result means that the item is gone or that its page is hidden.
    QQuickItem* find(const QString& name) {
        QList<QQuickItem*> all;
        collect(window()->contentItem(), all);
        for (auto* item : all)
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // A visible dialog button with this label.
    QQuickItem* labelled(const QString& text) {
        QList<QQuickItem*> all;
        collect(window()->contentItem(), all);
        // An unknown property reads as an invalid QVariant. Asking for "destructive" therefore
        // sorts out other items that merely carry the same label.
        for (auto* item : all)
            if (item->isVisible() && item->property("label").toString() == text &&
                item->property("destructive").isValid())
                return item;
        return nullptr;
    }
    void click(QQuickItem* item) {
        // On a null item this records the failure and returns from click() only; the calling test
        // goes on to its next line.
        QVERIFY(item);
        // Gives a running transition time to end, so that the position computed below is still
        // right when the press arrives.
        QTest::qWait(300);
        // A row below the fold: scroll the section first, as a user would.
        if (QQuickItem* content = find(QStringLiteral("settingsContent"));
            content && item->mapToScene(QPointF(0, item->height())).y() > window()->height()) {
            // With a window 900 high and an item whose lower edge is at 950, below is 50. The
            // content moves by 90, and the edge ends at 860, 40 above the bottom.
            const qreal below = item->mapToScene(QPointF(0, item->height())).y() - window()->height();
            content->setProperty("contentY", content->property("contentY").toReal() + below + 40);
            QTest::qWait(100);
        }
        // Mapped only now, because scrolling has moved the item.
        const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, p.toPoint());
    }
    // Without the folder variable this returns before any waiting, so ordinary runs lose no time
    // here.
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // Lets animations finish before the picture is taken.
        QTest::qWait(450);
        // save() reports failure as false, so a folder that cannot be written fails the test.
        QVERIFY(window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // Null while the settings page is not visible, for example under another page or after
    // sign-out. The bloc belongs to the app and must not be kept across a start().
    SettingsBloc* bloc() {
        QQuickItem* page = find(QStringLiteral("settingsPage"));
        return page ? page->property("bloc").value<SettingsBloc*>() : nullptr;
    }
    void start(const QString& theme, QSize size) {
        // The engine goes before the service locator, so that no QML object is left alive when the
        // services it may use are dropped.
        m_engine.reset();
        sl().reset();
        TestPlatform platform;
        // Everything from here to the token has to be in place before startup, which is given the
        // platform's registry and brings the app up from it.
        platform.completeOnboarding();
        platform.markTutorialSeen();
        platform.preferences->values.insert(QStringLiteral("appearance_theme_id"), theme);
        platform.preferences->values.insert(LocalAccountGuard::kAccountKey, kEmail);
        platform.storeToken(m_server.state<StandinAuthStore>().issueToken(m_accountId));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        const PlatformRegistry registry = platform.registry();
        await(Quillane::startup(*m_engine, registry));
        QVERIFY(window());
        window()->resize(size);
        // A window that is not yet exposed has rendered nothing, so clicks and pictures have to
        // wait for it.
        QTRY_VERIFY(window()->isExposed());
        QQuickItem* content = nullptr;
        // The assignment inside the macro repeats the lookup on every try and leaves the found
        // item in content.
        QTRY_VERIFY((content = find(QStringLiteral("homeContentView"))) != nullptr);
        auto* menu = content->property("menu").value<HomeMenuBloc*>();
        // The selection below is made only after the menu has initialized, so that the menu's own
        // start cannot come after it.
        QTRY_VERIFY(menu && menu->initialized());
        // Entry 4 is the settings section: the next line waits for its page and its bloc.
        menu->changeSelectMenu(4);
        QTRY_VERIFY(bloc() && bloc()->status() == SettingsStatus::loaded);
    }

private slots:
    // Runs once, ahead of all cases. The app takes its server address from ApiSettings and not
    // from an argument of startup, so the override has to be set before the first start().
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start(0));
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());
        StandinAccount& account =
            m_server.state<StandinAuthStore>().addAccount(QStringLiteral("Ilse"), kEmail, QStringLiteral("Secret#12"));
        // This role is what makes the admin badge appear, which layouts() looks for.
        account.role = QStringLiteral("super");
        // The cases find dialog buttons by their English labels, such as "Turn off" and "Sign
        // out".
        account.language = QStringLiteral("en");
        m_accountId = account.id;
    }
    void cleanupTestCase() {
        m_engine.reset();
        sl().reset();
    }

    // The value is stored as the theme preference and also ends the picture's file name.
    void layouts_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void layouts() {
        QFETCH(QString, theme);
        start(theme, QSize(1440, 900));
        QVERIFY(find(QStringLiteral("settingsAdminBadge")));
        shoot(QStringLiteral("settings_1440_") + theme);
        // The same window is made narrower instead of starting again, so this also covers the
        // change of layout in a running app.
        window()->resize(1000, 900);
        QTest::qWait(200);
        shoot(QStringLiteral("settings_1000_") + theme);
    }

    // The preview has to be written before the start, because the size is read when the section
    // loads. The request counts below build on each other from clearRequests() on: none after
    // Cancel, one after the confirmed change, two after switching on again.
    void theAiQuestionAndTheCache() {
        // 2 MiB of previews in the file cache.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                               QStringLiteral("/Quillane/kestrineKey");
        QVERIFY(QDir().mkpath(folder));
        QFile preview(folder + QStringLiteral("/preview.bin"));
        QVERIFY(preview.open(QIODevice::WriteOnly));
        preview.write(QByteArray(2 * 1024 * 1024, 'x'));
        // Closing flushes the buffered bytes, so the app finds the full 2097152 bytes on disk.
        preview.close();
        start(QStringLiteral("light"), QSize(1440, 900));
        QCOMPARE(bloc()->settings().cacheSize, QStringLiteral("2.0 MB"));
        // Off asks first; Cancel sends nothing.
        m_server.clearRequests();
        click(find(QStringLiteral("settingsAiRow")));
        QTRY_VERIFY(labelled(QStringLiteral("Turn off")));
        shoot(QStringLiteral("settings_ai_off_question"));
        click(labelled(QStringLiteral("Cancel")));
        // That nothing was sent cannot be polled for; the pause gives an unwanted request time to
        // arrive.
        QTest::qWait(300);
        QVERIFY(m_server.requestsTo(QStringLiteral("/auth/ai")).isEmpty());
        QVERIFY(bloc()->settings().aiEnabled);
        // Off, confirmed.
        click(find(QStringLiteral("settingsAiRow")));
        QTRY_VERIFY(labelled(QStringLiteral("Turn off")));
        click(labelled(QStringLiteral("Turn off")));
        QTRY_COMPARE(m_server.requestsTo(QStringLiteral("/auth/ai")).size(), 1);
        QTRY_VERIFY(!bloc()->settings().aiEnabled);
        // On again asks nothing.
        click(find(QStringLiteral("settingsAiSwitch")));
        QTRY_COMPARE(m_server.requestsTo(QStringLiteral("/auth/ai")).size(), 2);
        // Leaves the account with AI on again, as the case found it; later cases use the same
        // account.
        QTRY_VERIFY(bloc()->settings().aiEnabled);
        // A tap on the switch is one tap of its row: no question, no second change.
        QTest::qWait(400);
        QVERIFY(!labelled(QStringLiteral("Turn off")));
        QCOMPARE(m_server.requestsTo(QStringLiteral("/auth/ai")).size(), 2);

        click(find(QStringLiteral("settingsCacheClearButton")));
        QTRY_VERIFY(labelled(QStringLiteral("Clear")));
        shoot(QStringLiteral("settings_cache_dialog"));
        click(labelled(QStringLiteral("Clear")));
        // The text item is looked up anew on each try, and its value is read from the item itself,
        // so this checks the display and not only the bloc.
        QTRY_COMPARE(find(QStringLiteral("settingsCacheSizeText"))->property("rawText").toString(), QStringLiteral("0 B"));
        shoot(QStringLiteral("settings_cache_cleared"));
    }

    // Goes through a failed save, then the master switch off and on, and ends back in the section.
    // The master is on again at the end, so the shared account leaves this case unmuted.
    void pushSettingsInPlaceAndBack() {
        start(QStringLiteral("light"), QSize(1440, 900));
        click(find(QStringLiteral("settingsPushRow")));
        QTRY_VERIFY(find(QStringLiteral("pushSettingsRow_memories")));
        shoot(QStringLiteral("push_settings"));
        // A failed save puts the switch back and says so.
        const auto switchOn = [this]() -> std::optional<bool> {
            // Searches only inside the memories row and takes its first visible item that has a
            // "value" property. An empty result means that no switch was found, which is different
            // from a switch that is off.
            QList<QQuickItem*> inside;
            if (QQuickItem* row = find(QStringLiteral("pushSettingsRow_memories")))
                collect(row, inside);
            for (auto* item : inside)
                if (item->metaObject()->indexOfProperty("value") >= 0 && item->isVisible())
                    return item->property("value").toBool();
            return std::nullopt;
        };
        const std::optional<bool> before = switchOn();
        // Without this check two empty results would compare as equal below, and the test would
        // pass without a switch.
        QVERIFY(before.has_value());
        // Only the next PUT fails. Reading the same address still works, and so do the saves made
        // by the master switch later on.
        m_server.setFault(QStringLiteral("/notifications/push-settings"),
                          StandinFault{.status = 500, .times = 1, .method = "PUT"});
        click(find(QStringLiteral("pushSettingsRow_memories")));
        QQuickItem* notice = nullptr;
        QTRY_VERIFY((notice = find(QStringLiteral("appNotice"))) != nullptr);
        // The notice and the switch may change at different moments, so the switch gets its own
        // wait.
        QTRY_COMPARE(switchOn(), before);
        // Shows that the tap really sent a save; a switch that never moved would also have its old
        // value.
        QCOMPARE(m_server.requestsTo(QStringLiteral("/notifications/push-settings")).last().method, QByteArray("PUT"));
        shoot(QStringLiteral("push_settings_save_error"));
        // Master off: the categories go.
        click(find(QStringLiteral("pushSettingsMaster")));
        QTRY_VERIFY(!find(QStringLiteral("pushSettingsCategories")));
        QTRY_VERIFY(m_server.state<StandinNotificationsStore>().of(m_accountId).allMuted);
        shoot(QStringLiteral("push_settings_muted"));
        click(find(QStringLiteral("pushSettingsMaster")));
        QTRY_VERIFY(find(QStringLiteral("pushSettingsCategories")));
        click(find(QStringLiteral("pushSettingsBack")));
        QTRY_VERIFY(find(QStringLiteral("settingsContent")));
    }

    void languageInPlaceAndBack() {
        start(QStringLiteral("light"), QSize(1440, 900));
        click(find(QStringLiteral("settingsLanguageRow")));
        QTRY_VERIFY(find(QStringLiteral("languageSettingsPage")));
        shoot(QStringLiteral("settings_language"));
        QQuickItem* page = find(QStringLiteral("languageSettingsPage"));
        // Calls the page's own method instead of clicking a button. invokeMethod returns false
        // when there is no such method, so renaming it in QML fails here.
        QVERIFY(QMetaObject::invokeMethod(page, "goBack"));
        QTRY_VERIFY(find(QStringLiteral("settingsContent")));
    }

    // The theme picker and the tutorial open on top and come back to the section.
    void themeAndTutorialOnTop() {
        start(QStringLiteral("light"), QSize(1440, 900));
        click(find(QStringLiteral("settingsThemeRow")));
        QTRY_VERIFY(find(QStringLiteral("themeSettingsPage")));
        // The push has to finish first: a stack in its transition does not pop.
        QQuickItem* stack = find(QStringLiteral("themeSettingsPage"));
        // Climbs from the page to the nearest ancestor with a "busy" property, which is how a Qt
        // Quick StackView can be recognized. It ends with null when there is none.
        while (stack && !stack->property("busy").isValid())
            stack = stack->parentItem();
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());
        shoot(QStringLiteral("settings_theme_on_top"));
        click(find(QStringLiteral("themeSettingsBack")));
        QTRY_VERIFY(!find(QStringLiteral("themeSettingsPage")));
        QTRY_VERIFY(find(QStringLiteral("settingsContent")));
        click(find(QStringLiteral("settingsTutorialRow")));
        QTRY_VERIFY(find(QStringLiteral("tutorialPage")));
        // The tour's own end (skipping moves to its last step first).
        QVERIFY(QMetaObject::invokeMethod(find(QStringLiteral("tutorialPage")), "close"));
        QTRY_VERIFY(!find(QStringLiteral("tutorialPage")));
        QTRY_VERIFY(find(QStringLiteral("settingsContent")));
    }

    // Among the cases only this one signs out, so the logout count of 1 holds without clearing the
    // log first.
    void signOutLandsOnSignIn() {
        start(QStringLiteral("light"), QSize(1440, 900));
        click(find(QStringLiteral("settingsSignOutRow")));
        QTRY_VERIFY(labelled(QStringLiteral("Sign out")));
        click(labelled(QStringLiteral("Sign out")));
        // Sign-out includes a request and the change to another page, so it gets ten seconds
        // instead of the macro's usual five.
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("signinEmail")), 10000);
        QCOMPARE(m_server.requestsTo(QStringLiteral("/auth/logout")).size(), 1);
        shoot(QStringLiteral("settings_signed_out"));
    }
};

QTEST_MAIN(TestSettingsUi)
#include "tst_settings_ui.moc"
