// The real root view under a display, against the in-process stand-in server: the first route, the
// start page's decision and drawing, the placeholders, the end of a session, and live theme and
// language changes. Set QUILLANE_SHOTS_DIR to keep screenshots of the screens.
#include "async_test.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/error/make_request.h"
#include "core/network/http_client.h"
#include "core/services/account_memory_resets.h"
#include "core/services/appearance_config_service.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_expiry_notifier.h"
#include "core/services/snackbar_service.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/navigation/navigation_service.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kVersion = QStringLiteral("1.4.2");

// Stands between the notice service and the root view's notice host, counting what is shown.
class NoticeRecorder : public QObject {
    Q_OBJECT
public:
    QPointer<QObject> host;
    QStringList shown;
    Q_INVOKABLE void show(const QVariant& text) {
        shown << text.toString();
        if (host)
            QMetaObject::invokeMethod(host, "show", Q_ARG(QVariant, text));
    }
};

// One run of the application: platform fakes, the stand-in as its server, and the engine.
struct AppRun {
    TestPlatform platform;
    StandinServer server;
    std::unique_ptr<QQmlApplicationEngine> engine;

    AppRun() {
        registerAllStandinRoutes(server);
        if (!server.start())
            qFatal("stand-in server did not start");
        ApiSettings::overrideBaseUrlForTesting(server.baseUrl());
    }
    ~AppRun() {
        engine.reset();
        ApiSettings::overrideBaseUrlForTesting(std::nullopt);
    }

    // A token the stand-in accepts.
    QString signIn() {
        auto& store = server.state<StandinAuthStore>();
        StandinAccount& account = store.addAccount(QStringLiteral("ada"), QStringLiteral("ada@quillane.test"),
                                                   QStringLiteral("secret-1"));
        const QString token = store.issueToken(account.id);
        platform.storeToken(token);
        platform.markTutorialSeen(); // the tour has a suite of its own
        return token;
    }

    bool start(const QUrl& rootView = {}) {
        engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::StartupOptions options;
        if (!rootView.isEmpty())
            options.rootView = rootView;
        await(Quillane::startup(*engine, platform.registry(), options));
        return !engine->rootObjects().isEmpty() && window();
    }

    QQuickWindow* window() const {
        return engine->rootObjects().isEmpty() ? nullptr
                                               : qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    }
    // By object name, through QObject children and the visual tree (repeated items have only the latter).
    QQuickItem* find(const QString& name) const {
        if (auto* item = window()->findChild<QQuickItem*>(name))
            return item;
        return findInTree(window()->contentItem(), name);
    }
    static QQuickItem* findInTree(QQuickItem* item, const QString& name) {
        if (!item)
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (auto* child : item->childItems())
            if (auto* found = findInTree(child, name))
                return found;
        return nullptr;
    }
    QQuickItem* navigator() const { return find(QStringLiteral("appNavigator")); }
    QQuickItem* currentPage() const {
        auto* nav = navigator();
        return nav ? nav->property("currentItem").value<QQuickItem*>() : nullptr;
    }
    QString currentRoute() const {
        auto* page = currentPage();
        if (!page)
            return {};
        const QVariant route = page->property("routeName");
        return route.isValid() ? route.toString() : QStringLiteral("<page without route name>");
    }
    // The first visible item of that name on the current page.
    QQuickItem* onPage(const QString& name) const {
        auto* page = currentPage();
        if (!page)
            return nullptr;
        for (auto* item : page->findChildren<QQuickItem*>(name))
            if (item->isVisible())
                return item;
        return nullptr;
    }
    int depth() const { return navigator()->property("depth").toInt(); }
    // Settled once the page has stopped sliding in.
    bool settled() const { return navigator() && !navigator()->property("busy").toBool(); }
};

