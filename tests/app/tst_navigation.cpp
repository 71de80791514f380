// The route table, the route generator and the moves of the navigation service, with a recording
// stand-in for the page stack.
#include "async_test.h"

#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_service.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Records the moves as the root view's page stack receives them.
class RecordingNavigator : public QObject {
    Q_OBJECT
public:
    struct Move {
        QString kind;
        QUrl page;
        QString name;
        QVariant argument;
        int pageId = 0;
    };
    QList<Move> moves;
    Q_INVOKABLE void openReplacingAll(const QVariant& page, const QVariant& name, const QVariant& pageId) {
        moves.append({QStringLiteral("replace"), page.toUrl(), name.toString(), {}, pageId.toInt()});
    }
    Q_INVOKABLE void openOnTop(const QVariant& page, const QVariant& name, const QVariant& argument,
                               const QVariant& pageId) {
        moves.append({QStringLiteral("push"), page.toUrl(), name.toString(), argument, pageId.toInt()});
    }
};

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
        QTest::newRow("unknown") << "/nowhere"
                                 << "";
    }
    void routeTable() {
        QFETCH(QString, name);
        QFETCH(QString, page);
        AppNavigationImpl routes;
        QCOMPARE(fileOf(routes.pageFor(name)), page);
        QCOMPARE(routes.routeNames().size(), 5);
    }

    void generatedRoutes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("generated");
        QTest::newRow("with its argument")
            << "/social-password" << QVariant(QStringLiteral("ticket")) << true;
        QTest::newRow("without an argument") << "/social-password" << QVariant() << false;
        QTest::newRow("another argument type") << "/social-password" << QVariant(7) << false;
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

    void movesWithoutANavigatorAreDropped() {
        NavigationServiceImpl service(std::make_shared<AppNavigationImpl>());
        QVERIFY(!service.hasNavigator());
        await(service.navigateToHomeView()); // completes at once
        await(service.navigateToSignupView());
    }

    void moves_data() {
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
        QTest::newRow("social password, no argument") << 4 << "push"
                                                      << "/social-password"
                                                      << "NavigationErrorPage.qml";
        QTest::newRow("archive export") << 5 << "push"
                                        << ""
                                        << "PlaceholderPage.qml";
    }
    void moves() {
        QFETCH(int, move);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, page);
        NavigationServiceImpl service(std::make_shared<AppNavigationImpl>());
        RecordingNavigator navigator;
        service.attachNavigator(&navigator);
        bool done = false;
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
        QCoreApplication::processEvents();
        QVERIFY(!done);
        service.pageClosed(recorded.pageId);
        QTRY_VERIFY(done);
    }
};

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
