// The window's title bar over every page the navigator opens, in the real application at its own
// size (1280 × 800) against the in-process stand-in: for each route of the table (and the pages
// opened by address from the settings), opened on top of the home, the bar's close, minimise and
// maximise buttons and its drag area are the topmost thing drawn at their centres and take the
// click, which reaches the window manager. A page that covers the bar (the memories player) hides
// it and offers its own way out. Set QUILLANE_SHOTS_DIR to keep a picture of each page.
#include "async_test.h"
#include "pages_at_rest.h"
#include "test_platform.h"
#include "window_shot.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_service.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QMetaType>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QtTest>

#include <algorithm>

namespace {

// The window manager of the application, with the title bar's requests recorded instead of done
// (this display has no window manager to minimise to, and a close would end the run).
class RecordingQuickWindowManager : public QuickWindowManager {
public:
    QStringList calls;
    void minimize() override { calls << QStringLiteral("minimize"); }
    void maximize() override { calls << QStringLiteral("maximize"); }
    void restore() override { calls << QStringLiteral("restore"); }
    void close() override { calls << QStringLiteral("close"); }
    void startDrag() override { calls << QStringLiteral("drag"); }
};

// Pages a user reaches by address rather than by route name.
const QStringList kPagesByAddress{
    QStringLiteral("qrc:/Quillane/presentation/theme_settings/ThemeSettingsPage.qml"),
    QStringLiteral("qrc:/Quillane/presentation/tutorial/TutorialPage.qml")};

// Pages that cover the bar, with the control that leads out of them.
const QHash<QString, QString> kCoveringPages{
    {QStringLiteral("/memories-player"), QStringLiteral("memoriesCloseButton")}};

bool hasPointerHandler(QQuickItem* item) {
    for (QObject* child : item->children())
        if (child->inherits("QQuickPointerHandler"))
            return true;
    return false;
}

// What a user sees and clicks at a point of the scene: the topmost item, in painting order, that
// draws something or takes the pointer there; plain containers let the search go on beneath them.
QQuickItem* topmostAt(QQuickItem* item, const QPointF& scenePoint) {
    if (!item->isVisible() || item->opacity() <= 0)
        return nullptr;
    const QPointF local = item->mapFromScene(scenePoint);
    if (item->clip() && !item->contains(local))
        return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem* hit = topmostAt(*it, scenePoint))
            return hit;
    // The window's overlay passes the pointer on unless a popup is open; an open one's items and its
    // barrier are its children, found above.
    if (item->inherits("QQuickOverlay"))
        return nullptr;
    const bool takesPart = item->flags().testFlag(QQuickItem::ItemHasContents) ||
                           item->acceptedMouseButtons() != Qt::NoButton || item->acceptHoverEvents() ||
                           hasPointerHandler(item);
    return takesPart && item->contains(local) ? item : nullptr;
}

QQuickItem* sceneRoot(QQuickWindow* window) {
    QQuickItem* root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return root;
}

QQuickItem* findInTree(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findInTree(child, name))
            return found;
    return nullptr;
}

QPointF centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

QString describe(QQuickItem* item) {
    if (!item)
        return QStringLiteral("nothing");
    QString path;
    for (QQuickItem* up = item; up && path.count(QLatin1Char('<')) < 4; up = up->parentItem())
        path +=
            QStringLiteral("%1 '%2' < ").arg(QLatin1String(up->metaObject()->className()), up->objectName());
    return path;
}

QString shotName(const QString& target) {
    QString name = target.section(QLatin1Char('/'), -1);
    name.replace(QStringLiteral(".qml"), QString());
    return QStringLiteral("title_bar_") + (name.isEmpty() ? QStringLiteral("start") : name) +
           QStringLiteral(".png");
}

} // namespace

class TestWindowChromeUi : public QObject {
    Q_OBJECT
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::shared_ptr<RecordingQuickWindowManager> windowManager;

    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst()); }
    QQuickItem* navigator() const { return window()->findChild<QQuickItem*>(QStringLiteral("appNavigator")); }
    QQuickItem* top() const { return navigator()->property("currentItem").value<QQuickItem*>(); }
    QQuickItem* chrome() const { return findInTree(navigator(), QStringLiteral("windowChrome")); }

    bool showsHome() {
        return QTest::qWaitFor([this] {
            QQuickItem* page = top();
            return page && page->property("routeName").toString() == AppNavigationImpl::kHome &&
                   navigator()->property("depth").toInt() == 1;
        });
    }

