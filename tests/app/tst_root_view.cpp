// The real root view under a display: the first route and the start page's decision.
#include "async_test.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/di/service_locator.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
QString currentRoute(QQmlApplicationEngine& engine) {
    if (engine.rootObjects().isEmpty())
        return {};
    auto* navigator = engine.rootObjects().first()->findChild<QQuickItem*>(QStringLiteral("appNavigator"));
    if (!navigator)
        return {};
    auto* page = navigator->property("currentItem").value<QQuickItem*>();
    if (!page)
        return {};
    const QVariant route = page->property("routeName");
    return route.isValid() ? route.toString() : QStringLiteral("<page without route name>");
}
} // namespace

class TestRootView : public QObject {
    Q_OBJECT
private slots:
    void init() { sl().reset(); }

    void firstRoute_data() {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("route");
        QTest::newRow("first run opens onboarding") << false << "abc" << "/appearance-onboarding";
        QTest::newRow("no token opens sign-in") << true << "" << "/signin-view";
        QTest::newRow("stored token opens home") << true << "abc" << "/home-view";
    }
    void firstRoute() {
        QFETCH(bool, onboarded);
        QFETCH(QString, token);
        QFETCH(QString, route);
        TestPlatform platform;
        if (onboarded)
            platform.completeOnboarding();
        if (!token.isEmpty())
            platform.storeToken(token);
        const PlatformRegistry registry = platform.registry();
        QQmlApplicationEngine engine;
        await(Quillane::startup(engine, registry));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible()); // shown by the window manager once it exists
        QTRY_COMPARE(currentRoute(engine), route);
    }
};

QTEST_MAIN(TestRootView)
#include "tst_root_view.moc"
