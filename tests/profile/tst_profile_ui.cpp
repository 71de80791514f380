// The profile section under a display, signed in as a seeded account of the stand-in: the profile in
// two columns and stacked, both tours, editing with a taken name and a good save, the password change
// and a sign-in with the new password, the deletion dialog in English and German, the narrow layout
// with its pushed screens, the families block (a family, creating and joining in place, each back
// reloading the profile and the list) and a deletion that ends on the sign-in screen without an
// expiry notice.
#include "async_test.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/services/appearance_config_service.h"
#include "data/auth/local_account_guard.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_server.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>

namespace {
// The account the cases share. Cases that change its name, password or language put them back,
// since later ones expect "demo", this password and English.
const QString kEmail = QStringLiteral("demo@quillane.test");
const QString kPassword = QStringLiteral("Secret#12");
const QString kBobEmail = QStringLiteral("bob@example.com");

// Null while no root object has been loaded; first() must not be called on an empty list.
QQuickWindow* windowOf(QQmlApplicationEngine& engine) {
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

// Depth first, and the first visible match wins. An item in a hidden view counts as not found,
// because isVisible() takes the parents into account. The cases rely on this when they wait for
// !find(...): it holds once the item is gone or merely hidden.
QQuickItem* findIn(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem* item : root->childItems())
        if (QQuickItem* found = findIn(item, name))
            return found;
    return nullptr;
}

// Repeater rows are items of the visual tree, not QObject children.
int countIn(QQuickItem* root, const QString& name) {
    if (!root)
        return 0;
    // Unlike findIn this counts hidden items too, so a count of one also rules out a second,
    // hidden copy.
    int count = root->objectName() == name ? 1 : 0;
    for (QQuickItem* item : root->childItems())
        count += countIn(item, name);
    return count;
}

// The texts of the items of that name under root, in the order they stand.
QStringList textsIn(QQuickItem* root, const QString& name) {
    QStringList texts;
    if (!root)
        return texts;
    // The item comes before its children, and hidden items are included. An item without a text
    // property adds an empty string, so the list still has one entry for each match.
    if (root->objectName() == name)
        texts.append(root->property("text").toString());
    for (QQuickItem* item : root->childItems())
        texts += textsIn(item, name);
    return texts;
}

// Safe to poll before the window exists: it then gives null like a missing item. The result is
// looked up anew on every call, so a QTRY macro sees items that appear later.
QQuickItem* find(QQmlApplicationEngine& engine, const QString& name) {
    QQuickWindow* window = windowOf(engine);
    return window ? findIn(window->contentItem(), name) : nullptr;
}

// The route of the page on top of the navigator, or an empty string while there is none, so a
// waiting comparison simply tries again during start-up.
QString currentRoute(QQmlApplicationEngine& engine) {
    QQuickItem* navigator = find(engine, QStringLiteral("appNavigator"));
    QQuickItem* page = navigator ? navigator->property("currentItem").value<QQuickItem*>() : nullptr;
    return page ? page->property("routeName").toString() : QString();
}

QString noticeText(QQmlApplicationEngine& engine) {
    // The host is looked up among the QObject children, not with find(), so it is found whether or
    // not it is visible; its showing property then decides. A text left over from a notice that
    // has gone is not returned.
    QObject* host = engine.rootObjects().first()->findChild<QQuickItem*>(QStringLiteral("noticeHost"));
    return host && host->property("showing").toBool() ? host->property("currentText").toString() : QString();
}

// A missing item and an item with an empty text both give an empty string. Waiting for a text that
// is not empty therefore also waits for the item.
QString textOf(QQmlApplicationEngine& engine, const QString& name) {
    QQuickItem* item = find(engine, name);
    return item ? item->property("text").toString() : QString();
}

// Scrolls every list around the item so that the item shows, as the user would before a click.
void scrollIntoView(QQuickItem* item) {
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        // The check goes by class name, which needs no private Qt header and also matches ListView
        // and GridView, as they derive from Flickable.
        if (!view->inherits("QQuickFlickable"))
            continue;
        // Mapped afresh for each view on the way up, so the position already includes what an
        // inner list was just scrolled by.
        const QRectF box = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        const qreal contentY = view->property("contentY").toReal();
        // Scrolls just far enough. In a view 600 high with contentY 100, an item ending at 650
        // moves contentY to 150; one starting at -40 moves it to 60. An item already in view moves
        // nothing.
        if (box.bottom() > view->height())
            view->setProperty("contentY", contentY + box.bottom() - view->height());
        else if (box.top() < 0)
            view->setProperty("contentY", contentY + box.top());
    }
}

// Positioners place their items when the window is next polished: one frame drawn, and what just
// appeared stands where the user sees it.
// The frame is swapped on the render thread: heard here through the event queue.
void settle(QQuickWindow* window) {
    bool swapped = false;
    // The connection ends with this object. If the wait runs out and the function returns, a late
    // frame can no longer write to swapped, which is gone by then.
    QObject context;
    QObject::connect(window, &QQuickWindow::frameSwapped, &context, [&swapped] { swapped = true; },
                     Qt::QueuedConnection);
    // Asks for a frame even if nothing has changed; a still window draws none by itself and the
    // wait would run out.
    window->requestUpdate();
    QTRY_VERIFY(swapped);
}

