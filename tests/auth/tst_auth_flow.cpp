// The whole way in and out under a display, against the stand-in: sign up, sign out, a refused and
// a good sign-in, and a restart that finds the stored session.
#include "async_test.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "domain/auth/auth_usecases.h"
#include "presentation/navigation/navigation_service.h"
#include "core/platform/linux/loopback_google_sign_in.h"
#include "standin_auth.h"
#include "standin_oauth.h"
#include "standin_server.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Null when nothing was loaded or the root object is not a window; the lookups below pass that on.
QQuickWindow* windowOf(QQmlApplicationEngine& engine) {
    return engine.rootObjects().isEmpty() ? nullptr
                                          : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

// Gives null at each missing stage, so that it can be polled while the engine loads or a page is
// being replaced.
QQuickItem* currentPage(QQmlApplicationEngine& engine) {
    QQuickWindow* window = windowOf(engine);
    if (!window)
        return nullptr;
    auto* navigator = window->findChild<QQuickItem*>(QStringLiteral("appNavigator"));
    return navigator ? navigator->property("currentItem").value<QQuickItem*>() : nullptr;
}

QString currentRoute(QQmlApplicationEngine& engine) {
    QQuickItem* page = currentPage(engine);
    return page ? page->property("routeName").toString() : QString();
}

// Searches the visual tree too: delegates of a repeater are not QObject children of the page.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    // Depth first, and visibility is not looked at: a hidden item is found too, so tests ask
    // isVisible() themselves where it matters.
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* item : root->childItems())
        if (QQuickItem* found = findItem(item, name))
            return found;
    return nullptr;
}

// Looks only within the current page, first among its QObject children and then among its visual
// ones. Ask again after each page or layout change and keep no pointer across one.
QQuickItem* child(QQmlApplicationEngine& engine, const QString& name) {
    QQuickItem* page = currentPage(engine);
    if (!page)
        return nullptr;
    QQuickItem* item = page->findChild<QQuickItem*>(name);
    return item ? item : findItem(page, name);
}

void type(QQmlApplicationEngine& engine, const QString& field, const QString& text) {
    QQuickItem* item = child(engine, field);
    QVERIFY2(item, qPrintable(field));
    // Setting the property does not by itself report an edit by the user, so the "edited" signal
    // is raised by hand with the same text. The new text replaces the old as a whole.
    item->setProperty("text", text);
    QVERIFY(QMetaObject::invokeMethod(item, "edited", Q_ARG(QString, text)));
}

void press(QQmlApplicationEngine& engine, const QString& button) {
    QQuickItem* item = child(engine, button);
    QVERIFY2(item, qPrintable(button));
    // Raises the signal directly instead of sending a mouse event. A disabled button would emit it
    // as well, so tests check isEnabled() separately.
    QVERIFY(QMetaObject::invokeMethod(item, "clicked"));
}

QString noticeText(QQmlApplicationEngine& engine, const QString& host) {
    // The one notice host of the window, outside the pages.
    QQuickItem* item =
        engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().first()->findChild<QQuickItem*>(host);
    // An empty string stands for no notice: the text counts only while the host is showing it, so
    // one that has already gone cannot satisfy a comparison.
    return item && item->property("showing").toBool() ? item->property("currentText").toString() : QString();
}