private slots:
    void initTestCase() {
        sl().reset();
        platform = std::make_unique<TestPlatform>();
        windowManager = std::make_shared<RecordingQuickWindowManager>();
        platform->windowManager = windowManager;
        server = std::make_unique<StandinServer>();
        registerAllStandinRoutes(*server);
        QVERIFY(server->start());
        ApiSettings::overrideBaseUrlForTesting(server->baseUrl());
        auto& store = server->state<StandinAuthStore>();
        StandinAccount& account = store.addAccount(QStringLiteral("ada"), QStringLiteral("ada@quillane.test"),
                                                   QStringLiteral("secret-1"));
        platform->signIn(store.issueToken(account.id), account.email);

        engine = std::make_unique<QQmlApplicationEngine>();
        await(Quillane::startup(*engine, platform->registry()));
        QVERIFY(!engine->rootObjects().isEmpty());
        QTRY_VERIFY(window()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->size(), QSize(1280, 800));
        QVERIFY(showsHome());
        QVERIFY(pagesAtRest(window()));
    }
    void cleanupTestCase() {
        engine.reset();
        ApiSettings::overrideBaseUrlForTesting(std::nullopt);
        server.reset();
        sl().reset();
    }

    void titleBarOverEveryPage_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QVariant>("argument");
        const auto routes = sl().get<IAppNavigation>();
        QStringList names = routes->routeNames();
        names.sort();
        QVERIFY(names.size() >= 20);
        for (const QString& name : names) {
            // A route that needs its argument is given one of the type it takes.
            const QByteArray type = routes->route(name).argumentType;
            const QVariant argument = type.isEmpty() || type == AppRoute::kWholeNumber
                                          ? QVariant(1)
                                          : QVariant(QMetaType::fromName(type));
            QTest::newRow(qPrintable(name)) << name << argument;
        }
        for (const QString& address : kPagesByAddress)
            QTest::newRow(qPrintable(address.section(QLatin1Char('/'), -1))) << address << QVariant();
    }
    void titleBarOverEveryPage() {
        QFETCH(QString, target);
        QFETCH(QVariant, argument);
        auto navigation = sl().get<INavigationService>();
        navigation->navigateToHomeView();
        QVERIFY(showsHome());
        QVERIFY(pagesAtRest(window()));
        QQuickItem* home = top();

        navigation->openOnTop(target, argument);
        QTRY_VERIFY(top() != home);
        // The start page moves on by itself (with a session, to the home): the bar is checked over
        // the page it leads to.
        if (target == AppNavigationImpl::kStartup)
            QVERIFY(showsHome());
        QVERIFY(pagesAtRest(window()));
        QTest::qWait(50); // the page's first frame
        QQuickItem* page = top();
        QVERIFY(page);
        const bool covers = page->property("coversWindowChrome").toBool();
        QCOMPARE(covers, kCoveringPages.contains(target));
        shoot(window(), shotName(target));

        if (covers) {
            // The bar is hidden; the page's own control leads back to the home.
            QTRY_VERIFY(!chrome()->isVisible());
            QQuickItem* out = findInTree(page, kCoveringPages.value(target));
            QVERIFY(out && out->isVisible());
            QCOMPARE(topmostAt(sceneRoot(window()), centreOf(out)) == out ||
                         out->isAncestorOf(topmostAt(sceneRoot(window()), centreOf(out))),
                     true);
            QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(out).toPoint());
            QVERIFY(showsHome());
            return;
        }

        QVERIFY(chrome() && chrome()->isVisible());
        // Each control is the topmost thing at its centre and takes the click.
        const QList<QPair<QString, QString>> controls{
            {QStringLiteral("windowButton_close"), QStringLiteral("close")},
            {QStringLiteral("windowButton_minimize"), QStringLiteral("minimize")},
            {QStringLiteral("windowButton_maximize"), QStringLiteral("maximize")},
            {QStringLiteral("dragArea"), QStringLiteral("drag")}};
        for (const auto& [name, call] : controls) {
            QQuickItem* control = findInTree(chrome(), name);
            QVERIFY2(control, qPrintable(name));
            const QPointF at = centreOf(control);
            QQuickItem* hit = topmostAt(sceneRoot(window()), at);
            QVERIFY2(hit == control || control->isAncestorOf(hit),
                     qPrintable(QStringLiteral("%1 at %2,%3 is under %4")
                                    .arg(name)
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(describe(hit))));
            windowManager->calls.clear();
            QTest::mousePress(window(), Qt::LeftButton, {}, at.toPoint());
            QTest::mouseRelease(window(), Qt::LeftButton, {}, at.toPoint());
            QTRY_COMPARE(windowManager->calls, QStringList{call});
        }
        // The page itself is still the one on top.
        QCOMPARE(top(), page);
    }

    // The full-window preview of an edit version opens in the overlay (above the edit history
    // dialog), below the bar: the bar stays drawn above it.
    void versionPreviewLeavesTheBarInSight() {
        auto navigation = sl().get<INavigationService>();
        navigation->navigateToHomeView();
        QVERIFY(showsHome());
        QVERIFY(pagesAtRest(window()));
        QQmlExpression open(
            qmlContext(top()), top(),
            QStringLiteral("EditVersionPreviewPage.show(this, { versionNo: 2, isActive: true, "
                           "thumbUrl: '', resolution: '640 × 480', fileSize: 2048 })"));
        QObject* preview = open.evaluate().value<QObject*>();
        QVERIFY2(!open.hasError(), qPrintable(open.error().toString()));
        QVERIFY(preview);
        QTRY_VERIFY(preview->property("opened").toBool());
        QCOMPARE(preview->property("y").toReal(), chrome()->height());
        QCOMPARE(preview->property("height").toReal(), window()->height() - chrome()->height());
        for (const QString& name : {QStringLiteral("windowButton_close"),
                                    QStringLiteral("windowButton_minimize"), QStringLiteral("dragArea")}) {
            QQuickItem* control = findInTree(chrome(), name);
            QQuickItem* hit = topmostAt(sceneRoot(window()), centreOf(control));
            QVERIFY2(hit == control || control->isAncestorOf(hit),
                     qPrintable(name + QStringLiteral(" is under ") + describe(hit)));
        }
        shoot(window(), QStringLiteral("title_bar_version_preview.png"));
        const QPointer<QObject> shown(preview); // it goes once closed
        QMetaObject::invokeMethod(preview, "close");
        QTRY_VERIFY(!shown || !shown->property("visible").toBool());
    }
};

QTEST_MAIN(TestWindowChromeUi)
#include "tst_window_chrome_ui.moc"
