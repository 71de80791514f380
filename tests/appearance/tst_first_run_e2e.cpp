// A fresh installation driven as a user would, in the real root view against the stand-in: the
// appearance onboarding, sign-in in the chosen language, the tour once, the gallery header's coach
// marks and the two pickers as pages. Set QUILLANE_SHOTS_DIR to keep pictures of every step.
#include "async_test.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "domain/auth/auth_usecases.h"
#include "l10n/app_localizations.h"
#include "presentation/navigation/navigation_service.h"
#include "standin_auth.h"
#include "standin_server.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kEmail = QStringLiteral("ada@quillane.test");
const QString kPassword = QStringLiteral("correct horse 7");

// Pre-order walk of the visual tree: an item comes before its children, hidden ones are included,
// and callers filter by visibility.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    out.append(item);
    for (auto* child : item->childItems())
        collect(child, out);
}
} // namespace

// One test function walks through a whole installation, since each stage depends on what the one
// before it stored. The platform and the server live as long as the class while start() replaces
// the engine, so preferences and the session outlast a restart. The helpers look items up by
// object name and send mouse and key events to the window; most checks poll, because pages, texts
// and colours change over several turns of the event loop.
class TestFirstRunE2e : public QObject {
    Q_OBJECT
    TestPlatform m_platform;
    StandinServer m_server;
    // Declared after the platform and the server, so it is destroyed before them.
    std::unique_ptr<QQmlApplicationEngine> m_engine;

