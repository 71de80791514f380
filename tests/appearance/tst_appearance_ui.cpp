// The coach marks, the tour page and its launcher under a display, in the real QML with the
// application's locator. Set QUILLANE_SHOTS_DIR to keep pictures of them.
#include "async_test.h"
#include "fakes.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/design/coach_marks.h"
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "presentation/navigation/navigation_service.h"
#include "presentation/service_locator/injection.h"
#include "presentation/tutorial/tutorial_launcher.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Records the pages pushed and whether the tour's flag was already stored at that moment.
class RecordingNavigation : public INavigationService {
public:
    // Must be set before the first openOnTop(), which dereferences it. init() does so with the
    // service from the freshly filled locator.
    std::shared_ptr<IAppearanceConfigService> appearance;
    // Holds file names alone, without the path, and grows in step with flagAtPush: equal indexes
    // belong to the same push.
    QStringList pushed;
    QList<bool> flagAtPush;

    // Claims a navigator although there is none, so that code which asks first goes on to the
    // push.
    bool hasNavigator() const override { return true; }
    QCoro::Task<void> navigateToStartupView() override { co_return; }
    QCoro::Task<void> navigateToHomeView() override { co_return; }
    QCoro::Task<void> navigateToSigninView() override { co_return; }
    QCoro::Task<void> navigateToSignupView() override { co_return; }
    QCoro::Task<void> navigateToSocialPassword(QVariant) override { co_return; }
    QCoro::Task<void> navigateToArchiveExport() override { co_return; }
    // The body has no suspension point and a QCoro task starts running when it is called, so the
    // flag is read at the very moment of the push. The empty result looks like a page closed
    // without an answer.
    QCoro::Task<QVariant> openOnTop(QString target, QVariant) override {
        pushed << QUrl(target).fileName();
        flagAtPush << appearance->tutorialSeen();
        co_return QVariant();
    }
    QCoro::Task<QVariant> replaceTop(QString, QVariant) override { co_return QVariant(); }
};

// Three keyed targets (the second not mounted), a help button, and a tall target for low windows.
const char* kCoachWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 900
        height: 640
        visible: true
        color: Theme.colors.background
        property int targetTaps: 0
        property var tourLayer: null
        property bool tall: false
        Rectangle {
            objectName: "upperTarget"
            CoachMark.key: CoachMarkKeys.geoTitleKey
            x: 40; y: 60; width: 200; height: tall ? 440 : 40
            color: Theme.colors.surface2
            MouseArea { anchors.fill: parent; onClicked: targetTaps += 1 }
        }
        Loader {
            active: false
            sourceComponent: Rectangle { CoachMark.key: CoachMarkKeys.familiesTitleKey; width: 50; height: 50 }
        }
        Rectangle {
            objectName: "lowerTarget"
            CoachMark.key: CoachMarkKeys.albumsLayoutKey
            x: 500; y: 540; width: 120; height: 40
            color: Theme.colors.surface2
        }
        Rectangle {
            // Joined but never laid out.
            CoachMark.key: CoachMarkKeys.familiesCreateKey
            width: 0; height: 0
        }
        Rectangle {
            CoachMark.key: CoachMarkKeys.familyDetailTitleKey
            visible: false
            width: 40; height: 40
        }
        CoachMarkHelpButtonWidget {
            objectName: "help"
            x: 820; y: 20
            targets: function() {
                return [
                    { key: CoachMarkKeys.geoTitleKey, title: "Upper", body: "The upper target." },
                    { key: CoachMarkKeys.familiesTitleKey, title: "Missing", body: "Not mounted." },
                    { key: CoachMarkKeys.albumsLayoutKey, title: "Lower", body: "The lower target.", circular: true }
                ]
            }
            onTourShown: function(shown) { tourLayer = shown }
        }
    }
)";

// A stack with one item at the bottom, so a depth of 1 means that no tour is open. open() lets the
// test push a page by URL from C++.
const char* kTourWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 1100
        height: 760
        visible: true
        color: Theme.colors.background
        function open(page) { stack.push(page) }
        StackView {
            id: stack
            objectName: "stack"
            anchors.fill: parent
            initialItem: Item { objectName: "below" }
        }
    }
)";

// The launcher's visibility hangs on leaveAtOnce. Given as an initial property it hides the
// launcher before a frame has been drawn; left at false, the launcher stays on screen.
const char* kLauncherWindow = R"(
    import QtQuick
    import Quillane
    Window {
        width: 400
        height: 300
        visible: true
        TutorialLauncher { objectName: "launcher"; anchors.fill: parent; visible: !leaveAtOnce }
        property bool leaveAtOnce: false
    }
)";