void saveShot(QQuickWindow* window, const QString& name) {
    const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(300); // lets animations settle, for the picture only
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

QString text(QQuickItem* item) {
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

// Sends an authenticated request through the locator's client; records whether it failed.
QCoro::Task<void> sendAuthed(QString path, int* failures, int* finished) {
    auto client = sl().get<IHttpClient>();
    HttpRequest request;
    request.path = path;
    try {
        co_await client->send(request);
    } catch (const TransportError&) {
        ++*failures;
    }
    ++*finished;
}
// The user's text for a failed request through the locator's client and the request wrapper.
QString mappedFailure(const QString& path) {
    std::function<QCoro::Task<HttpResponse>()> call = [path]() -> QCoro::Task<HttpResponse> {
        HttpRequest request;
        request.path = path;
        co_return co_await sl().get<IHttpClient>()->send(request);
    };
    const Result<HttpResponse> result = await(makeRequest<HttpResponse>(std::move(call)));
    return result.ok() ? QString() : result.failure().message;
}
} // namespace

class TestRootView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(kVersion); }
    void init() { sl().reset(); }
    void cleanup() { sl().reset(); }

    // After start-up every registration builds (a missing one fails loudly here, not in a screen),
    // and every route of the table opens a page that loads.
    void locatorAndRoutesAfterStartup() {
        AppRun app;
        app.platform.completeOnboarding();
        app.signIn();
        QVERIFY(app.start());
        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/home-view"));
        const QStringList failures = sl().buildEach();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));

        // Another account signing in forgets the space chosen: the presentation layer's own reset is wired.
        auto workspace = sl().get<WorkspaceCubit>();
        workspace->selectFamily(7, QStringLiteral("Home"), false, FamilyRole::memberView);
        QVERIFY(!workspace->scope().isPersonal());
        sl().get<AccountMemoryResets>()->runAll();
        QVERIFY(workspace->scope().isPersonal());

        const auto routes = sl().get<IAppNavigation>();
        QVERIFY(routes->routeNames().size() >= 7);
        for (const QString& name : routes->routeNames()) {
            // A route that needs its argument is asked with one of the type it takes.
            const QByteArray type = routes->route(name).argumentType;
            const QVariant argument = type.isEmpty() || type == AppRoute::kWholeNumber
                                          ? QVariant(1)
                                          : QVariant(QMetaType::fromName(type));
            const QUrl page = routes->pageFor(name).isEmpty() ? routes->generatePage(name, argument)
                                                              : routes->pageFor(name);
            QVERIFY2(page != IAppNavigation::navigationErrorPage(), qPrintable(name));
            QQmlComponent component(app.engine.get(), page);
            QTRY_VERIFY2(!component.isLoading(), qPrintable(name));
            QVERIFY2(component.isReady(), qPrintable(name + QStringLiteral(": ") + component.errorString()));
        }
    }

    void firstRoute_data() {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<QString>("token"); // "valid": one the stand-in issued
        QTest::addColumn<QString>("route");
        QTest::newRow("first run opens onboarding") << false << "valid"
                                                    << "/appearance-onboarding";
        QTest::newRow("no token opens sign-in") << true << ""
                                                << "/signin-view";
        QTest::newRow("stored token opens home") << true << "valid"
                                                 << "/home-view";
    }
    void firstRoute() {
        QFETCH(bool, onboarded);
        QFETCH(QString, token);
        QFETCH(QString, route);
        AppRun app;
        if (onboarded)
            app.platform.completeOnboarding();
        if (token == QLatin1String("valid"))
            app.signIn();
        QVERIFY(app.start());
        QTRY_VERIFY(app.window()->isVisible()); // shown by the window manager once it exists
        QCOMPARE(app.window()->title(), QStringLiteral("Quillane"));
        QVERIFY(app.window()->flags().testFlag(Qt::FramelessWindowHint));
        QTRY_COMPARE(app.currentRoute(), route);
        QCOMPARE(app.depth(), 1);
        // The first run shows the appearance screen and no placeholder.
        QTRY_VERIFY(app.currentPage());
        QCOMPARE(app.currentPage()->objectName() == QLatin1String("appearanceOnboardingPage"),
                 route == QLatin1String("/appearance-onboarding"));
        QVERIFY(!app.onPage(QStringLiteral("placeholderRoute")));
        // A session starts the roles catalog preload (its failure stays inside it).
        const bool home = route == QLatin1String("/home-view");
        QTRY_COMPARE(app.server.requestsTo(QStringLiteral("/families/roles")).size(), home ? 1 : 0);
        QTRY_VERIFY(app.settled());
        saveShot(app.window(), QStringLiteral("placeholder-") + route.mid(1));
    }

    void continuingPastTheOnboardingOpensTheStartPage() {
        AppRun app;
        QVERIFY(app.start());
        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/appearance-onboarding"));
        QTRY_VERIFY(app.settled());
        QQuickItem* button = app.onPage(QStringLiteral("appearanceOnboardingContinue"));
        QVERIFY(button);
        // The button closes the scrolling column; scrolled to the end as the wheel would.
        QQuickItem* column = button->parentItem()->parentItem()->parentItem();
        QVERIFY(column->inherits("QQuickFlickable"));
        column->setProperty("contentY", column->property("contentHeight").toReal() - column->height());
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre.toPoint());
        // Stored, then "/" checks the (absent) session and moves on to sign-in, alone on the stack.
        QTRY_COMPARE(
            app.platform.preferences->values.value(AppearanceConfigServiceImpl::kOnboardingKey).toBool(),
            true);
        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/signin-view"));
        QTRY_COMPARE(app.depth(), 1);
    }

    void splash_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("logo");
        QTest::newRow("dark") << "dark"
                              << "assets/vectors/brand/aperture_dark.svg";
        QTest::newRow("light") << "light"
                               << "assets/vectors/brand/aperture_light.svg";
        QTest::newRow("quillane") << "quillane"
                                  << "assets/vectors/brand/aperture_light.svg";
    }
    void splash() {
        QFETCH(QString, theme);
        QFETCH(QString, logo);
        // The start page alone in a window without a navigator: its moves are dropped, so it stays.
        QTemporaryDir dir;
        QFile qml(dir.filePath(QStringLiteral("Splash.qml")));
        QVERIFY(qml.open(QIODevice::WriteOnly));
        qml.write("import QtQuick\nimport Quillane\n"
                  "Window { width: 1280; height: 800; visible: true; color: Theme.colors.background\n"
                  "  ThemedBackground { anchors.fill: parent\n"
                  "    StartupPage { objectName: \"startPage\"; anchors.fill: parent } } }\n");
        qml.close();
        AppRun app;
        app.platform.completeOnboarding();
        app.platform.preferences->values.insert(AppearanceConfigServiceImpl::kThemeKey, theme);
        QVERIFY(app.start(QUrl::fromLocalFile(qml.fileName())));
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QCOMPARE(app.find(QStringLiteral("startupLogo"))->property("source").toString(), logo);
        QCOMPARE(app.find(QStringLiteral("startupLogo"))->width(), 160.0);
        QCOMPARE(text(app.find(QStringLiteral("startupTitle"))), QStringLiteral("Quillane"));
        QCOMPARE(text(app.find(QStringLiteral("startupTagline"))),
                 QStringLiteral("YOUR PERSONAL MEDIA SERVER"));
        QTRY_COMPARE(text(app.find(QStringLiteral("startupVersion"))), QStringLiteral("v ") + kVersion);
        QCOMPARE(app.find(QStringLiteral("startupHairline"))->width(), 1280 * 0.55);
        // One large gold dot, two small faint ones.
        int large = 0;
        for (int i = 0; i < 3; ++i) {
            auto* dot = app.find(QStringLiteral("startupDot%1").arg(i));
            QVERIFY(dot);
            QTRY_VERIFY(dot->width() == 7 || dot->width() == 5);
            large += dot->width() == 7 ? 1 : 0;
        }
        QVERIFY(large <= 1);
        // The column keeps its order top to bottom.
        const auto top = [&](const char* name) {
            auto* item = app.find(QLatin1String(name));
            return item->mapToScene(QPointF(0, 0)).y();
        };
        QVERIFY(top("startupLogo") < top("startupTitle"));
        QVERIFY(top("startupTitle") < top("startupLoader"));
        QVERIFY(top("startupLoader") < top("startupVersion"));
        QVERIFY(top("startupVersion") < 800 - 32);
        saveShot(app.window(), QStringLiteral("splash-") + theme);
    }

    void burstOfRefusalsReturnsToSigninWithOneNotice() {
        AppRun app;
        app.platform.completeOnboarding();
        const QString token = app.signIn();
        QVERIFY(app.start());
        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/home-view"));
        const QString missingEn = mappedFailure(QStringLiteral("/missing"));
        // The notices and the error texts follow the language chosen in the meantime.
        QVERIFY(sl().get<IAppearanceConfigService>()->setLanguageCode(QStringLiteral("de")).ok());
        QTRY_COMPARE(currentLocalizations()->localeName(), QStringLiteral("de"));
        QCOMPARE(app.window()->title(), QStringLiteral("Quillane"));

        NoticeRecorder recorder;
        recorder.host = app.window()->findChild<QObject*>(QStringLiteral("noticeHost"));
        QVERIFY(recorder.host);
        sl().get<SnackbarServiceImpl>()->attachPresenter(&recorder);
        auto notifier = sl().get<ISessionExpiryNotifier>();
        QSignalSpy expiries(notifier.get(), &ISessionExpiryNotifier::expired);

        // The server no longer knows the token: three requests at once are refused with 401.
        app.server.state<StandinAuthStore>().revokeToken(token);
        int failures = 0;
        int finished = 0;
        // A signed-in route that nothing but this burst calls (the home shell reads "/auth/me" itself).
        app.server.route("GET", QStringLiteral("/session-probe"),
                         standinAuthed(app.server, [](const StandinRequest&, StandinAccount&) {
                             return StandinReply::json(QJsonObject{});
                         }));
        std::vector<QCoro::Task<void>> burst;
        for (int i = 0; i < 3; ++i)
            burst.push_back(sendAuthed(QStringLiteral("/session-probe"), &failures, &finished));
        QTRY_COMPARE(finished, 3);
        QCOMPARE(failures, 3);
        const auto sent = app.server.requestsTo(QStringLiteral("/session-probe"));
        QCOMPARE(sent.size(), 3);
        for (const auto& request : sent)
            QCOMPARE(request.header("Accept-Language"), QByteArray("de"));

        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/signin-view"));
        QTRY_COMPARE(app.depth(), 1); // nothing to go back to
        QCOMPARE(expiries.count(), 1);
        const QString expired = currentLocalizations()->errorSessionExpired();
        QCOMPARE(recorder.shown, QStringList{expired});
        QCOMPARE(recorder.host->property("showing").toBool(), true);
        QCOMPARE(recorder.host->property("currentText").toString(), expired);
        QVERIFY(!await(sl().get<ILocalStorageService>()->getAuthToken()).has_value());

        // A failure mapped now reads the German catalogue the root view keeps registered.
        QCOMPARE(currentLocalizationsOrEnglish()->localeName(), QStringLiteral("de"));
        QVERIFY(expired != AppLocalizationsEn().errorSessionExpired());
        const QString missingDe = mappedFailure(QStringLiteral("/missing"));
        QVERIFY(!missingDe.isEmpty());
        QCOMPARE_NE(missingDe, missingEn);
        QTRY_VERIFY(app.settled());
        saveShot(app.window(), QStringLiteral("signin-after-expiry"));
        QCOMPARE(recorder.shown.size(), 1);
    }

    void themeChangeRethemesLiveWithoutRebuildingPages() {
        AppRun app;
        app.platform.completeOnboarding();
        app.platform.preferences->values.insert(AppearanceConfigServiceImpl::kThemeKey,
                                                QStringLiteral("dark"));
        QVERIFY(app.start());
        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/signin-view"));
        QTRY_VERIFY(app.settled());
        QQuickItem* page = app.currentPage();
        const QColor dark = app.window()->color();
        QCOMPARE(dark, QColor(QStringLiteral("#FF0E0F10")));
        const QColor light(QStringLiteral("#FFF3EDE2"));

        QVERIFY(sl().get<IAppearanceConfigService>()->setThemeId(QStringLiteral("light")).ok());
        // The colours fade: right after the change the window still shows the old one.
        QCOMPARE(app.window()->color(), dark);
        QTRY_COMPARE(app.window()->color(), light);
        QVERIFY(sl().get<IAppearanceConfigService>()->setLanguageCode(QStringLiteral("fr")).ok());
        QTRY_COMPARE(currentLocalizations()->localeName(), QStringLiteral("fr"));
        // Same navigator, same page: nothing was rebuilt.
        QCOMPARE(app.currentPage(), page);
        QCOMPARE(app.depth(), 1);
        QCOMPARE(app.window()->title(), QStringLiteral("Quillane"));
    }

    void signupStacksOverSigninAndReturnsToIt() {
        AppRun app;
        app.platform.completeOnboarding();
        QVERIFY(app.start());
        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/signin-view"));
        QTRY_VERIFY(app.settled());
        auto navigation = sl().get<INavigationService>();
        bool closed = false;
        auto open = [](std::shared_ptr<INavigationService> n, bool& done) -> QCoro::Task<void> {
            co_await n->navigateToSignupView();
            done = true;
        }(navigation, closed);
        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/signup-view"));
        QCOMPARE(app.depth(), 2);
        QTRY_VERIFY(app.settled());
        QVERIFY(!closed);
        QQmlExpression back(qmlContext(app.navigator()), app.navigator(), QStringLiteral("pop()"));
        back.evaluate();
        QVERIFY(!back.hasError());
        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/signin-view"));
        QCOMPARE(app.depth(), 1);
        QTRY_VERIFY(closed); // the move ends when its page is closed

        // The password step without its argument is the navigation error page.
        auto social = navigation->navigateToSocialPassword(QVariant());
        QTRY_COMPARE(text(app.onPage(QStringLiteral("navigationError"))),
                     QStringLiteral("Navigation error!!!"));
        QCOMPARE(app.depth(), 2);
    }

    void loaderShowsUntilTheStateIsLoaded() {
        AppRun app;
        app.platform.completeOnboarding();
        QVERIFY(app.start());
        auto* loader = app.find(QStringLiteral("rootLoader"));
        QVERIFY(loader);
        QCOMPARE(loader->width(), 50.0);
        QTRY_VERIFY(!loader->isVisible());
        QVERIFY(app.find(QStringLiteral("themedBackground"))->isVisible());
    }
};

QTEST_MAIN(TestRootView)
#include "tst_root_view.moc"
