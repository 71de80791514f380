// The real root view under a display, against the in-process stand-in server: the first route, the
// start page's decision and drawing, the placeholders, the end of a session, and live theme and
// language changes. Set QUILLANE_SHOTS_DIR to keep screenshots of the screens.
#include "async_test.h"
#include "locator_rows.h"
#include "notice_recorder.h"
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
#include "data/profile/ai_access_cache.h"
#include "domain/albums/albums_usecases.h"
#include "domain/families/family_roles_cache.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/auth/signin_bloc.h"
#include "presentation/family_switcher/family_switcher_bloc.h"
#include "presentation/navigation/navigation_service.h"
#include "presentation/people/people_bloc.h"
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
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kVersion = QStringLiteral("1.4.2");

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

QString lifetimeName(Lifetime lifetime) {
    switch (lifetime) {
    case Lifetime::instance:
        return QStringLiteral("an existing instance");
    case Lifetime::lazySingleton:
        return QStringLiteral("a lazy singleton");
    case Lifetime::factory:
        return QStringLiteral("a factory");
    case Lifetime::factoryWithArguments:
        return QStringLiteral("a factory with arguments");
    }
    return {};
}

QString rowName(const QString& type, const QString& name) {
    return name.isEmpty() ? type : type + QLatin1Char('/') + name;
}

// Whether the holder shows the property as the sample says (an absent value: null).
bool reportsBack(const QObject* holder, const QString& property, const QVariant& expected) {
    if (holder->metaObject()->indexOfProperty(property.toUtf8().constData()) < 0)
        return false;
    const QVariant shown = holder->property(property.toUtf8().constData());
    return expected.isNull() ? shown.isNull() : shown.toString() == expected.toString();
}

// Two requests of one row: the same instance for a singleton, two for a factory; a holder made with
// arguments shows the sample's.
QStringList requestTwice(ServiceLocator& locator, const LocatorRow& row) {
    const QString id = rowName(QLatin1String(row.type), QLatin1String(row.name));
    try {
        const std::any& argument = row.argument.argument;
        const auto first = locator.request(QLatin1String(row.type), QLatin1String(row.name), argument);
        const auto second = locator.request(QLatin1String(row.type), QLatin1String(row.name), argument);
        if (!first.object || !second.object)
            return {id + QStringLiteral(": a request gave nothing")};
        const bool same = first.object.get() == second.object.get();
        if (same != (row.kind.lifetime == Lifetime::lazySingleton))
            return {id + (same ? QStringLiteral(": two requests gave one instance")
                               : QStringLiteral(": two requests gave two instances"))};
        QStringList faults;
        for (auto it = row.argument.reported.cbegin(); it != row.argument.reported.cend(); ++it) {
            if (!first.qobject || !reportsBack(first.qobject, it.key(), it.value()))
                faults << id + QStringLiteral(": made with the sample, it does not show %1 = %2")
                                   .arg(it.key(), it.value().toString());
        }
        if (row.argument.shows && !row.argument.shows(first.object.get()))
            faults << id + QStringLiteral(": made with the sample, it does not show it");
        return faults;
    } catch (const std::exception& e) {
        return {id + QStringLiteral(": ") + QString::fromUtf8(e.what())};
    }
}