    QQuickWindow* window() const {
        return m_engine && !m_engine->rootObjects().isEmpty()
                   ? qobject_cast<QQuickWindow*>(m_engine->rootObjects().first())
                   : nullptr;
    }
    // Needs a loaded window: unlike window(), it does not tolerate null, so call it and the
    // finders built on it only after start().
    QList<QQuickItem*> items() const {
        QList<QQuickItem*> all;
        collect(window()->contentItem(), all);
        return all;
    }
    // The first visible item of that name, pages and overlays included.
    QQuickItem* find(const QString& name) const {
        // The tree is walked afresh on each call because pages come and go. isVisible() takes the
        // ancestors into account, so an item inside a hidden page is passed over.
        for (auto* item : items())
            if (item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // The whole text must match, letter case aside, so a label that is displayed in capitals still
    // counts.
    bool showsText(const QString& text) const {
        for (auto* item : items())
            if (item->isVisible() &&
                item->property("text").toString().compare(text, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    QQuickItem* navigator() const { return find(QStringLiteral("appNavigator")); }
    QQuickItem* currentPage() const {
        return navigator() ? navigator()->property("currentItem").value<QQuickItem*>() : nullptr;
    }
    QString currentRoute() const {
        QQuickItem* page = currentPage();
        return page ? page->property("routeName").toString() : QString();
    }
    QString currentPageName() const { return currentPage() ? currentPage()->objectName() : QString(); }
    // False while the navigator is busy or absent. Wait for it before clicking on a page that has
    // just been opened, as its items may still be moving.
    bool settled() const { return navigator() && !navigator()->property("busy").toBool(); }
    // Unlike currentRoute(), this needs the navigator to exist.
    int depth() const { return navigator()->property("depth").toInt(); }

    // Scrolls the nearest scrolling column so that the item is in view, as the wheel would.
    static void scrollIntoView(QQuickItem* item) {
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            // List views are flickables too, but they are skipped in favour of the scrolling
            // column around them.
            if (!up->inherits("QQuickFlickable") || up->inherits("QQuickListView"))
                continue;
            auto* content = up->property("contentItem").value<QQuickItem*>();
            // Coordinates inside the content do not depend on the present scroll position, so they
            // compare directly with contentY.
            const QRectF inContent =
                item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
            const qreal contentY = up->property("contentY").toReal();
            // An item already wholly in view is left alone.
            if (inContent.top() >= contentY && inContent.bottom() <= contentY + up->height())
                return;
            // The item is centred as far as the content allows: in a view 600 high over content of
            // 1000, an item centred at 900 asks for 900 - 300 = 600 and gets the limit, 400.
            // Content shorter than the view gives a limit of 0.
            const qreal most = std::max(0.0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", std::clamp(inContent.center().y() - up->height() / 2, 0.0, most));
            return;
        }
    }
    void click(const QString& name) {
        QQuickItem* item = nullptr;
        QTRY_VERIFY2((item = find(name)) != nullptr, qPrintable(name));
        scrollIntoView(item);
        // Taken after the scroll, which moves the item within the scene. The event goes to the
        // window, so whatever lies on top at that point receives it, as with a real mouse.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void typeInto(QQuickItem* field, const QString& text) {
        QVERIFY(field);
        const QPointF centre = field->mapToScene(QPointF(field->width() / 2, field->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
        // Key events go to the window and from there to the focused item; typing before the focus
        // arrives would lose the first characters. The helper does not clear text already in the
        // field.
        QTRY_VERIFY(field->hasActiveFocus());
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    void shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
        // Returns before the wait, so runs without pictures are not slowed down.
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(400); // slides and colour fades settle, for the picture only
        QVERIFY(window()->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    void start() {
        // The old engine goes before the services its pages may still use, and the locator is
        // emptied before startup fills it again. m_platform is kept, which makes a second call a
        // restart and not a fresh installation.
        m_engine.reset();
        sl().reset();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        await(Quillane::startup(*m_engine, m_platform.registry()));
        QVERIFY(window());
        QTRY_VERIFY(window()->isVisible());
        // Clicks, focus and grabbed pictures need a window that is really exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }
    // The home is shown and, after its first frames, nothing was pushed over it.
    void expectHomeWithoutTour() {
        QTRY_COMPARE(currentRoute(), QStringLiteral("/home-view"));
        QTRY_VERIFY(settled());
        // The spy is set up before the update is requested, so the swap cannot be missed. Once a
        // frame is out and the pending events have run, a tour started by the first frames would
        // show as a depth of 2.
        QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
        window()->update();
        QTRY_VERIFY(frames.count() >= 1);
        QCoreApplication::processEvents();
        QTRY_VERIFY(settled());
        QCOMPARE(depth(), 1);
        QCOMPARE(currentRoute(), QStringLiteral("/home-view"));
    }
    void signInThroughTheForm() {
        QTRY_COMPARE(currentRoute(), QStringLiteral("/signin-view"));
        QTRY_VERIFY(settled());
        // The named items are wrappers; the input that takes the focus is in their "field"
        // property.
        typeInto(find(QStringLiteral("signinEmail"))->property("field").value<QQuickItem*>(), kEmail);
        typeInto(find(QStringLiteral("signinPassword"))->property("field").value<QQuickItem*>(), kPassword);
        click(QStringLiteral("signinButton"));
    }
    void runGalleryCoachMarks(const QString& theme) {
        QTRY_VERIFY(find(QStringLiteral("galleryHelpButton")));
        click(QStringLiteral("galleryHelpButton"));
        QQuickItem* counter = nullptr;
        QTRY_VERIFY((counter = find(QStringLiteral("coachMarkCounter"))) != nullptr);
        QCOMPARE(counter->property("text").toString(), QStringLiteral("1 / 4"));
        shoot(QStringLiteral("e2e-coach-navigation-") + theme);
        // Three presses lead from "1 / 4" to "4 / 4", and a fourth closes the layer. Waiting for
        // the counter each time keeps a press from landing before the previous step is shown.
        for (int step = 2; step <= 4; ++step) {
            click(QStringLiteral("coachMarkNext"));
            QTRY_COMPARE(find(QStringLiteral("coachMarkCounter"))->property("text").toString(),
                         QString::number(step) + QStringLiteral(" / 4"));
        }
        shoot(QStringLiteral("e2e-coach-search-") + theme);
        click(QStringLiteral("coachMarkNext")); // Done
        QTRY_VERIFY(!find(QStringLiteral("coachMarkLayer")));
    }

private slots:
    void initTestCase() {
        registerAllStandinRoutes(m_server);
        QVERIFY(m_server.start());
        // The address is read once the server has started, and set before start() brings up the
        // app.
        ApiSettings::overrideBaseUrlForTesting(m_server.baseUrl());
        m_server.state<StandinAuthStore>().addAccount(QStringLiteral("Ada"), kEmail, kPassword);
    }
    void cleanupTestCase() {
        m_engine.reset();
        sl().reset();
    }

    void firstRunToTourAndCoachMarks() {
        // Expected German texts come from the app's own localizations, so rewording a translation
        // does not break the test.
        const auto de = AppLocalizations::forLanguageCode(QStringLiteral("de"));
        start();
        QTRY_COMPARE(currentRoute(), QStringLiteral("/appearance-onboarding"));
        QTRY_VERIFY(settled());
        QTRY_VERIFY(find(QStringLiteral("onboardingTheme_system"))->property("selected").toBool());
        QVERIFY(find(QStringLiteral("languageRow_en"))->property("selected").toBool());
        shoot(QStringLiteral("e2e-onboarding-fresh"));

        // Dark and Deutsch take effect at once.
        click(QStringLiteral("onboardingTheme_dark"));
        click(QStringLiteral("languageRow_de"));
        QTRY_COMPARE(find(QStringLiteral("appearanceOnboardingTitle"))->property("text").toString(),
                     de->settingsSectionAppearance());
        QVERIFY(showsText(de->appearanceOnboardingContinue()));
        QTRY_VERIFY(find(QStringLiteral("languageRow_de"))->property("selected").toBool());
        // The choice is exclusive: picking German must also clear English.
        QVERIFY(!find(QStringLiteral("languageRow_en"))->property("selected").toBool());
        QVERIFY(find(QStringLiteral("onboardingTheme_dark"))->property("selected").toBool());
        // Polled because the colour may fade. Qt reads eight digits as alpha, red, green, blue: FF
        // is opaque, then 14, 15, 16.
        QTRY_COMPARE(window()->color(), QColor(QStringLiteral("#FF0E0F10")));
        shoot(QStringLiteral("e2e-onboarding-dark-deutsch"));

        // Continue leads through the start page to sign-in, in German.
        click(QStringLiteral("appearanceOnboardingContinue"));
        QTRY_COMPARE(currentRoute(), QStringLiteral("/signin-view"));
        QTRY_VERIFY(showsText(de->signIn()));
        // A depth of 1 means that sign-in replaced the onboarding, leaving nothing to go back to.
        QCOMPARE(depth(), 1);
        shoot(QStringLiteral("e2e-signin-german"));

        // Signing in shows the home, then the tour over it.
        signInThroughTheForm();
        // Three things must happen within this wait, the sign-in, the home and the tour, hence
        // more than the default five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(currentPageName(), QStringLiteral("tutorialPage"), 15000);
        QTRY_VERIFY(settled());
        QCOMPARE(depth(), 2);
        // The tour counts as seen while its first step is still open, so leaving it early does not
        // bring it back.
        QVERIFY(m_platform.preferences->values.value(AppearanceConfigServiceImpl::kTutorialKey).toBool());
        QVERIFY(showsText(de->tutorialWelcomeTitle()));
        QVERIFY(find(QStringLiteral("tutorialSkip")));
        QVERIFY(!find(QStringLiteral("tutorialBack")));
        shoot(QStringLiteral("e2e-tour-step-1"));
        click(QStringLiteral("tutorialNext"));
        QTRY_VERIFY(find(QStringLiteral("tutorialBack")));
        shoot(QStringLiteral("e2e-tour-step-2"));
        // One press has already led to step 2; these nine lead to step 11, the last, which has no
        // Skip.
        for (int step = 3; step <= 11; ++step)
            click(QStringLiteral("tutorialNext"));
        QTRY_VERIFY(!find(QStringLiteral("tutorialSkip")));
        QTRY_COMPARE(find(QStringLiteral("tutorialNext"))->property("label").toString(), de->tutorialDone());
        shoot(QStringLiteral("e2e-tour-step-11"));
        // Back returns to step 10, where Skip is visible again; click() waits for it to appear.
        click(QStringLiteral("tutorialBack"));
        click(QStringLiteral("tutorialSkip"));
        QTRY_COMPARE(currentRoute(), QStringLiteral("/home-view"));
        QTRY_COMPARE(depth(), 1);

        // Restarting shows no tour.
        start();
        expectHomeWithoutTour();

        // Nor does signing out and in again.
        // (The profile screen's sign-out is not built yet: its two steps, from the sign-in page.)
        sl().get<INavigationService>()->navigateToSigninView();
        QTRY_COMPARE(currentRoute(), QStringLiteral("/signin-view"));
        // Held in a local so that the use case outlives its asynchronous call.
        const auto logout = sl().get<LogoutUsecase>();
        auto signedOut = (*logout)();
        QVERIFY(await(std::move(signedOut)).ok());
        signInThroughTheForm();
        expectHomeWithoutTour();
        QCOMPARE(m_platform.preferences->values.value(AppearanceConfigServiceImpl::kOnboardingKey).toBool(),
                 true);

        // The gallery header's help button: four steps, dark and then light.
        runGalleryCoachMarks(QStringLiteral("dark"));
        // A raw pointer that relies on the locator keeping the service: do not use it after
        // another start().
        auto* navigation = sl().get<NavigationServiceImpl>().get();
        navigation->open(QStringLiteral("qrc:/Quillane/presentation/theme_settings/ThemeSettingsPage.qml"));
        QTRY_COMPARE(currentPageName(), QStringLiteral("themeSettingsPage"));
        QTRY_VERIFY(settled());
        QVERIFY(find(QStringLiteral("themeCard_dark"))->property("selected").toBool());
        click(QStringLiteral("themeCard_light"));
        QTRY_VERIFY(find(QStringLiteral("themeCard_light"))->property("selected").toBool());
        QTRY_COMPARE(window()->color(), QColor(QStringLiteral("#FFF3EDE2")));
        shoot(QStringLiteral("e2e-theme-picker"));
        click(QStringLiteral("themeSettingsBack"));
        QTRY_COMPARE(currentRoute(), QStringLiteral("/home-view"));
        QTRY_VERIFY(settled());
        runGalleryCoachMarks(QStringLiteral("light"));

        // The language picker: back to English, then the query "e".
        navigation->open(QStringLiteral("qrc:/Quillane/presentation/language_settings/LanguageSettingsPage.qml"));
        QTRY_COMPARE(currentPageName(), QStringLiteral("languageSettingsPage"));
        QTRY_VERIFY(settled());
        QTRY_VERIFY(find(QStringLiteral("languageRow_de"))->property("selected").toBool());
        click(QStringLiteral("languageRow_en"));
        QTRY_VERIFY(showsText(QStringLiteral("Language")));
        // The title bar's theme label follows the language too.
        QTRY_COMPARE(find(QStringLiteral("themeSelectorLabel"))->property("rawText").toString(),
                     QStringLiteral("Light"));
        typeInto(find(QStringLiteral("languageSettingsSearch")), QStringLiteral("e"));
        QQuickItem* card = find(QStringLiteral("languageSettingsCard"));
        // The count is read from the model, which does not depend on which rows have been created
        // on screen.
        QTRY_COMPARE(card->property("model").value<QObject*>()->property("count").toInt(), 6);
        QVERIFY(find(QStringLiteral("languageRow_en"))->property("selected").toBool());
        QVERIFY(!find(QStringLiteral("languageRow_it")));
        shoot(QStringLiteral("e2e-language-picker-e"));
        typeInto(find(QStringLiteral("languageSettingsSearch")), QStringLiteral("xyz"));
        QTRY_VERIFY(!find(QStringLiteral("languageSettingsCard")));
        click(QStringLiteral("languageSettingsBack"));
        QTRY_COMPARE(currentRoute(), QStringLiteral("/home-view"));
    }
};

// The class is defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestFirstRunE2e)
#include "tst_first_run_e2e.moc"
