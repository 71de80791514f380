// The real navigator (AppNavigator.qml) under a display: pages opened from QML with an argument
// complete their callback with the value they close with, with none after Back, and the replaced
// page with none; a placeholder pushed on top offers Back. Set QUILLANE_SHOTS_DIR to keep pictures.
#include "app_entry.h"
#include "core/di/service_locator.h"
#include "core/services/account_memory_resets.h"
#include "core/services/app_logger.h"
#include "core/services/appearance_config_service.h"
#include "fakes.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// A full page address, used where the other tests pass a route name. APP_TEST_DIR must be a string
// literal, since it is joined to the file name at compile time.
const QString kResultPage = QUrl::fromLocalFile(QStringLiteral(APP_TEST_DIR "/ResultPage.qml")).toString();
}

class TestNavigatorUi : public QObject {
    Q_OBJECT
    std::unique_ptr<QQmlApplicationEngine> engine;
    // Owned by the engine as its root object, so it is valid only from init() until cleanup()
    // resets the engine.
    QQuickWindow* window = nullptr;

    // invokeMethod() needs the exact parameter list, hence the two forms: open and replace take
    // two values and give nothing back here, and the other methods take none and return one. A
    // host function of another shape needs its own branch.
    QVariant call(const char* method, const QVariant& a = {}, const QVariant& b = {}) {
        QVariant out;
        if (qstrcmp(method, "open") == 0 || qstrcmp(method, "replace") == 0)
            QMetaObject::invokeMethod(window, method, Q_ARG(QVariant, a), Q_ARG(QVariant, b));
        else
            QMetaObject::invokeMethod(window, method, Q_RETURN_ARG(QVariant, out));
        return out;
    }
    QQuickItem* top() { return call("top").value<QQuickItem*>(); }
    int depth() { return call("depth").toInt(); }
    QVariantList results() { return window->property("results").toList(); }
    // True once no page transition is running. It looks the navigator up without a null check, so
    // call it only after the host has loaded.
    bool settled() {
        return !window->findChild<QQuickItem*>(QStringLiteral("appNavigator"))->property("busy").toBool();
    }

private slots:
    void init() {
        // The locator is shared by the whole process, so each test starts by emptying it. The
        // services are registered before the engine loads the host, whose QML may ask for them.
        sl().reset();
        sl().registerSingleton<AccountMemoryResets>(std::make_shared<AccountMemoryResets>());
        registerNavigationServices(sl());
        sl().registerSingleton<IAppearanceConfigService>(
            std::make_shared<AppearanceConfigServiceImpl>(std::make_shared<MemoryPreferencesStore>()));
        sl().registerSingleton<IAppLogger>(std::make_shared<AppLoggerImpl>());
        engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::configureEngine(*engine);
        engine->load(QUrl::fromLocalFile(QStringLiteral(APP_TEST_DIR "/NavigatorHost.qml")));
        QVERIFY(!engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Puts a first page at the bottom of the stack. The tests open theirs above it, so depth 2
        // means one page is open and depth 1 means it is gone.
        QMetaObject::invokeMethod(window, "start", Q_ARG(QVariant, AppNavigationImpl::kArchiveExport));
        QTRY_COMPARE(depth(), 1);
    }
    void cleanup() {
        // The QML objects go first, while the services they may still use are registered.
        engine.reset();
        sl().reset();
    }

    void closesWithItsValue() {
        call("open", kResultPage, 41);
        QTRY_VERIFY(top() && top()->objectName() == QLatin1String("resultPage"));
        QCOMPARE(top()->property("argument"), QVariant(41));
        QMetaObject::invokeMethod(top(), "answer");
        QTRY_COMPARE(window->property("calls").toInt(), 1);
        // The page answers with its argument plus one: 41 gives 42 here, and 20 gives 21 in the
        // replace test.
        QCOMPARE(results(), QVariantList{42});
        QTRY_COMPARE(depth(), 1);
    }

    void backGivesNoValue() {
        call("open", kResultPage, 1);
        QTRY_VERIFY(top() && top()->objectName() == QLatin1String("resultPage"));
        QMetaObject::invokeMethod(top(), "back");
        QTRY_COMPARE(window->property("calls").toInt(), 1);
        QCOMPARE(results(), QVariantList{QStringLiteral("<none>")});
        QTRY_COMPARE(depth(), 1);
    }

    void placeholderOnTopOffersBack() {
        call("open", AppNavigationImpl::kSignup, QVariant());
        QTRY_COMPARE(depth(), 2);
        // While the page slides in, its button is still moving, and a click aimed at the computed
        // centre could miss it.
        QTRY_VERIFY(settled());
        auto* back = top()->findChild<QQuickItem*>(QStringLiteral("placeholderBack"));
        QVERIFY(back);
        QVERIFY(back->isVisible());
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(window->grabWindow().save(dir + QStringLiteral("/placeholder_on_top.png")));
        }
        // The click takes window coordinates, so the middle of the button is mapped from its own
        // coordinates to the scene first.
        const QPointF centre = back->mapToScene(QPointF(back->width() / 2, back->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(window->property("calls").toInt(), 1);
        QCOMPARE(results(), QVariantList{QStringLiteral("<none>")});
        QTRY_COMPARE(depth(), 1);
        // The first page has nowhere to go back to.
        QTRY_VERIFY(settled());
        QVERIFY(!top()->findChild<QQuickItem*>(QStringLiteral("placeholderBack"))->isVisible());
    }

    void replaceTopAnswersForTheNewPage() {
        call("open", kResultPage, 10);
        QTRY_COMPARE(depth(), 2);
        call("replace", kResultPage, 20);
        // The replaced page's opener completes without a value.
        QTRY_COMPARE(window->property("calls").toInt(), 1);
        // A replacement leaves the depth at 2, where a push would make it 3.
        QCOMPARE(depth(), 2);
        QTRY_COMPARE(top()->property("argument"), QVariant(20));
        QMetaObject::invokeMethod(top(), "answer");
        QTRY_COMPARE(window->property("calls").toInt(), 2);
        // In order of completion: the page opened with 10 ended without a value when it was
        // replaced, then its successor answered 20 + 1.
        QCOMPARE(results(), (QVariantList{QStringLiteral("<none>"), 21}));
        QTRY_COMPARE(depth(), 1);
    }

    void requiredArgumentMissingShowsTheErrorPage() {
        call("open", AppNavigationImpl::kSocialPassword, QVariant());
        // The error page is pushed like any other page, so the stack still grows to 2.
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(top()->findChild<QQuickItem*>(QStringLiteral("navigationError")));
    }
};

QTEST_MAIN(TestNavigatorUi)
#include "tst_navigator_ui.moc"
