// The route table, the route generator and the moves of the navigation service (with their results),
// with a recording stand-in for the page stack.
#include "async_test.h"

#include "presentation/navigation/app_navigation.h"
#include "core/di/service_locator.h"
#include "core/services/account_memory_resets.h"
#include "presentation/appearance_onboarding/appearance_onboarding_registrations.h"
#include "presentation/archive_export/archive_export_registrations.h"
#include "presentation/auth/auth_pages.h"
#include "presentation/appearance_onboarding/appearance_onboarding_registrations.h"
#include "presentation/home/home_registrations.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/navigation/navigation_service.h"
#include "presentation/startup/startup_registrations.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Records the moves as the root view's page stack receives them.
class RecordingNavigator : public QObject {
    Q_OBJECT
public:
    // One recorded call. The pageId is the service's handle for the opened page; the tests hand it
    // back through closeWith() and pageClosed() to steer that page's ending.
    struct Move {
        QString kind;
        QUrl page;
        QString name;
        QVariant argument;
        int pageId = 0;
    };
    QList<Move> moves;
    // This call has no page argument, so the recorded argument stays an invalid QVariant. The
    // parameters are all QVariant, as those of an untyped QML function are, and Q_INVOKABLE lets
    // the method be called by name; renaming or retyping it can break that match.
    Q_INVOKABLE void openReplacingAll(const QVariant& page, const QVariant& name, const QVariant& pageId) {
        moves.append({QStringLiteral("replace"), page.toUrl(), name.toString(), {}, pageId.toInt()});
    }
    Q_INVOKABLE void openOnTop(const QVariant& page, const QVariant& name, const QVariant& argument,
                               const QVariant& pageId) {
        moves.append({QStringLiteral("push"), page.toUrl(), name.toString(), argument, pageId.toInt()});
    }
    Q_INVOKABLE void replaceTop(const QVariant& page, const QVariant& name, const QVariant& argument,
                                const QVariant& pageId) {
        moves.append({QStringLiteral("replaceTop"), page.toUrl(), name.toString(), argument, pageId.toInt()});
    }
    // Close requests are only noted, and no page is removed. A test that wants the page gone must
    // report it itself with pageClosed().
    QList<int> closeRequests;
    int closeTopRequests = 0;
    Q_INVOKABLE void closePage(const QVariant& pageId) { closeRequests << pageId.toInt(); }
    Q_INVOKABLE void closeTop() { ++closeTopRequests; }
};

// Runs a move that yields the page's result and records it.
struct ResultOf {
    // Needed beside the value because leaving with Back completes with an invalid QVariant, which
    // looks the same as a result that has not arrived yet.
    bool done = false;
    QVariant value;
};
// The coroutine writes through the pointer when it resumes, so the ResultOf must outlive the move.
// The value is stored before done is set, so whoever sees done as true also finds the value.
QCoro::Task<void> keepResult(QCoro::Task<QVariant> move, ResultOf* into) {
    into->value = co_await std::move(move);
    into->done = true;
}

// The route table as the features fill it at start-up.
std::shared_ptr<IAppNavigation> featureRoutes(ServiceLocator& locator) {
    locator.registerSingleton<AccountMemoryResets>(std::make_shared<AccountMemoryResets>());
    registerNavigationServices(locator);
    registerStartupPages(locator);
    registerAuthPages(locator);
    registerHomeBlocs(locator);
    registerAppearanceOnboardingBlocs(locator);
    registerArchiveExportBlocs(locator);
    // Requested last, after each feature above has had its turn to add routes.
    return locator.get<IAppNavigation>();
}