// Walks the visual tree depth first, parents before children, hidden items included. It follows
// childItems() and not QObject children, so an item is found where it is shown, whoever owns it.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}
} // namespace

// One object serves the whole run, so m_platform and its preferences live across the tests, while
// init() and cleanup() renew the locator, the recorder and the engine around each one. The engine
// owns the window that load() creates, and the helpers below work on that window, so they need a
// successful load() first.
class TestAppearanceUi : public QObject {
    Q_OBJECT
    TestPlatform m_platform;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::shared_ptr<RecordingNavigation> m_navigation;

    // Null when nothing was loaded or the root is not a window; load() relies on that to report a
    // failure.
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0)); }
    // Finds the first match that is actually visible, parents taken into account. A hidden control
    // counts as missing, which is what the tests use when they expect !find(...). The search
    // starts at the window's root item, so it reaches the overlay's content as well.
    QQuickItem* find(const QString& name) const {
        QList<QQuickItem*> items;
        collect(window()->contentItem(), items);
        for (auto* item : items)
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // May be called again within a test; assigning the new engine destroys the old one together
    // with its window. The engine must be configured before loadData(), which resolves the
    // imports, and the exposure wait is needed before mouse events and screenshots make sense.
    bool load(const char* qml) {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::configureEngine(*m_engine);
        m_engine->loadData(qml);
        return window() && QTest::qWaitForWindowExposed(window());
    }
    // Clicks the given point in the item's own coordinates, or its centre when x is negative, as
    // in the default. The point is mapped to the scene because the event is sent to the window.
    // With a null item the failed check leaves just this helper: the test is marked as failed, but
    // the caller carries on.
    void click(QQuickItem* item, QPointF at = {-1, -1}) {
        QVERIFY(item);
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(window(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    }
    // The marker text makes a missing or hidden item show up in the failure message as something
    // other than an empty label.
    QString textOf(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    // Does nothing unless the directory variable is set, so ordinary runs skip both the wait and
    // the grab.
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(300); // colour fades settle, for the picture only
        QVERIFY(window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

private slots:
    void init() {
        sl().reset();
        // The store outlives a test, so the tour's flag from an earlier one would otherwise keep
        // the launcher quiet here.
        m_platform.preferences->values.clear();
        await(initializeDependencies(sl(), m_platform.registry()));
        m_navigation = std::make_shared<RecordingNavigation>();
        m_navigation->appearance = sl().get<IAppearanceConfigService>();
        // Registered last, so that it takes the place of the navigation service set up by
        // initializeDependencies().
        sl().registerSingleton<INavigationService>(m_navigation);
    }
    // The engine goes first: its QML objects may still use services, which have to exist until the
    // window is gone.
    void cleanup() {
        m_engine.reset();
        sl().reset();
    }

    // The help button offers three targets, of which the second sits in an inactive Loader. It
    // must not appear as an empty step, so the counter starts at "1 / 2" and the numbering covers
    // just the targets that can be shown.
    void coachMarksSkipWhatIsNotOnScreenAndStepThroughTheRest() {
        QVERIFY(load(kCoachWindow));
        click(find(QStringLiteral("help")));
        QQuickItem* layer = window()->property("tourLayer").value<QQuickItem*>();
        QVERIFY(layer);
        // Over everything, in the window's overlay layer.
        QVERIFY(layer->parentItem()->inherits("QQuickOverlay"));
        QCOMPARE(textOf(QStringLiteral("coachMarkCounter")), QStringLiteral("1 / 2"));
        QCOMPARE(textOf(QStringLiteral("coachMarkTitle")), QStringLiteral("Upper"));
        QCOMPARE(find(QStringLiteral("coachMarkNext"))->property("label").toString(), QStringLiteral("Next"));
        QQuickItem* upper = find(QStringLiteral("upperTarget"));
        QQuickItem* card = find(QStringLiteral("coachMarkCard"));
        // Below the upper target.
        QCOMPARE(card->y(), upper->y() + upper->height() + 12);
        shoot(QStringLiteral("coach-upper"));

        // A tap on the spotlight advances; the control under it gets nothing.
        click(upper);
        QCOMPARE(window()->property("targetTaps").toInt(), 0);
        QCOMPARE(textOf(QStringLiteral("coachMarkCounter")), QStringLiteral("2 / 2"));
        QCOMPARE(find(QStringLiteral("coachMarkNext"))->property("label").toString(), QStringLiteral("Done"));
        QQuickItem* lower = find(QStringLiteral("lowerTarget"));
        // The target starts at 540, so the card's lower edge must lie at 528, whatever height its
        // text gives it.
        QCOMPARE(card->y() + card->height(), lower->y() - 12); // above the lower target
        shoot(QStringLiteral("coach-lower"));

        // On the last step a tap on the dim ends the tour like Done.
        click(find(QStringLiteral("coachMarkDim")), QPointF(20, 20));
        // The layer may take a moment to go, hence the polling. Once it has been destroyed the
        // window's property reads as null.
        QTRY_VERIFY(window()->property("tourLayer").value<QQuickItem*>() == nullptr);
        // The counterpart of the tap above: with the tour gone the same click reaches the control,
        // which shows that it was the layer that held it back.
        click(upper);
        QCOMPARE(window()->property("targetTaps").toInt(), 1);
    }

    // Four ways for a key to have nothing to show: its item sits in an inactive Loader, has zero
    // size, is invisible, or does not exist in this window at all. show() must then give a false
    // result and leave no layer behind.
    void coachMarksShowNothingWithoutALiveTarget() {
        QVERIFY(load(kCoachWindow));
        QQuickItem* help = find(QStringLiteral("help"));
        QVariantList targets;
        for (const char* key :
             {"familiesTitleKey", "familiesCreateKey", "familyDetailTitleKey", "searchFieldKey"})
            targets << QVariantMap{{QStringLiteral("key"), QLatin1String(key)},
                                   {QStringLiteral("title"), QStringLiteral("x")}};
        QVERIFY(!CoachMarkOverlay::create(nullptr, nullptr)->show(help, targets));
        QVERIFY(!find(QStringLiteral("coachMarkLayer")));
    }

    // The tall target runs from 60 to 500 in a window 640 high, which leaves 128 below the gap of
    // 12. The card's height depends on its laid-out text, so the test checks the limits and not an
    // exact position.
    void coachCardStaysInsideALowWindowForATallTarget() {
        QVERIFY(load(kCoachWindow));
        // Set before the tour opens, so that the first placement already deals with the tall
        // target.
        window()->setProperty("tall", true);
        click(find(QStringLiteral("help")));
        QQuickItem* card = find(QStringLiteral("coachMarkCard"));
        QVERIFY(card);
        QVERIFY(card->y() >= 0);
        QVERIFY(card->y() + card->height() <= window()->height());
        shoot(QStringLiteral("coach-tall-target"));
        // Its buttons stay reachable: Skip ends the tour.
        click(find(QStringLiteral("coachMarkSkip")));
        QTRY_VERIFY(!find(QStringLiteral("coachMarkLayer")));
    }

    // The cubit's index is the single source for the page: buttons, labels and the pager's
    // position follow it, and a swipe feeds back into it. pagerAnimations counts the moves the
    // page animates itself, which separates a programmed move from a swipe.
    void tourControlsFollowTheStep() {
        QVERIFY(load(kTourWindow));
        QQuickItem* stack = find(QStringLiteral("stack"));
        // The argument is wrapped as a QVariant because an untyped parameter of a QML function is
        // exposed to C++ with that type.
        QVERIFY(QMetaObject::invokeMethod(
            window(), "open", Q_ARG(QVariant, QVariant::fromValue(TutorialLauncher::tutorialPage()))));
        // Waits for the push transition as well, since clicks aimed at a page that is still moving
        // could miss.
        QTRY_VERIFY(find(QStringLiteral("tutorialPage")) && !stack->property("busy").toBool());
        QQuickItem* page = find(QStringLiteral("tutorialPage"));
        QObject* cubit = page->property("cubit").value<QObject*>();
        QCOMPARE(cubit->property("count").toInt(), 11);
        QVERIFY(find(QStringLiteral("tutorialSkip")));
        QVERIFY(!find(QStringLiteral("tutorialBack")));
        QCOMPARE(find(QStringLiteral("tutorialNext"))->property("label").toString(), QStringLiteral("Next"));
        shoot(QStringLiteral("tour-step-1"));

        click(find(QStringLiteral("tutorialNext")));
        QCOMPARE(cubit->property("index").toInt(), 1);
        QVERIFY(find(QStringLiteral("tutorialBack")));
        QCOMPARE(page->property("pagerAnimations").toInt(), 1);

        // Jumps through the cubit and not through a button, to show that the pager follows the
        // index whoever changes it. Index 3 is step 4.
        QVERIFY(QMetaObject::invokeMethod(cubit, "goTo", Q_ARG(int, 3)));
        QQuickItem* pager = find(QStringLiteral("tutorialPager"));
        // The pager has to be at rest on its page before the swipe; the animation count taken next
        // is the baseline for the checks after it.
        QTRY_COMPARE(pager->property("contentX").toReal(), 3 * pager->width());
        const int animations = page->property("pagerAnimations").toInt();

        // A swipe from step 4 to step 5 sets the index; the pager needs no animation of its own.
        const QPoint start = pager->mapToScene(QPointF(pager->width() * 0.8, pager->height() / 2)).toPoint();
        QTest::mousePress(window(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(window(), start - QPoint(step * 50, 0), 10);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, start - QPoint(600, 0), 10);
        QTRY_COMPARE(cubit->property("index").toInt(), 4);
        QTRY_VERIFY(!pager->property("moving").toBool());
        // Compared only after the movement has ended; the page must then sit exactly on its
        // boundary, 4 widths in.
        QCOMPARE(pager->property("contentX").toReal(), 4 * pager->width());
        QCOMPARE(page->property("pagerAnimations").toInt(), animations);
        // Next then animates to step 6.
        click(find(QStringLiteral("tutorialNext")));
        QCOMPARE(cubit->property("index").toInt(), 5);
        QCOMPARE(page->property("pagerAnimations").toInt(), animations + 1);
        QTRY_COMPARE(pager->property("contentX").toReal(), 5 * pager->width());

        // Index 10 is the last of the eleven steps: Skip disappears and Next turns into Done.
        QVERIFY(QMetaObject::invokeMethod(cubit, "goTo", Q_ARG(int, 10)));
        QTRY_VERIFY(!find(QStringLiteral("tutorialSkip")));
        QCOMPARE(find(QStringLiteral("tutorialNext"))->property("label").toString(), QStringLiteral("Done"));
        QTRY_COMPARE(pager->property("contentX").toReal(), 10 * pager->width());
        shoot(QStringLiteral("tour-step-11"));
        // Done pops the tour and stores nothing.
        click(find(QStringLiteral("tutorialNext")));
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        // Closing the page does not mark the tour as seen. That is the launcher's job, as the next
        // test shows.
        QVERIFY(!sl().get<IAppearanceConfigService>()->tutorialSeen());
    }

    // The flag has to be stored before the page is pushed, so that the tour counts as seen even if
    // it is interrupted. flagAtPush captures exactly that moment.
    void launcherShowsTheTourOnceWithTheFlagStoredFirst() {
        QVERIFY(load(kLauncherWindow));
        QTRY_COMPARE(m_navigation->pushed, QStringList{QStringLiteral("TutorialPage.qml")});
        QCOMPARE(m_navigation->flagAtPush, QList<bool>{true});
        // Placed on screen again (a later sign-in): the flag is set, nothing is pushed.
        QVERIFY(load(kLauncherWindow));
        // The launcher acts after a frame, so expecting no push means something only once a frame
        // has been drawn. update() asks for one, because an unchanged window need not draw again
        // by itself.
        QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
        window()->update();
        QTRY_VERIFY(!frames.isEmpty());
        QCoreApplication::processEvents(); // the launcher's check is queued after the frame
        QCOMPARE(m_navigation->pushed.size(), 1);
    }

    // A launcher that is hidden before its first frame must neither push the tour nor use up the
    // flag, so that the tour can still be shown later.
    void launcherLeftBeforeItsFirstFrameShowsNothing() {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        Quillane::configureEngine(*m_engine);
        QQmlComponent component(m_engine.get());
        component.setData(kLauncherWindow, QUrl());
        // load() has no way to pass initial properties, so the window is created by hand. The
        // property is set during creation, before a frame can be drawn. The result belongs to the
        // caller and is not among the engine's root objects, which is why window() is not used
        // here.
        QObject* created = component.createWithInitialProperties({{QStringLiteral("leaveAtOnce"), true}});
        QVERIFY(created);
        auto* shown = qobject_cast<QQuickWindow*>(created);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QSignalSpy frames(shown, &QQuickWindow::frameSwapped);
        shown->update();
        QTRY_VERIFY(!frames.isEmpty());
        QCoreApplication::processEvents(); // the launcher's check is queued after the frame
        QVERIFY(m_navigation->pushed.isEmpty());
        QVERIFY(!sl().get<IAppearanceConfigService>()->tutorialSeen());
        // Deleted while the engine that created it still exists; cleanup() drops the engine
        // afterwards.
        delete created;
    }
};

QTEST_MAIN(TestAppearanceUi)
#include "tst_appearance_ui.moc"