// A click where the user would put the pointer: the middle of the item.
void click(QQmlApplicationEngine& engine, const QString& name) {
    // Waits for the item, then settles twice: once so that its place is known before the scrolling
    // is worked out, and once more so that the scrolled place is the one the click is aimed at.
    QQuickItem* item = nullptr;
    QTRY_VERIFY2((item = find(engine, name)) != nullptr, qPrintable(name));
    settle(windowOf(engine));
    scrollIntoView(item);
    settle(windowOf(engine));
    // Scene coordinates are those of the window's content, which is what mouseClick expects.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(windowOf(engine), Qt::LeftButton, {}, centre.toPoint());
}

// Typing into one of the design system's text fields.
void type(QQmlApplicationEngine& engine, const QString& field, const QString& text) {
    QQuickItem* item = find(engine, field);
    QVERIFY2(item, qPrintable(field));
    // Setting the property changes the text that shows; invoking edited with the same text then
    // reports it as an edit.
    item->setProperty("text", text);
    QVERIFY(QMetaObject::invokeMethod(item, "edited", Q_ARG(QString, text)));
}

// Saves a picture only if the environment names a folder. Otherwise it returns at once, and an
// ordinary run does not spend the 400 ms on each call.
void shoot(QQmlApplicationEngine& engine, const QString& name) {
    const QString dir = qEnvironmentVariable("QUILLANE_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(400); // lets the fades settle before the picture
    // The name becomes the file name, so a case that runs with several rows has to put the row
    // into it or the last picture replaces the others.
    QVERIFY(windowOf(engine)->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// One run of the whole app inside the test process. Each case builds its platform first and this
// second, so the platform outlives the engine that was started from it.
struct App {
    QQmlApplicationEngine engine;
    explicit App(const TestPlatform& platform) {
        // The service locator is shared by the process. Without the reset, the services of the
        // case before would still be registered when this one starts.
        sl().reset();
        const PlatformRegistry registry = platform.registry();
        // Only the start-up itself is awaited. The pages may still be loading afterwards, so the
        // cases wait for what they need to see.
        await(Quillane::startup(engine, registry));
    }
};
} // namespace

// All cases share one server and its accounts, while each starts its own app. QtTest runs them in
// the order they are declared, which is why the case that deletes the account stands last and the
// others undo what they change on the server.
class TestProfileUi : public QObject {
    Q_OBJECT
    StandinServer server;
    // Set in initTestCase. The cases keep the id and look the account up by it each time.
    qint64 accountId = 0;
    qint64 bobId = 0; // in no family

    TestPlatform signedInPlatform(const QString& theme) { return signedInPlatform(theme, accountId, kEmail); }
    // Builds a platform that looks as if the user had signed in on an earlier run: first-run
    // screens done, a theme chosen, the account remembered and a token stored. The app then starts
    // on the home page without asking for a password.
    TestPlatform signedInPlatform(const QString& theme, qint64 id, const QString& email) {
        TestPlatform platform;
        platform.completeOnboarding();
        platform.markTutorialSeen();
        platform.preferences->values.insert(QStringLiteral("appearance_theme_id"), theme);
        // The remembered account has to be the one the token belongs to, so id and email must be
        // passed as a pair.
        platform.preferences->values.insert(LocalAccountGuard::kAccountKey, email);
        // Issued by the server's own store, so the normal routes accept it like one from a
        // sign-in.
        platform.storeToken(server.state<StandinAuthStore>().issueToken(id));
        return platform;
    }

    int familiesReads() const {
        // Only GET counts as a read; any other method on this path is left out. Each matching
        // request adds one, as true converts to 1. The cases compare two counts instead of
        // expecting a fixed one.
        int reads = 0;
        for (const StandinRequest& request : server.requestsTo(QStringLiteral("/families")))
            reads += request.method == "GET";
        return reads;
    }
    StandinFamiliesStore& families() { return server.state<StandinFamiliesStore>(); }
    // The first family of that name, or null. The pointer leads into the store's own list, so take
    // what is needed before families are added or removed.
    const StandinFamily* familyNamed(const QString& name) {
        for (const StandinFamily& family : families().all())
            if (family.name == name)
                return &family;
        return nullptr;
    }
    // The account's families as the stand-in lists them.
    QStringList familyNames() {
        // The order is kept as well, because the cases compare this list directly with the cards
        // on the screen.
        QStringList names;
        for (const StandinFamily* family : families().familiesOf(accountId))
            names.append(family->name);
        return names;
    }
    QStringList cardNames(App& app) {
        // Empty both when there are no cards and when the block is not visible, as textsIn accepts
        // a null root.
        return textsIn(find(app.engine, QStringLiteral("profileFamilyCards")), QStringLiteral("familyCardName"));
    }
    qint64 openedFamilyId(App& app) {
        // Read from the profile's navigation object: 0 means that no family is open, -1 that there
        // is no navigation object, so the two cannot be confused.
        QObject* nav = find(app.engine, QStringLiteral("profileDesktopView"))->property("navigation").value<QObject*>();
        return nav ? nav->property("openedFamilyId").toLongLong() : -1;
    }
    // The deletion dialog's summary values (media, clans, storage), closed again with Keep.
    QStringList deletionSummary(App& app) {
        // Works through the real dialog, so the profile must be on screen, and leaves it closed
        // again for the next step of the case.
        click(app.engine, QStringLiteral("profileDeleteButton"));
        QQuickItem* summary = nullptr;
        // On failure the macro leaves with a plain return, which a function with a result does not
        // allow. The lambda gives it a void function to leave.
        [&] { QTRY_VERIFY((summary = find(app.engine, QStringLiteral("deleteDialogSummary"))) != nullptr); }();
        const QStringList values = textsIn(summary, QStringLiteral("summaryValue"));
        click(app.engine, QStringLiteral("deleteDialogKeep"));
        [&] { QTRY_VERIFY(!find(app.engine, QStringLiteral("deleteDialogField"))); }();
        return values;
    }

    int profileReads() const {
        // Counts reads of the profile only: the save and the deletion use the same path with other
        // methods and must not look like a reload.
        int reads = 0;
        for (const StandinRequest& request : server.requestsTo(QStringLiteral("/auth/me")))
            reads += request.method == "GET";
        return reads;
    }

    // Brings the app from its start to the loaded wide profile at the given size. The size must
    // give the section enough width for the desktop layout, or the last wait fails; the narrow
    // case therefore opens wide and shrinks afterwards.
    void openProfile(App& app, QSize size) {
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/home-view"));
        QQuickWindow* window = windowOf(app.engine);
        window->resize(size);
        QTRY_VERIFY(window->isExposed());
        // Asking for a size does not make it so at once. The content item is compared as qreal,
        // since QCOMPARE wants the same type on both sides.
        QTRY_COMPARE(window->contentItem()->height(), qreal(size.height()));
        // The width too: the window may start as high as asked, and a click aimed before the width
        // lands would miss.
        QTRY_COMPARE(window->contentItem()->width(), qreal(size.width()));
        QTRY_VERIFY(find(app.engine, QStringLiteral("sidebarFooter")));
        // The footer's own tap action (its card may lie below the fold of a short virtual screen).
        QVERIFY(QMetaObject::invokeMethod(find(app.engine, QStringLiteral("sidebarFooter")), "openProfile"));
        // The layout being there does not mean that its data is; names and cards are waited for by
        // the cases.
        QTRY_VERIFY(find(app.engine, QStringLiteral("profileDesktopLayout")));
    }

private slots:
    void initTestCase() {
        registerAllStandinRoutes(server);
        QVERIFY(server.start(0));
        ApiSettings::overrideBaseUrlForTesting(server.baseUrl());
        StandinAccount& account =
            server.state<StandinAuthStore>().addAccount(QStringLiteral("demo"), kEmail, kPassword);
        // The account's language wins over the stored one at start-up, and the texts compared in
        // the cases are English.
        account.language = QStringLiteral("en");
        standinFillProfileFigures(account);
        accountId = account.id;
        // Bob serves twice: his name is the taken one in the edit case, and his account is the one
        // without families.
        bobId = server.state<StandinAuthStore>().addAccount(QStringLiteral("bob"), kBobEmail, kPassword).id;
        // Gives the account four families, of which it owns one. Several cases rest on both
        // numbers.
        families().seedFor(accountId);
    }

    // A case that failed half-way leaves no scripted answer behind.
    void cleanup() { server.clearFaults(); }

    void layouts_data() {
        // The value is stored as the theme to start with and also ends the names of the pictures,
        // so the two runs do not overwrite each other.
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void layouts() {
        QFETCH(QString, theme);
        TestPlatform platform = signedInPlatform(theme);
        App app(platform);
        openProfile(app, QSize(1440, 900));
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("heroName")), QStringLiteral("demo"));
        QCOMPARE(textOf(app.engine, QStringLiteral("heroRole")), QStringLiteral("OWNER"));
        // The right column's place tells the layout: above 0 it stands beside the left one, at 0
        // it is stacked. A missing column gives -1 and so passes for neither.
        auto rightX = [&app] {
            QQuickItem* right = find(app.engine, QStringLiteral("profileRightColumn"));
            return right ? right->x() : -1.0;
        };
        QTRY_VERIFY(rightX() > 0); // two columns
        QVERIFY(find(app.engine, QStringLiteral("profileActivity")));
        // The seeded 12480 files, shown with the thousands separator.
        QCOMPARE(textOf(app.engine, QStringLiteral("profileDeleteWarning")),
                 QStringLiteral("PERMANENT · 12,480 ITEMS WILL BE ERASED"));
        // The families block: the count and a card per family in the list's order.
        QTRY_COMPARE(cardNames(app), familyNames());
        // Makes sure that the comparison above was not one of two empty lists.
        QCOMPARE(familyNames().size(), 4);
        QCOMPARE(textOf(app.engine, QStringLiteral("familiesEyebrow")), QStringLiteral("MY FAMILIES · 4"));
        shoot(app.engine, QStringLiteral("profile_1440_") + theme);

        // The same running app is resized, so this tests the switch between the layouts and not
        // just a start in the narrower one.
        windowOf(app.engine)->resize(960, 900);
        QTRY_COMPARE(rightX(), 0.0); // stacked
        shoot(app.engine, QStringLiteral("profile_960_") + theme);

        // Both tours: one target each.
        windowOf(app.engine)->resize(1440, 900);
        // Both buttons lead to the same tour, hence the one title.
        for (const QString& help : {QStringLiteral("profileHelpButton"), QStringLiteral("heroHelpButton")}) {
            click(app.engine, help);
            QTRY_VERIFY(find(app.engine, QStringLiteral("coachMarkLayer")));
            QCOMPARE(textOf(app.engine, QStringLiteral("coachMarkTitle")), QStringLiteral("Your profile"));
            shoot(app.engine, QStringLiteral("profile_tour_") + help + QLatin1Char('_') + theme);
            // Ended through its own method, and its layer is waited out, so the second button is
            // not pressed while the first tour still covers the page.
            QVERIFY(QMetaObject::invokeMethod(find(app.engine, QStringLiteral("coachMarkLayer")), "finish"));
            QTRY_VERIFY(!find(app.engine, QStringLiteral("coachMarkLayer")));
        }
    }

    // The wide profile has the partners row too, under the dossier: the partners page, its share
    // editor and the feeds are reachable at the default window size.
    void partnersRowInTheWideProfile() {
        TestPlatform platform = signedInPlatform(QStringLiteral("light"));
        App app(platform);
        openProfile(app, QSize(1440, 900));
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("heroName")), QStringLiteral("demo"));
        QQuickItem* layout = find(app.engine, QStringLiteral("profileDesktopLayout"));
        QQuickItem* row = findIn(layout, QStringLiteral("profilePartnersRow"));
        QVERIFY(row);
        // The lookup above returns the first visible row only; the count also covers hidden ones
        // and shows that the layout holds a single row.
        QCOMPARE(countIn(layout, QStringLiteral("profilePartnersRow")), 1);
        QQuickItem* dossier = findIn(layout, QStringLiteral("profileDossier"));
        QVERIFY(dossier);
        // The boxes below are only right once the positioners have placed their items.
        settle(windowOf(app.engine));
        const QRectF dossierBox = dossier->mapRectToScene(QRectF(0, 0, dossier->width(), dossier->height()));
        const QRectF rowBox = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        // Starting at or below the dossier's bottom, with the same left edge and width, puts the
        // row in the dossier's column and not beside it.
        QVERIFY(rowBox.top() >= dossierBox.bottom());
        QCOMPARE(rowBox.left(), dossierBox.left());
        QCOMPARE(rowBox.width(), dossierBox.width());
        QVERIFY(rowBox.height() > 0);
        // A std::function because the search calls itself, and a plain lambda has no name to do
        // that by. It stops at the first item whose text is exactly "Partners".
        const std::function<bool(QQuickItem*)> saysPartners = [&](QQuickItem* item) {
            if (item->property("text").toString() == QStringLiteral("Partners"))
                return true;
            for (QQuickItem* child : item->childItems())
                if (saysPartners(child))
                    return true;
            return false;
        };
        QVERIFY(saysPartners(row));
        shoot(app.engine, QStringLiteral("profile_1440_partners_row"));
        click(app.engine, QStringLiteral("profilePartnersRow"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/partners"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("partnersPage")));
        // Waits for the loader to go as well, so the page has got past loading and not merely
        // opened.
        QTRY_VERIFY(!find(app.engine, QStringLiteral("partnersLoader")));
    }

    void editPasswordAndSignInAgain() {
        TestPlatform platform = signedInPlatform(QStringLiteral("dark"));
        App app(platform);
        openProfile(app, QSize(1440, 900));
        // Taken before the edit view opens and compared after the password change, to show that
        // going there and back does not read the profile again.
        const int loadsBefore = profileReads();

        click(app.engine, QStringLiteral("profileEditButton"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("editProfileDesktopView")));
        // Nothing has been changed yet, so there is nothing to save.
        QVERIFY(!find(app.engine, QStringLiteral("editProfileSave"))->isEnabled());
        // The roles: one row per family of the section's list, with the user's role in it.
        QQuickItem* roles = find(app.engine, QStringLiteral("editProfileRoles"));
        QVERIFY(roles);
        QTRY_COMPARE(textsIn(roles, QStringLiteral("editProfileRoleName")), familyNames());
        QStringList badges;
        // The expected roles come from the store in the order of the list, so a badge on the wrong
        // row fails too. An account without a role would give an empty string.
        for (const QString& name : familyNames())
            badges.append(families().roleOf(familyNamed(name)->id, accountId).value_or(QString()));
        QStringList shownBadges;
        // The children can include items that are no rows, such as a Repeater, so they are picked
        // by name.
        for (QQuickItem* row : roles->childItems())
            if (row->objectName() == QLatin1String("editProfileRoleRow"))
                shownBadges.append(findIn(row, QStringLiteral("familyRoleBadge"))->property("roleCode").toString());
        QCOMPARE(shownBadges, badges);
        // Fixes one real value, so that two empty lists or two lists of empty roles cannot pass as
        // equal.
        QCOMPARE(badges.first(), QStringLiteral("owner"));
        type(app.engine, QStringLiteral("editProfileName"), QStringLiteral("bob"));
        click(app.engine, QStringLiteral("editProfileSave"));
        QTRY_COMPARE(find(app.engine, QStringLiteral("editProfileName"))->property("errorText").toString(),
                     QStringLiteral("This name is taken"));
        // The refusal belongs under the field and must not show as a notice too.
        QCOMPARE(noticeText(app.engine), QString());
        shoot(app.engine, QStringLiteral("edit_taken_name"));

        // The password change from the edit view: errors only after the first press.
        click(app.engine, QStringLiteral("editProfilePasswordEntry"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("changePasswordDesktopView")));
        QCOMPARE(textOf(app.engine, QStringLiteral("changePasswordViewTitle")), QStringLiteral("Settings"));
        type(app.engine, QStringLiteral("newPasswordField"), QStringLiteral("abc"));
        type(app.engine, QStringLiteral("confirmPasswordField"), QStringLiteral("abd"));
        QCOMPARE(find(app.engine, QStringLiteral("newPasswordField"))->property("errorText").toString(), QString());
        click(app.engine, QStringLiteral("changePasswordSubmit"));
        QTRY_COMPARE(find(app.engine, QStringLiteral("newPasswordField"))->property("errorText").toString(),
                     QStringLiteral("Password must be at least 6 characters"));
        QCOMPARE(find(app.engine, QStringLiteral("confirmPasswordField"))->property("errorText").toString(),
                 QStringLiteral("Passwords don't match"));
        shoot(app.engine, QStringLiteral("password_errors"));
        type(app.engine, QStringLiteral("newPasswordField"), QStringLiteral("NewPass#1"));
        type(app.engine, QStringLiteral("confirmPasswordField"), QStringLiteral("NewPass#1"));
        click(app.engine, QStringLiteral("changePasswordSubmit"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("changePasswordSuccess")));
        shoot(app.engine, QStringLiteral("password_success"));
        click(app.engine, QStringLiteral("changePasswordDone"));
        // Back to the edit view, without a reload.
        QTRY_VERIFY(find(app.engine, QStringLiteral("editProfileDesktopView")));
        QCOMPARE(profileReads(), loadsBefore);

        // Replaces the refused name, which also has to clear the way for the save button.
        type(app.engine, QStringLiteral("editProfileName"), QStringLiteral("demo2"));
        click(app.engine, QStringLiteral("editProfileSave"));
        QTRY_COMPARE(noticeText(app.engine), QStringLiteral("Profile updated"));
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("heroName")), QStringLiteral("demo2"));
        // The name stands in the sidebar's footer as well, outside the profile section; both
        // places must follow the save.
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("footerUserName")), QStringLiteral("demo2"));
        // The account section moves down once the families list is back.
        QTRY_COMPARE(cardNames(app), familyNames());
        shoot(app.engine, QStringLiteral("edit_saved_profile"));

        // Sign out through its confirmation, then in with the new password.
        click(app.engine, QStringLiteral("profileSignOutButton"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("dialogTitle")));
        shoot(app.engine, QStringLiteral("signout_confirmation"));
        // The confirmation is reached through the account block's openDialog property and answered
        // with its choose method, not with a click.
        QObject* dialog = find(app.engine, QStringLiteral("profileAccount"))->property("openDialog").value<QObject*>();
        QVERIFY(dialog);
        const QVariant signOut = QVariantMap{{"value", true}, {"enabled", true}};
        QVERIFY(QMetaObject::invokeMethod(dialog, "choose", Q_ARG(QVariant, signOut)));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
        type(app.engine, QStringLiteral("signinEmail"), kEmail);
        // Only the new password can work here, as the server took it over during the change.
        type(app.engine, QStringLiteral("signinPassword"), QStringLiteral("NewPass#1"));
        QVERIFY(QMetaObject::invokeMethod(find(app.engine, QStringLiteral("signinButton")), "clicked"));
        // Given 20 seconds instead of the usual five, since the home page shows only after the
        // sign-in has gone through the server.
        QTRY_COMPARE_WITH_TIMEOUT(currentRoute(app.engine), QStringLiteral("/home-view"), 20000);
        StandinAccount* account = server.state<StandinAuthStore>().byId(accountId);
        // The later cases expect the first password and the name "demo" again.
        server.state<StandinAuthStore>().setPassword(*account, kPassword);
        account->username = QStringLiteral("demo");
    }

    void deletionDialog_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("wrongWord");
        QTest::addColumn<QString>("word");
        // The right word is accepted in small letters and with blanks around it; one letter short
        // is not enough.
        QTest::newRow("en") << "en" << "DELET" << " delete ";
        // In German the English word is the wrong one: the word asked for follows the app's
        // language.
        QTest::newRow("de") << "de" << "DELETE" << "löschen";
    }
    void deletionDialog() {
        QFETCH(QString, language);
        TestPlatform platform = signedInPlatform(QStringLiteral("light"));
        platform.preferences->values.insert(AppearanceConfigServiceImpl::kLocaleKey, language);
        // The server's language wins at start-up.
        server.state<StandinAuthStore>().byId(accountId)->language = language;
        App app(platform);
        openProfile(app, QSize(1440, 900));
        // The language must have arrived before the dialog opens, as the word to type depends on
        // it.
        QTRY_COMPARE(sl().get<IAppearanceConfigService>()->languageCode(), language);
        // The cards push the account block down when they appear, so the click waits until all
        // four are there.
        QTRY_COMPARE(cardNames(app).size(), 4);
        click(app.engine, QStringLiteral("profileDeleteButton"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("deleteDialogField")));
        QObject* dialog = find(app.engine, QStringLiteral("profileAccount"))->property("openDialog").value<QObject*>();
        QVERIFY(dialog);
        // The desktop summary: media, owned clans (one of the four), storage.
        QTRY_COMPARE(countIn(find(app.engine, QStringLiteral("deleteDialogSummary")), QStringLiteral("deleteSummaryRow")), 3);
        // Index 1 is the owned clans. value(1) gives an empty string if the list is shorter, so
        // the check fails instead of reading past the end.
        QCOMPARE(textsIn(find(app.engine, QStringLiteral("deleteDialogSummary")), QStringLiteral("summaryValue")).value(1),
                 QStringLiteral("1"));
        QFETCH(QString, wrongWord);
        QQuickItem* field = find(app.engine, QStringLiteral("deleteDialogField"));
        // Setting the text is enough here: canConfirm follows the field's text, so edited need not
        // be invoked.
        field->setProperty("text", wrongWord);
        QVERIFY(!dialog->property("canConfirm").toBool());
        shoot(app.engine, QStringLiteral("delete_dialog_disabled_") + language);
        click(app.engine, QStringLiteral("deleteDialogConfirm")); // inert
        // The field still showing means that the press neither closed the dialog nor started the
        // deletion.
        QVERIFY(find(app.engine, QStringLiteral("deleteDialogField")));
        QFETCH(QString, word);
        field->setProperty("text", word);
        QVERIFY(dialog->property("canConfirm").toBool());
        shoot(app.engine, QStringLiteral("delete_dialog_enabled_") + language);
        // The right word is in place and the dialog is still left with Keep, so the account must
        // survive.
        click(app.engine, QStringLiteral("deleteDialogKeep"));
        QTRY_VERIFY(!find(app.engine, QStringLiteral("deleteDialogField")));
        QVERIFY(server.state<StandinAuthStore>().byId(accountId));
        // The later cases read English texts again.
        server.state<StandinAuthStore>().byId(accountId)->language = QStringLiteral("en");
    }

    // The section laid out 640 wide shows the narrow page; edit and the password change are pushed.
    void narrowLayout() {
        TestPlatform platform = signedInPlatform(QStringLiteral("dark"));
        App app(platform);
        openProfile(app, QSize(1440, 900));
        QQuickWindow* window = windowOf(app.engine);
        // Lifts the window's own lower limit, which could otherwise stop the shrinking before the
        // section is down to 640.
        window->setMinimumSize(QSize(1, 1));
        QQuickItem* section = nullptr;
        QTRY_VERIFY((section = find(app.engine, QStringLiteral("profileSection"))) != nullptr);
        // The sidebar folds to icons on the way down, so the width is mended until it holds.
        for (int i = 0; i < 4 && section->width() != 640; ++i) {
            // Takes off the window what the section has too much. With a window of 1440 and a
            // section of 1160 it asks for 920. If the sidebar then folds from 280 to 80, the
            // section is 840, and the next round asks for 720, which leaves it 640.
            window->resize(window->width() - int(section->width()) + 640, 900);
            QTest::qWait(50);
            QTRY_VERIFY(window->width() == int(window->width()));
        }
        // The loop gives up after four rounds whatever the width, so the result is checked here.
        QTRY_COMPARE(section->width(), 640.0);
        QTRY_VERIFY(find(app.engine, QStringLiteral("profilePage")));
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("heroName")), QStringLiteral("demo"));
        // The activity block is part of the wide layout only; its absence shows that the narrow
        // page is not just the wide one squeezed.
        QVERIFY(!find(app.engine, QStringLiteral("profileActivity")));
        shoot(app.engine, QStringLiteral("profile_narrow"));
        // The pushed page reads the families itself: the roles' loader while the answer is held back.
        server.setFault(QStringLiteral("/families"), StandinFault{.delayMs = 3000, .method = "GET"});
        click(app.engine, QStringLiteral("profileEditButton"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/edit-profile"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("editProfileRolesLoading")));
        // The answer is held back for 3 seconds, which leaves the usual five-second wait little
        // room.
        QTRY_COMPARE_WITH_TIMEOUT(textsIn(find(app.engine, QStringLiteral("editProfileRoles")),
                                          QStringLiteral("editProfileRoleName")), familyNames(), 15000);
        QVERIFY(!find(app.engine, QStringLiteral("editProfileRolesLoading")));
        // The scripted delay would otherwise also slow the reads that follow in this case.
        server.clearFault(QStringLiteral("/families"));
        // Taps during the page transition do not reach the new page.
        QTRY_VERIFY(!find(app.engine, QStringLiteral("appNavigator"))->property("busy").toBool());
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("editProfileName")), QStringLiteral("demo"));
        shoot(app.engine, QStringLiteral("edit_profile_page"));
        click(app.engine, QStringLiteral("editProfilePasswordEntry"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/change-password"));
        // The same wait as before: each change of page has to be over before the next click.
        QTRY_VERIFY(!find(app.engine, QStringLiteral("appNavigator"))->property("busy").toBool());
        shoot(app.engine, QStringLiteral("change_password_page"));
        click(app.engine, QStringLiteral("changePasswordBack"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/edit-profile"));
        QTRY_VERIFY(!find(app.engine, QStringLiteral("appNavigator"))->property("busy").toBool());
        // A save closes the page with true, and the profile reloads.
        const int loads = profileReads();
        type(app.engine, QStringLiteral("editProfileName"), QStringLiteral("demo3"));
        // The button becomes enabled through the edit, and a click before that would do nothing.
        QTRY_VERIFY(find(app.engine, QStringLiteral("editProfileSave"))->isEnabled());
        click(app.engine, QStringLiteral("editProfileSave"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/home-view"));
        // The save itself is not a GET, so a higher count can only come from a new read of the
        // profile.
        QTRY_VERIFY(profileReads() > loads);
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("heroName")), QStringLiteral("demo3"));
        server.state<StandinAuthStore>().byId(accountId)->username = QStringLiteral("demo");
    }

    // A family opened from its card and back: the profile and the list are both read again (what the
    // stand-in changed meanwhile shows). The list shows its loader until the first answer; a failed
    // reload tells why and keeps the cards.
    void openAFamilyAndBack() {
        // Set before the app starts, so that the very first read of the list is already held back
        // and the loader can be seen.
        server.setFault(QStringLiteral("/families"), StandinFault{.delayMs = 2000, .method = "GET"});
        TestPlatform platform = signedInPlatform(QStringLiteral("light"));
        App app(platform);
        openProfile(app, QSize(1440, 900));
        QTRY_VERIFY(find(app.engine, QStringLiteral("familiesLoading")));
        // While the loader shows there are no cards, not even for a moment.
        QCOMPARE(cardNames(app), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(cardNames(app), familyNames(), 15000);
        QVERIFY(!find(app.engine, QStringLiteral("familiesLoading")));
        server.clearFault(QStringLiteral("/families"));

        const int profileBefore = profileReads();
        const int familiesBefore = familiesReads();
        // The id stays the same when the family is renamed below, and the card's object name is
        // built from it.
        const qint64 id = familyNamed(QStringLiteral("Alder Street"))->id;
        click(app.engine, QStringLiteral("familyCard_%1").arg(id));
        QTRY_VERIFY(find(app.engine, QStringLiteral("familyDetailDesktopView")));
        QCOMPARE(openedFamilyId(app), id);
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("familyDetailName")), QStringLiteral("Alder Street"));
        shoot(app.engine, QStringLiteral("profile_family_detail"));
        StandinAccount* account = server.state<StandinAuthStore>().byId(accountId);
        // Both names are changed behind the app's back while the detail is open. The profile can
        // show them afterwards only if it read the account and the list again.
        account->username = QStringLiteral("demo-again");
        families().byId(id)->name = QStringLiteral("Alder Street West");
        click(app.engine, QStringLiteral("familyDetailBack"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("profileDesktopLayout")));
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("heroName")), QStringLiteral("demo-again"));
        QTRY_VERIFY(cardNames(app).contains(QStringLiteral("Alder Street West")));
        // The counts confirm that the new names came from reads and not from something the app
        // kept.
        QVERIFY(profileReads() > profileBefore);
        QVERIFY(familiesReads() > familiesBefore);
        QCOMPARE(openedFamilyId(app), 0);
        // The server has the old names again, but the screen has not read them. The next check
        // needs this difference: cards that still say "Alder Street West" are the kept ones.
        account->username = QStringLiteral("demo");
        families().byId(id)->name = QStringLiteral("Alder Street");

        click(app.engine, QStringLiteral("familyCard_%1").arg(id));
        QTRY_VERIFY(find(app.engine, QStringLiteral("familyDetailDesktopView")));
        // This time the reload on the way back fails.
        server.setFault(QStringLiteral("/families"),
                        StandinFault{.status = 503, .body = R"({"detail":"resting"})", .method = "GET"});
        click(app.engine, QStringLiteral("familyDetailBack"));
        // The notice gives the app's own text for the status 503, not the "resting" from the body.
        QTRY_COMPARE(noticeText(app.engine), QStringLiteral("Service temporarily unavailable. Please try again later."));
        server.clearFault(QStringLiteral("/families"));
        // The cards of the last good answer, in their order. "Alder Street West" proves that they
        // were kept, as the server would by now say "Alder Street".
        QTRY_COMPARE(cardNames(app), QStringList({QStringLiteral("Harbour House"), QStringLiteral("Alder Street West"),
                                                  QStringLiteral("Grandma's Albums"), QStringLiteral("Oak Hollow")}));
    }

    // New clan and Join open in place; the created or joined family's detail follows, and back on the
    // profile the list holds it. The owned count of the deletion summary follows the list.
    void createAndJoinInPlace() {
        TestPlatform platform = signedInPlatform(QStringLiteral("dark"));
        App app(platform);
        openProfile(app, QSize(1440, 900));
        QTRY_COMPARE(cardNames(app), familyNames());

        click(app.engine, QStringLiteral("familiesNewClan"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("createFamilyDesktopView")));
        type(app.engine, QStringLiteral("createFamilyNameField"), QStringLiteral("Atlas Road"));
        // The button becomes active through the typed name, so this is waited for before the
        // press.
        QTRY_VERIFY(find(app.engine, QStringLiteral("createFamilySubmit"))->property("active").toBool());
        shoot(app.engine, QStringLiteral("profile_create_family"));
        // Counted just before the submit, so the reads made while the view was opening do not hide
        // a missing reload.
        const int familiesBefore = familiesReads();
        click(app.engine, QStringLiteral("createFamilySubmit"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("familyDetailDesktopView")));
        const StandinFamily* created = familyNamed(QStringLiteral("Atlas Road"));
        QVERIFY(created);
        // The id is copied because the pointer leads into the store's list, which the rest of the
        // case changes.
        const qint64 createdId = created->id;
        QCOMPARE(openedFamilyId(app), createdId);
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("familyDetailName")), QStringLiteral("Atlas Road"));
        shoot(app.engine, QStringLiteral("profile_created_family_detail"));
        click(app.engine, QStringLiteral("familyDetailBack"));
        // Compared with the store's own order, so the new card must also stand in the right place.
        QTRY_COMPARE(cardNames(app), familyNames());
        QVERIFY(familiesReads() > familiesBefore);
        QVERIFY(cardNames(app).contains(QStringLiteral("Atlas Road")));
        // One owned family was seeded and the created one is the second. The number must come from
        // the reloaded list.
        QCOMPARE(deletionSummary(app).value(1), QStringLiteral("2"));

        click(app.engine, QStringLiteral("familiesJoin"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("familyInviteDesktopView")));
        QTRY_VERIFY(find(app.engine, QStringLiteral("acceptInviteManualEntry")));
        type(app.engine, QStringLiteral("acceptInviteTokenField"), StandinSeedInvites::kJoin);
        click(app.engine, QStringLiteral("acceptInviteContinue"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("acceptInvitePreview")));
        // The preview names the family before anything is joined; the membership comes with the
        // press on Join below.
        QCOMPARE(textOf(app.engine, QStringLiteral("acceptInviteFamilyName")), StandinSeedInvites::kJoinFamily);
        shoot(app.engine, QStringLiteral("profile_join_preview"));
        click(app.engine, QStringLiteral("acceptInviteJoin"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("familyDetailDesktopView")));
        const qint64 joinedId = familyNamed(StandinSeedInvites::kJoinFamily)->id;
        QCOMPARE(openedFamilyId(app), joinedId);
        QTRY_COMPARE(textOf(app.engine, QStringLiteral("familyDetailName")), StandinSeedInvites::kJoinFamily);
        shoot(app.engine, QStringLiteral("profile_joined_family_detail"));
        click(app.engine, QStringLiteral("familyDetailBack"));
        QTRY_COMPARE(cardNames(app), familyNames());
        QVERIFY(cardNames(app).contains(StandinSeedInvites::kJoinFamily));

        // The other cases count on the seeded four.
        families().removeMember(*families().byId(joinedId), accountId);
        // The created family is removed altogether, as it was not among the seeded ones. The
        // joined one stays and only loses this member.
        families().all().removeIf([createdId](const StandinFamily& family) { return family.id == createdId; });
    }

    // An account in no family: the count 0 and no cards, no roles in the edit view, 0 owned clans.
    void noFamilies() {
        // Bob's own id and e-mail go in together, so the remembered account matches his token.
        TestPlatform platform = signedInPlatform(QStringLiteral("light"), bobId, kBobEmail);
        App app(platform);
        openProfile(app, QSize(1440, 900));
        // An empty list of cards could also mean that the answer has not come yet, so the loader
        // is waited out first.
        QTRY_VERIFY(!find(app.engine, QStringLiteral("familiesLoading")));
        QCOMPARE(textOf(app.engine, QStringLiteral("familiesEyebrow")), QStringLiteral("MY FAMILIES · 0"));
        QCOMPARE(cardNames(app), QStringList());
        // The summary shows a zero and does not leave the row empty.
        QCOMPARE(deletionSummary(app).value(1), QStringLiteral("0"));
        click(app.engine, QStringLiteral("profileEditButton"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("editProfileDesktopView")));
        // Without families the whole roles block is not shown, instead of standing there empty.
        QVERIFY(!find(app.engine, QStringLiteral("editProfileRoles")));
    }

    // Last: the account is gone afterwards.
    void deletionEndsOnTheSignInScreen() {
        TestPlatform platform = signedInPlatform(QStringLiteral("dark"));
        App app(platform);
        openProfile(app, QSize(1440, 900));
        // The delete button lies below the cards and moves when they arrive, so the click waits
        // for them.
        QTRY_COMPARE(cardNames(app), familyNames());
        click(app.engine, QStringLiteral("profileDeleteButton"));
        QTRY_VERIFY(find(app.engine, QStringLiteral("deleteDialogField")));
        // The English word, as the account's language was put back after the German run.
        find(app.engine, QStringLiteral("deleteDialogField"))->setProperty("text", QStringLiteral("DELETE"));
        click(app.engine, QStringLiteral("deleteDialogConfirm"));
        QTRY_COMPARE(currentRoute(app.engine), QStringLiteral("/signin-view"));
        // The sign-in screen alone could also follow a plain sign-out; the store shows that the
        // account is really gone.
        QVERIFY(!server.state<StandinAuthStore>().byId(accountId));
        QTest::qWait(300); // a late expiry notice would show by now
        QCOMPARE(noticeText(app.engine), QString());
        shoot(app.engine, QStringLiteral("after_deletion"));
    }
};

QTEST_MAIN(TestProfileUi)
#include "tst_profile_ui.moc"