// Comparing the last path segment keeps the tests independent of where the pages are stored. An
// empty URL gives an empty string, which the routeTable rows use for "no page".
QString fileOf(const QUrl& url) {
    return url.fileName();
}
} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void routeTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::newRow("start") << "/"
                               << "StartupPage.qml";
        QTest::newRow("onboarding") << "/appearance-onboarding"
                                    << "AppearanceOnboardingPage.qml";
        QTest::newRow("sign-in") << "/signin-view"
                                 << "SigninPage.qml";
        QTest::newRow("sign-up") << "/signup-view"
                                 << "SignupPage.qml";
        QTest::newRow("home") << "/home-view"
                              << "HomePage.qml";
        QTest::newRow("archive export") << "/archive-export"
                                        << "ArchiveExportPage.qml";
        // pageFor() takes no argument, so it has no page to give for this name; generatedRoutes()
        // covers the same name with arguments.
        QTest::newRow("social password needs its argument") << "/social-password"
                                                            << "";
        QTest::newRow("unknown") << "/nowhere"
                                 << "";
    }
    void routeTable() {
        QFETCH(QString, name);
        QFETCH(QString, page);
        ServiceLocator locator;
        const auto routes = featureRoutes(locator);
        QCOMPARE(fileOf(routes->pageFor(name)), page);
        // Counts the names in the table, not the rows above: there are eight rows and one of them
        // is unknown. It is checked for each row, so adding or dropping a route means changing
        // this number.
        QCOMPARE(routes->routeNames().size(), 7);
    }

    void argumentRules_data() {
        // The enum travels as an int, which a test column can hold without a registered metatype,
        // and argumentRules() casts it back.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("opens");
        const int none = int(AppRoute::Argument::None);
        const int optional = int(AppRoute::Argument::Optional);
        const int required = int(AppRoute::Argument::Required);
        QTest::newRow("optional, without") << optional << QVariant() << true;
        QTest::newRow("optional, with") << optional << QVariant(QStringLiteral("x")) << true;
        // Optional excuses a missing argument, not a wrong one. The int 7 could be converted to
        // the text "7", but the route asks for a QString and the error page is expected.
        QTest::newRow("optional, mistyped") << optional << QVariant(7) << false;
        QTest::newRow("required, without") << required << QVariant() << false;
        QTest::newRow("required, with") << required << QVariant(QStringLiteral("x")) << true;
        // With the rule None the argument is not checked at all: 7 is no QString, yet the page
        // still opens.
        QTest::newRow("none, with one handed in") << none << QVariant(7) << true;
    }
    void argumentRules() {
        QFETCH(int, rule);
        QFETCH(QVariant, argument);
        QFETCH(bool, opens);
        AppNavigationImpl routes;
        const QUrl page(QStringLiteral("qrc:/x/FilterPage.qml"));
        routes.addRoute({QStringLiteral("/filter"), page, AppRoute::Argument(rule), "QString"});
        // A refused argument yields the error page's address, not an empty URL, so the caller has
        // a page to show in either case.
        QCOMPARE(routes.resolve(QStringLiteral("/filter"), argument),
                 opens ? page : AppNavigationImpl::navigationErrorPage());
    }

    void pageResults_data() {
        QTest::addColumn<QString>("ending"); // how the page is left
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("closes with a value") << "closeWith" << QVariant(QVariantMap{{"id", 42}});
        QTest::newRow("Back") << "back" << QVariant();
        // Expects the same empty result as Back, but no page reports its closing here; the loss of
        // the navigator alone has to end the move.
        QTest::newRow("window closed") << "navigatorGone" << QVariant();
    }
    void pageResults() {
        QFETCH(QString, ending);
        QFETCH(QVariant, expected);
        AppNavigationImpl* table = nullptr;
        auto routes = std::make_shared<AppNavigationImpl>();
        table = routes.get();
        table->addRoute({QStringLiteral("/pick"), QUrl(QStringLiteral("qrc:/x/PickPage.qml")),
                         AppRoute::Argument::Optional});
        NavigationServiceImpl service(routes);
        // Held by pointer so that the last ending can destroy it in the middle of the test, while
        // the page is still open.
        auto navigator = std::make_unique<RecordingNavigator>();
        service.attachNavigator(navigator.get());
        ResultOf result;
        auto task = keepResult(service.openOnTop(QStringLiteral("/pick"), QStringLiteral("family 7")), &result);
        // The move reaches the navigator through the event loop, so the test has to wait for it
        // before it can read the pageId.
        QTRY_COMPARE(navigator->moves.size(), 1);
        const auto opened = navigator->moves.first();
        QCOMPARE(opened.kind, QStringLiteral("push"));
        QCOMPARE(opened.name, QStringLiteral("/pick"));
        QCOMPARE(fileOf(opened.page), QStringLiteral("PickPage.qml"));
        QCOMPARE(opened.argument, QVariant(QStringLiteral("family 7")));

        if (ending == QLatin1String("closeWith")) {
            service.closeWith(opened.pageId, expected);
            // Sent before the page is reported closed, while the first value is still held. The
            // result must stay the map with id 42, and one close request is expected for the two
            // calls.
            service.closeWith(opened.pageId, QStringLiteral("second value")); // only the first counts
            QTRY_COMPARE(navigator->closeRequests, QList<int>{opened.pageId});
            service.pageClosed(opened.pageId); // the stack removed it
        } else if (ending == QLatin1String("back")) {
            // back() names no page, so it arrives as closeTop() and leaves closeRequests alone.
            service.back();
            QTRY_COMPARE(navigator->closeTopRequests, 1);
            service.pageClosed(opened.pageId);
        } else {
            navigator.reset();
        }
        // Waiting for done has to come first: in the two rows that expect an invalid QVariant, the
        // untouched value would already compare equal while the move was still pending.
        QTRY_VERIFY(result.done);
        QCOMPARE(result.value, expected);
    }

    void replaceTopCompletesBoth() {
        NavigationServiceImpl service(std::make_shared<AppNavigationImpl>());
        RecordingNavigator navigator;
        service.attachNavigator(&navigator);
        ResultOf first;
        ResultOf second;
        auto a = keepResult(service.openOnTop(AppNavigationImpl::kSignup), &first);
        QTRY_COMPARE(navigator.moves.size(), 1);
        // At this point two callers are waiting, one for each page. The new page takes the place
        // of the first on the stack, but it must not take over the first caller's result.
        auto b = keepResult(service.replaceTop(QStringLiteral("qrc:/x/StepTwoPage.qml"), 3), &second);
        QTRY_COMPARE(navigator.moves.size(), 2);
        const auto replaced = navigator.moves.at(1);
        QCOMPARE(replaced.kind, QStringLiteral("replaceTop"));
        QCOMPARE(replaced.name, QString()); // a page address opens unnamed
        QCOMPARE(fileOf(replaced.page), QStringLiteral("StepTwoPage.qml"));
        QCOMPARE(replaced.argument, QVariant(3));
        // The stack removes the replaced page: its opener completes without a value.
        service.pageClosed(navigator.moves.first().pageId);
        QTRY_VERIFY(first.done);
        QVERIFY(!first.value.isValid());
        // Closing the first page must complete its own opener only. The second caller goes on
        // waiting until its page is closed with true below.
        QVERIFY(!second.done);
        service.closeWith(replaced.pageId, true);
        service.pageClosed(replaced.pageId);
        QTRY_VERIFY(second.done);
        QCOMPARE(second.value, QVariant(true));
    }

    void resultMovesWithoutANavigatorAreDropped() {
        NavigationServiceImpl service(std::make_shared<AppNavigationImpl>());
        // With no page stack there is no page whose closing could end the wait, so the service has
        // to complete the move itself, with an invalid value.
        QVERIFY(!await(service.openOnTop(AppNavigationImpl::kSignup, 1)).isValid());
    }

    void generatedRoutes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("generated");
        QTest::newRow("with its argument")
            << "/social-password" << QVariant(QStringLiteral("ticket")) << true;
        QTest::newRow("without an argument") << "/social-password" << QVariant() << false;
        QTest::newRow("another argument type") << "/social-password" << QVariant(7) << false;
        // The argument has the type that "/social-password" accepts, so it is the name alone that
        // leads to the error page.
        QTest::newRow("unknown name") << "/nowhere" << QVariant(QStringLiteral("ticket")) << false;
    }
    void generatedRoutes() {
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        QFETCH(bool, generated);
        AppNavigationImpl routes;
        const QUrl page(QStringLiteral("qrc:/x/SocialPasswordPage.qml"));
        routes.setArgumentPage(AppNavigationImpl::kSocialPassword, page, "QString");
        QCOMPARE(routes.generatePage(name, argument),
                 generated ? page : AppNavigationImpl::navigationErrorPage());
    }

    void wholeNumberArguments_data() {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("generated");
        // JavaScript numbers can arrive as doubles, so the rule judges the value and not just the
        // type: 12.0 passes as 12, while 12.5 below is refused.
        QTest::newRow("a whole double, as QML hands it over") << QVariant(12.0) << true;
        QTest::newRow("an integer") << QVariant(qint64(12)) << true;
        QTest::newRow("a fraction") << QVariant(12.5) << false;
        // NaN is a double as well, so a check of the type alone would let it through.
        QTest::newRow("not a number") << QVariant(qQNaN()) << false;
        QTest::newRow("a text of digits") << QVariant(QStringLiteral("12")) << false;
    }
    void wholeNumberArguments() {
        QFETCH(QVariant, argument);
        QFETCH(bool, generated);
        AppNavigationImpl routes;
        const QUrl page(QStringLiteral("qrc:/x/EvacuationPage.qml"));
        // kWholeNumber stands where other routes give a type name such as "QString", and selects
        // the check by value.
        routes.addRoute({QStringLiteral("/evacuation"), page, AppRoute::Argument::Required, AppRoute::kWholeNumber});
        QCOMPARE(routes.generatePage(QStringLiteral("/evacuation"), argument),
                 generated ? page : AppNavigationImpl::navigationErrorPage());
    }

    void movesWithoutANavigatorAreDropped() {
        NavigationServiceImpl service(std::make_shared<AppNavigationImpl>());
        QVERIFY(!service.hasNavigator());
        await(service.navigateToHomeView()); // completes at once
        await(service.navigateToSignupView());
    }

    void moves_data() {
        // Index into the switch in moves(); 5 falls to its default branch. The numbers here and
        // the cases there must be changed together.
        QTest::addColumn<int>("move");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::newRow("start") << 0 << "replace"
                               << "/"
                               << "StartupPage.qml";
        QTest::newRow("home") << 1 << "replace"
                              << "/home-view"
                              << "HomePage.qml";
        QTest::newRow("sign-in") << 2 << "replace"
                                 << "/signin-view"
                                 << "SigninPage.qml";
        QTest::newRow("sign-up") << 3 << "push"
                                 << "/signup-view"
                                 << "SignupPage.qml";
        // The error page is pushed under the name that was asked for, so the name on the stack
        // does not tell that the route failed.
        QTest::newRow("social password, no argument") << 4 << "push"
                                                      << "/social-password"
                                                      << "NavigationErrorPage.qml";
        // Opens without a name although the table lists this page as "/archive-export".
        QTest::newRow("archive export") << 5 << "push"
                                        << ""
                                        << "ArchiveExportPage.qml";
    }
    void moves() {
        QFETCH(int, move);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, page);
        ServiceLocator locator;
        NavigationServiceImpl service(featureRoutes(locator));
        RecordingNavigator navigator;
        service.attachNavigator(&navigator);
        bool done = false;
        // The lambda captures nothing on purpose: captures live in the lambda object, not in the
        // coroutine frame. What it needs comes in as parameters, and the objects they refer to
        // must outlive the task.
        auto run = [](NavigationServiceImpl& s, int which, bool& finished) -> QCoro::Task<void> {
            switch (which) {
            case 0:
                co_await s.navigateToStartupView();
                break;
            case 1:
                co_await s.navigateToHomeView();
                break;
            case 2:
                co_await s.navigateToSigninView();
                break;
            case 3:
                co_await s.navigateToSignupView();
                break;
            case 4:
                co_await s.navigateToSocialPassword(QVariant());
                break;
            default:
                co_await s.navigateToArchiveExport();
                break;
            }
            finished = true;
        };
        auto task = run(service, move, done);
        // Queued: the page stack receives the move from the event loop.
        QVERIFY(navigator.moves.isEmpty());
        QTRY_COMPARE(navigator.moves.size(), 1);
        const auto recorded = navigator.moves.first();
        QCOMPARE(recorded.kind, kind);
        QCOMPARE(recorded.name, name);
        QCOMPARE(fileOf(recorded.page), page);
        // The move completes when its page closes, not when another one does.
        service.pageClosed(recorded.pageId + 100);
        // Gives a wrongly resumed coroutine the chance to run. Without this the next check could
        // pass merely because the event loop had not turned yet.
        QCoreApplication::processEvents();
        QVERIFY(!done);
        service.pageClosed(recorded.pageId);
        QTRY_VERIFY(done);
    }
};

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