void shoot(QQmlApplicationEngine& engine, const QString& name) {
    const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
    // Without the directory there is neither a picture nor the wait, which keeps ordinary runs
    // fast.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(400); // lets the colour fades of the theme settle before the picture
    QVERIFY(windowOf(engine)->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// The phone layout: the same page in a narrow window.
void shootNarrow(QQmlApplicationEngine& engine, const QString& name, const QString& field) {
    // Read before the resize, because the field that holds it may be replaced along with the
    // layout.
    const QString typed = child(engine, field)->property("text").toString();
    QQuickWindow* window = windowOf(engine);
    const QSize wide = window->size();
    // The window's own minimum would otherwise keep it from shrinking to 420.
    window->setMinimumSize(QSize(1, 1));
    window->resize(420, 820);
    // In a window 420 wide, a field under 400 shows that the new layout has taken effect. The item
    // is looked up anew and tested for null, since it can be missing while the form is rebuilt.
    QTRY_VERIFY(child(engine, field) && child(engine, field)->width() < 400);
    // The rebuilt form shows what was typed.
    QCOMPARE(child(engine, field)->property("text").toString(), typed);
    shoot(engine, name);
    window->resize(wide);
    QTRY_VERIFY(child(engine, field) && child(engine, field)->width() > 300);
}

// One run of the app. Its scope is the lifetime of the engine, so the previous App must be gone
// before the next one empties the shared service locator. The TestPlatform belongs to the test,
// and passing the same one again makes a restart.
struct App {
    QQmlApplicationEngine engine;
    explicit App(const TestPlatform& platform) {
        sl().reset();
        const PlatformRegistry registry = platform.registry();
        // Blocks until startup has finished, but the first page may still be on its way, which is
        // why tests then poll the route.
        await(Quillane::startup(engine, registry));
    }
};
} // namespace

class TestAuthFlow : public QObject {
    Q_OBJECT
    StandinServer server;

    // Google sign-in through the stand-in's provider in a test browser.
    std::shared_ptr<TestBrowser> googleThroughTheTestBrowser(TestPlatform& platform) {
        // Call this before App is constructed, because that is when the registry is taken from the
        // platform, and after the server has started, because both addresses are built from its
        // base URL. The browser is returned so that a test can hold its redirect or count its
        // openings.
        auto browser = std::make_shared<TestBrowser>();
        LoopbackGoogleSettings settings;
        settings.authorizationUrl = QUrl(server.baseUrl().toString() + QStringLiteral("/oauth/authorize"));
        settings.tokenUrl = QUrl(server.baseUrl().toString() + QStringLiteral("/oauth/token"));
        platform.google = std::make_shared<LoopbackGoogleSignIn>(browser, settings);
        return browser;
    }

private slots:
    void initTestCase() {
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        // Has to follow the start, which makes the address known, and precede the first App.
        ApiSettings::overrideBaseUrlForTesting(server.baseUrl());
    }

    void signUpOutAndInAgain() {
        TestPlatform platform;
        // With the onboarding done and the tour seen, the app opens straight at sign-in, and
        // nothing covers the home afterwards.
        platform.completeOnboarding();
        platform.markTutorialSeen();
        platform.preferences->values.insert(QStringLiteral("appearance_theme_id"), QStringLiteral("dark"));
        {
            // The inner block destroys this engine before the restart below creates another.
            App app(platform);
            QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));

            QVERIFY(QMetaObject::invokeMethod(child(app.engine, QStringLiteral("authFooter")), "tapped"));
            QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signup-view"));
            // On the desktop the button sends the untouched form; the server's answer is shown.
            QTRY_VERIFY(child(app.engine, QStringLiteral("signupButton")));
            QVERIFY(child(app.engine, QStringLiteral("signupButton"))->isEnabled());
            // Empties the record, so that entry 0 below belongs to the press that follows.
            server.clearRequests();
            press(app.engine, QStringLiteral("signupButton"));
            QTRY_COMPARE(noticeText(app.engine, QStringLiteral("noticeHost")),
                         QStringLiteral("Please check your input and try again."));
            QCOMPARE(server.requestsTo(QStringLiteral("/auth/register")).value(0).object().value("email").toString(),
                     QString());
            QCOMPARE(currentRoute(app.engine), QStringLiteral("/signup-view"));
            type(app.engine, QStringLiteral("signupDisplayName"), QStringLiteral("Ann"));
            type(app.engine, QStringLiteral("signupEmail"), QStringLiteral("ann@example.com"));
            type(app.engine, QStringLiteral("signupPassword"), QStringLiteral("Secret#12"));
            // Differs from the password in its last digit. The wide form still leaves its button
            // enabled; the narrow one does not.
            type(app.engine, QStringLiteral("signupConfirmPassword"), QStringLiteral("Secret#13"));
            QVERIFY(child(app.engine, QStringLiteral("signupButton"))->isEnabled());
            // Laid out narrow, the button waits for a valid form.
            QQuickWindow* window = windowOf(app.engine);
            const QSize wide = window->size();
            window->setMinimumSize(QSize(1, 1));
            // The resize changes the layout but not the form's contents: what was typed in the
            // wide form is what makes the narrow button refuse, and correcting the last digit
            // alone enables it.
            window->resize(420, 820);
            QTRY_VERIFY(child(app.engine, QStringLiteral("signupMobileView")));
            QTRY_VERIFY(!child(app.engine, QStringLiteral("signupButton"))->isEnabled());
            type(app.engine, QStringLiteral("signupConfirmPassword"), QStringLiteral("Secret#12"));
            QVERIFY(child(app.engine, QStringLiteral("signupButton"))->isEnabled());
            window->resize(wide);
            // Both waits are needed before pressing: the narrow view must be gone and the wide
            // form's button must be there.
            QTRY_VERIFY(!child(app.engine, QStringLiteral("signupMobileView")));
            QTRY_VERIFY(child(app.engine, QStringLiteral("signupButton")));
            press(app.engine, QStringLiteral("signupButton"));
            QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/home-view"));
            QVERIFY(server.state<StandinAuthStore>().byEmail(QStringLiteral("ann@example.com")));

            // Signing out as the profile and settings screens do.
            const Result<void> out = await((*sl().get<LogoutUsecase>())());
            QVERIFY(out.ok());
            sl().get<INavigationService>()->navigateToSigninView(); // completes only when that page closes
            QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
            // A missing entry and an empty one both have size 0, and either means that no session
            // token is left.
            QVERIFY(!platform.secureStore->entries
                         .value(FakeSecureStore::entryKey(QStringLiteral("kestrine"),
                                                          QStringLiteral("authToken")))
                         .size());

            type(app.engine, QStringLiteral("signinEmail"), QStringLiteral("ann@example.com"));
            type(app.engine, QStringLiteral("signinPassword"), QStringLiteral("wrong"));
            press(app.engine, QStringLiteral("signinButton"));
            // Generous: on a loaded machine the refused sign-in can take a while.
            QTRY_COMPARE_WITH_TIMEOUT(noticeText(app.engine, QStringLiteral("noticeHost")),
                                      QStringLiteral("Incorrect email or password."), 20000);
            QCOMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
            // A refusal keeps the address, so only the password is typed again for the next
            // attempt.
            QCOMPARE(child(app.engine, QStringLiteral("signinEmail"))->property("text").toString(),
                     QStringLiteral("ann@example.com"));
            shoot(app.engine, QStringLiteral("signin_refused_dark"));

            type(app.engine, QStringLiteral("signinPassword"), QStringLiteral("Secret#12"));
            press(app.engine, QStringLiteral("signinButton"));
            QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/home-view"));
        }
        {
            // Nothing is typed this time: reaching the home depends on the session that the last
            // sign-in left in the platform's store.
            App restarted(platform); // a new engine, the same secure store
            QTRY_COMPARE(currentRoute(restarted.engine), QStringLiteral("/home-view"));
        }
    }

    void screens_data() {
        // Qt Test stores the string literals of the rows as QString, which is the type this column
        // declares.
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void screens() {
        QFETCH(QString, theme);
        TestPlatform platform;
        platform.completeOnboarding();
        platform.markTutorialSeen();
        // Stored before the app starts, so the first page already comes up in this theme.
        platform.preferences->values.insert(QStringLiteral("appearance_theme_id"), theme);
        App app(platform);
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
        QTRY_VERIFY(windowOf(app.engine)->isVisible());
        shoot(app.engine, QStringLiteral("signin_") + theme);
        shootNarrow(app.engine, QStringLiteral("signin_narrow_") + theme, QStringLiteral("signinEmail"));
        QVERIFY(QMetaObject::invokeMethod(child(app.engine, QStringLiteral("authFooter")), "tapped"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signup-view"));
        // An invalid address and a password that is too short are filled in before the pictures
        // are taken.
        type(app.engine, QStringLiteral("signupEmail"), QStringLiteral("not-an-address"));
        type(app.engine, QStringLiteral("signupPassword"), QStringLiteral("short"));
        shoot(app.engine, QStringLiteral("signup_") + theme);
        shootNarrow(app.engine, QStringLiteral("signup_narrow_") + theme, QStringLiteral("signupEmail"));
        // Apple has no sign-in on this desktop: its button says so.
        QTRY_VERIFY(child(app.engine, QStringLiteral("socialButton_apple")));
        press(app.engine, QStringLiteral("socialButton_apple"));
        QTRY_COMPARE(noticeText(app.engine, QStringLiteral("noticeHost")),
                     QStringLiteral("Sign-in with this provider is not available on this computer."));
    }

    // Without providers (none listed, or the list failed) there is no section at all.
    void noProviders_data() {
        QTest::addColumn<bool>("fail");
        QTest::newRow("empty list") << false;
        QTest::newRow("failed list") << true;
    }
    void noProviders() {
        QFETCH(bool, fail);
        TestPlatform platform;
        platform.completeOnboarding();
        auto& oauth = server.state<StandinOAuthStore>();
        oauth.providers = QJsonArray();
        oauth.failProviders = fail;
        server.clearRequests();
        App app(platform);
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
        QTRY_COMPARE(server.requestsTo(QStringLiteral("/auth/social/providers")).size(), 1);
        // The request is recorded before the page has dealt with the answer. No section should
        // appear, so there is no change to poll for, and a short wait has to do.
        QTest::qWait(50);
        QQuickItem* section = child(app.engine, QStringLiteral("authSocialSection"));
        QVERIFY(section);
        QVERIFY(!section->isVisible());
        // The section item still exists but takes up no height, so it leaves no gap in the page.
        QCOMPARE(section->height(), 0.0);
        QVERIFY(!child(app.engine, QStringLiteral("socialButton_google")));
        // The server is shared, and the tests that follow need the Google button to be listed.
        oauth.providers.reset();
        oauth.failProviders = false;
    }

    // A browser sign-in the user walks away from: while it waits its button shows the loader and a
    // Cancel stands under the buttons; a second press of the button, or Cancel, gives it up at once,
    // and the sign-in the user then completes in the browser is refused and signs no one in.
    void socialWaitIsGivenUp_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("second press of the button") << "socialButton_google";
        QTest::newRow("cancel under the buttons") << "socialCancel";
    }
    void socialWaitIsGivenUp() {
        QFETCH(QString, control);
        TestPlatform platform;
        platform.completeOnboarding();
        platform.markTutorialSeen();
        auto browser = googleThroughTheTestBrowser(platform);
        // The browser keeps the redirect back to the app until completeHeld(), which leaves the
        // sign-in waiting for as long as the test needs.
        browser->hold = true;
        auto& oauth = server.state<StandinOAuthStore>();
        // This function runs once for each row against the same server, so on the second run the
        // account is already there.
        if (!server.state<StandinAuthStore>().byEmail(QStringLiteral("walker@example.com")))
            server.state<StandinAuthStore>().addAccount(QStringLiteral("walker"), QStringLiteral("walker@example.com"),
                                                        QStringLiteral("Abcdef1!"));
        oauth.choice = StandinOAuthStore::Choice{false, QStringLiteral("walker@example.com"), QStringLiteral("Walker")};
        App app(platform);
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
        QTRY_VERIFY(child(app.engine, QStringLiteral("socialButton_google")));
        QVERIFY(!child(app.engine, QStringLiteral("socialCancel"))->isVisible());

        press(app.engine, QStringLiteral("socialButton_google"));
        // A valid held redirect shows that the provider has answered and only the return to the
        // app is outstanding.
        QTRY_VERIFY(browser->heldRedirect.isValid());
        QTRY_VERIFY(child(app.engine, QStringLiteral("socialCancel"))->isVisible());
        QVERIFY(child(app.engine, QStringLiteral("socialButton_google"))->property("loading").toBool());
        // The waiting button stays enabled because pressing it again is one of the two ways to
        // give up, while the other provider is locked out.
        QVERIFY(child(app.engine, QStringLiteral("socialButton_google"))->isEnabled());
        QVERIFY(!child(app.engine, QStringLiteral("socialButton_apple"))->isEnabled());
        shoot(app.engine, QStringLiteral("social_waiting_light"));

        press(app.engine, control);
        // Checked without polling: giving up has to take effect within the press itself and not
        // wait for the browser.
        QVERIFY(!child(app.engine, QStringLiteral("socialCancel"))->isVisible());
        QVERIFY(!child(app.engine, QStringLiteral("socialButton_google"))->property("loading").toBool());
        QVERIFY(child(app.engine, QStringLiteral("socialButton_apple"))->isEnabled());
        // Cleared before the late redirect is let go, so that any request found below could only
        // come from it.
        server.clearRequests();
        browser->completeHeld();
        // Waiting for the browser's entry makes sure that the late attempt has really been made;
        // the checks for absence that follow would prove nothing before it.
        QTRY_COMPARE(browser->loopbackStatuses, QList<int>{0});
        QVERIFY(server.requestsTo(QStringLiteral("/auth/social/native")).isEmpty());
        QVERIFY(!platform.secureStore->entries
                     .value(FakeSecureStore::entryKey(QStringLiteral("kestrine"), QStringLiteral("authToken")))
                     .size());
        QCOMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
        oauth.choice.reset();
    }

    // Google through the (test) browser: a new user sets a password, a known one goes straight home,
    // a refusal changes nothing.
    void socialRoad() {
        TestPlatform platform;
        platform.completeOnboarding();
        platform.markTutorialSeen();
        auto browser = googleThroughTheTestBrowser(platform);
        auto& oauth = server.state<StandinOAuthStore>();
        // No account has this address yet, which is why the first press leads to the password page
        // and the second, after the account was made, straight to the home.
        oauth.choice = StandinOAuthStore::Choice{false, QStringLiteral("gail@example.com"), QStringLiteral("Gail")};
        App app(platform);
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
        QTRY_VERIFY(child(app.engine, QStringLiteral("socialButton_google")));

        press(app.engine, QStringLiteral("socialButton_google"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/social-password"));
        QCOMPARE(child(app.engine, QStringLiteral("socialPasswordSubtitle"))->property("rawText").toString(),
                 QStringLiteral("You signed in with Google. Create a password to finish setting up your account."));
        // With both fields still empty there is nothing to submit.
        QVERIFY(!child(app.engine, QStringLiteral("socialPasswordSubmit"))->isEnabled());
        shoot(app.engine, QStringLiteral("social_password_light"));
        // Nine characters, so the length is sufficient; it differs from the password accepted
        // below only in lacking the capital letter.
        type(app.engine, QStringLiteral("socialPassword"), QStringLiteral("abcdefg1!"));
        QTRY_VERIFY(child(app.engine, QStringLiteral("socialPassword"))
                        ->property("errorText").toString().startsWith(QStringLiteral("Password must be at least 8")));
        shoot(app.engine, QStringLiteral("social_password_weak_light"));
        shootNarrow(app.engine, QStringLiteral("social_password_narrow_light"), QStringLiteral("socialPassword"));
        type(app.engine, QStringLiteral("socialPassword"), QStringLiteral("Abcdefg1!"));
        type(app.engine, QStringLiteral("socialConfirmPassword"), QStringLiteral("Abcdefg1!"));
        QVERIFY(child(app.engine, QStringLiteral("socialPasswordSubmit"))->isEnabled());
        press(app.engine, QStringLiteral("socialPasswordSubmit"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/home-view"));
        // The account exists on the server only after the password has been submitted, and the
        // next sign-in relies on it.
        QVERIFY(server.state<StandinAuthStore>().byEmail(QStringLiteral("gail@example.com")));

        // The Qt Test macros leave by a plain return, so the lambda must return nothing. It ends
        // by waiting for the Google button, since the new sign-in page has to list the providers
        // again before one can be pressed.
        const auto signOut = [&] {
            QVERIFY(await((*sl().get<LogoutUsecase>())()).ok());
            sl().get<INavigationService>()->navigateToSigninView();
            QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
            QTRY_VERIFY(child(app.engine, QStringLiteral("socialButton_google")));
        };
        signOut();
        press(app.engine, QStringLiteral("socialButton_google"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/home-view"));

        signOut();
        // Changes only the answer; the address stays that of the account just created.
        oauth.choice->deny = true;
        server.clearRequests();
        press(app.engine, QStringLiteral("socialButton_google"));
        // The count runs over the whole test: new user, known user, and now the refusal. Waiting
        // for the third opening matters because the loader is also off before the press, and the
        // next check could pass too early.
        QTRY_COMPARE(browser->opened.size(), 3);
        // The refusal ends the wait: the loader goes and every button is usable again.
        QTRY_VERIFY(!child(app.engine, QStringLiteral("socialButton_google"))->property("loading").toBool());
        QVERIFY(child(app.engine, QStringLiteral("socialButton_google"))->isEnabled());
        QVERIFY(child(app.engine, QStringLiteral("socialButton_apple"))->isEnabled());
        QCOMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
        // A refusal ends in the app: nothing is sent on to the server for a session.
        QVERIFY(server.requestsTo(QStringLiteral("/auth/social/native")).isEmpty());

        // The sign-up screen's section sends "register".
        oauth.choice->deny = false;
        QVERIFY(QMetaObject::invokeMethod(child(app.engine, QStringLiteral("authFooter")), "tapped"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signup-view"));
        QTRY_VERIFY(child(app.engine, QStringLiteral("socialButton_google")));
        shoot(app.engine, QStringLiteral("signup_social_light"));
        press(app.engine, QStringLiteral("socialButton_google"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/home-view"));
        // Entry 0 is this sign-in's request, because the record was cleared before the refusal and
        // the refusal added none to this path. The account is already known, so even from the
        // sign-up page no password is asked for.
        QCOMPARE(server.requestsTo(QStringLiteral("/auth/social/native")).value(0).object().value("mode").toString(),
                 QStringLiteral("register"));
        oauth.choice.reset();
    }
};

// Provides main() with an application object and runs the private slots in the order they are
// declared, each one once per data row where it has any.
QTEST_MAIN(TestAuthFlow)
#include "tst_auth_flow.moc"