// Holds the filled locator to the two lists: every row is there, in its module, with its lifetime,
// and resolves as that lifetime says; nothing the three modules register is missing from the lists;
// each lazy singleton was built once over the whole run.
QStringList walkRows(ServiceLocator& locator) {
    const QStringList walkedModules{QStringLiteral("RepositoriesModule"), QStringLiteral("UseCasesModule"),
                                    QStringLiteral("BlocModule")};
    const QList<LocatorRow> rows = listedRows() + ownRows();
    std::map<QString, ServiceLocator::Registration> registered;
    for (const auto& registration : locator.registrations())
        registered.emplace(rowName(registration.type, registration.name), registration);

    QStringList faults;
    QSet<QString> listed;
    for (const LocatorRow& row : rows) {
        const QString id = rowName(QLatin1String(row.type), QLatin1String(row.name));
        if (listed.contains(id))
            faults << id + QStringLiteral(": listed twice");
        listed.insert(id);
        const auto found = registered.find(id);
        if (found == registered.end()) {
            faults << id + QStringLiteral(": not registered");
            continue;
        }
        const ServiceLocator::Registration& registration = found->second;
        if (registration.lifetime != row.kind.lifetime)
            faults << id + QStringLiteral(": registered as %1, listed as %2")
                               .arg(lifetimeName(registration.lifetime), lifetimeName(row.kind.lifetime));
        if (registration.module != QLatin1String(row.kind.module))
            faults << id + QStringLiteral(": registered by %1, listed in %2")
                               .arg(registration.module.isEmpty() ? QStringLiteral("no module") : registration.module,
                                    QLatin1String(row.kind.module));
        faults << requestTwice(locator, row);
    }
    for (const auto& [id, registration] : registered) {
        if (walkedModules.contains(registration.module) && !listed.contains(id))
            faults << id + QStringLiteral(": %1 of %2 that neither list holds")
                               .arg(lifetimeName(registration.lifetime), registration.module);
    }
    for (const auto& registration : locator.registrations()) {
        const QString id = rowName(registration.type, registration.name);
        if (listed.contains(id) && registration.lifetime == Lifetime::lazySingleton && registration.builds != 1)
            faults << id + QStringLiteral(": a lazy singleton built %1 times").arg(registration.builds);
    }
    return faults;
}

int buildsOf(ServiceLocator& locator, const QString& type) {
    for (const auto& registration : locator.registrations())
        if (registration.type == type && registration.name.isEmpty())
            return registration.builds;
    return -1;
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

    // The repository, use-case and state-holder rows, each with its lifetime, over the locator as
    // start-up filled and used it.
    void everyListedRowWithItsLifetime() {
        AppRun app;
        app.platform.completeOnboarding();
        app.signIn();
        QVERIFY(app.start());
        QTRY_COMPARE(app.currentRoute(), QStringLiteral("/home-view"));
        ServiceLocator& locator = sl();
        // Start-up loaded the roles catalog and the personal AI flag into the caches it asked for.
        QTRY_VERIFY(locator.get<FamilyRolesCache>()->catalog().has_value());
        QTRY_VERIFY(locator.get<AiAccessCache>()->isPersonalLoaded());
        QCOMPARE(app.server.requestsTo(QStringLiteral("/families/roles")).size(), 1);

        const QStringList faults = walkRows(locator);
        // Every fault on a line of its own: the failure message keeps only its start.
        for (const QString& fault : faults)
            qWarning().noquote() << "Locator row:" << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Use cases made for two holders share the one repository.
        const auto albums = locator.get<IAlbumsRepository>();
        const long holding = albums.use_count();
        const auto first = locator.get<FetchAlbumsUsecase>();
        const auto second = locator.get<FetchAlbumsUsecase>();
        QVERIFY(first != second);
        QCOMPARE(albums.use_count(), holding + 2);

        // A holder made now takes the caches start-up used, loaded as start-up left them.
        const auto ai = locator.get<AiAccessCache>();
        const auto roles = locator.get<FamilyRolesCache>();
        const long aiHolders = ai.use_count();
        const long rolesHolders = roles.use_count();
        const auto switcher = locator.get<FamilySwitcherBloc>();
        const auto signin = locator.get<SigninBloc>();
        QCOMPARE(ai.use_count(), aiHolders + 1);
        QCOMPARE(roles.use_count(), rolesHolders + 1);
        QCOMPARE(buildsOf(locator, ServiceLocator::typeName<AiAccessCache>()), 1);
        QCOMPARE(buildsOf(locator, ServiceLocator::typeName<FamilyRolesCache>()), 1);

        // The people holder works on the space it was made for: the personal one without a family.
        QCOMPARE(locator.getWith<PeopleBloc>(std::optional<qint64>())->familyId(), std::nullopt);
        QCOMPARE(locator.getWith<PeopleBloc>(std::optional<qint64>(7))->familyId(), std::optional<qint64>(7));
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
        QQmlExpression back(qmlContext(app.navigator()), app.navigator(), QStringLiteral("closeTop()"));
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
