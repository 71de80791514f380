// Invitations under a display against the stand-in: the invite sheet (result view and its QR code
// decoded, copy and share, the feedback toast on a virtual clock, an invite without a link, creating
// and revoking), and joining by link or token from the welcome, the families list, the refused
// tokens and the "/accept-invite" route. With QUILLANE_SHOTS_DIR set it saves a picture of each state.
#include "family_ui_suite.h"
#include "fake_timer_scheduler.h"

#include "app_entry.h"
#include "core/platform/linux/gui_clipboard.h"
#include "presentation/home/home_menu_bloc.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A bare window that opens the invite sheet, as the family detail will.
const char* kSheetWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        id: window
        width: 1440
        height: 900
        visible: true
        color: Theme.colors.background
        property var sheet: null
        property int closedCount: 0
        function openInvite(familyId) {
            sheet = AppSheets.show(CreateInviteSheet.sheet, window.contentItem, { familyId: familyId },
                                   function() { window.closedCount++ })
        }
        AppText { anchors.centerIn: parent; rawText: "Family detail"; textStyle: Theme.styles.h1 }
        AppNoticeHost { objectName: "noticeHost" }
    }
)";

// The whole application's page stack with the home, for the page moves.
const char* kAppWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 1440
        height: 900
        visible: true
        color: Theme.colors.background
        function openRoute(name, argument) { Navigation.open(name, argument) }
        AppNavigator { objectName: "appNavigator"; anchors.fill: parent; Component.onCompleted: start("/home-view") }
        AppNoticeHost { objectName: "noticeHost" }
    }
)";

} // namespace

class TestFamilyInviteUi : public FamilyUiSuite {
    Q_OBJECT

    void type(const QString& fieldName, const QString& text) {
        // A failed check in this helper returns from the helper alone. The failure is recorded,
        // but the calling test goes on with its next line.
        QQuickItem* field = visible(fieldName);
        QVERIFY(field);
        // The named item is a wrapper; the control that takes the keys is held in its "field"
        // property. Focus and text are therefore checked on that inner item.
        QQuickItem* input = field->property("field").value<QQuickItem*>();
        QVERIFY(input);
        // A page still sliding in may take the focus back: typed once the navigator rests.
        if (QQuickItem* navigator = visible(QStringLiteral("appNavigator")))
            QTRY_VERIFY(!navigator->property("busy").toBool());
        // Key events are sent to the window, which hands them to whichever item has the focus.
        // Typing before the input holds it would send the first characters elsewhere.
        input->forceActiveFocus();
        QTRY_VERIFY(input->hasActiveFocus());
        const QString before = input->property("text").toString();
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
        // QTest::keyClick takes a char, so the text given must stay within Latin-1; another
        // character would become 0 and this comparison would fail.
        QTRY_COMPARE(input->property("text").toString(), before + text);
    }

    // withFamilies false: the account is taken out of every seeded family (the others stay).
    void open(const char* qml, const QString& theme = {}, bool withFamilies = true) {
        startStandin(theme);
        if (!withFamilies)
            for (auto& family : families().all())
                if (family.roles.contains(m_standin->accountId))
                    families().removeMember(family, m_standin->accountId);
        // The desktop's clipboard, as the application has it.
        sl().registerSingleton<IClipboard>(std::make_shared<GuiClipboard>());
        // The window is loaded last: the account's families are already trimmed and the clipboard
        // registered when the first QML item is built, so its first requests and lookups see the
        // final set-up.
        loadWindow(qml);
    }
    // Returns as soon as one of the three views can be seen, without saying which. Callers that
    // need the result view or the form wait for that one themselves.
    void openSheet(qint64 familyId) {
        // An untyped parameter of a QML function is a QVariant to the meta-object system, so the
        // argument has to be wrapped as one. The id travels as a double, the number type of
        // JavaScript, which holds whole numbers exactly up to 2^53.
        QMetaObject::invokeMethod(m_window, "openInvite", Q_ARG(QVariant, QVariant(double(familyId))));
        QTRY_VERIFY(visible(QStringLiteral("createInviteSheet")) || visible(QStringLiteral("inviteForm")) ||
                    visible(QStringLiteral("inviteResult")));
    }
    // The result of the lookup is used without a check, so the seed must contain a family of
    // exactly this name.
    qint64 ownFamilyId() { return familyNamed(QStringLiteral("Harbour House"))->id; }
    QString urlOf(const StandinInvite& invite) {
        // The expected link is put together from the server's address and the invite's token, not
        // read from the client. A token "abc" gives the base URL followed by "/invite?token=abc".
        return m_standin->server.baseUrl().toString() + QStringLiteral("/invite?token=") + invite.token;
    }
    // What zbarimg reads in the window's picture of the item.
    QString decodeQr(QQuickItem* item) {
        // The directory and the picture in it vanish when this function returns, so the decoder
        // has to finish before then.
        QTemporaryDir dir;
        const QPointF topLeft = item->mapToScene(QPointF(0, 0));
        // toAlignedRect() rounds outwards to whole pixels, and 12 more on each side keep the blank
        // margin a QR reader needs. An item of 200 by 200 at (100.4, 50) becomes x 100 and width
        // 201, then x 88, y 38 and a size of 225 by 224. Item coordinates serve as image pixels
        // here, which fits a device pixel ratio of 1.
        const QRect area = QRectF(topLeft, QSizeF(item->width(), item->height())).toAlignedRect().adjusted(-12, -12, 12, 12);
        const QString path = dir.filePath(QStringLiteral("qr.png"));
        if (!m_window->grabWindow().copy(area).save(path))
            return QStringLiteral("<not saved>");
        QProcess zbar;
        // "--raw" prints the decoded text without the symbology prefix and "-q" leaves out the
        // statistics, so after trimming the line break the output can be compared with the link
        // directly.
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
        // If the tool finds no code it prints nothing; the caller then compares an empty string
        // with the link and fails there, so no separate error is reported.
        zbar.waitForFinished(20000);
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }
    // Pages of the navigator are not the window's children: looked for under every item.
    HomeMenuBloc* menu() {
        // findChild() searches the whole QObject tree below each item, so the holder is found
        // however deep it sits under a page.
        for (auto* item : items())
            if (auto* found = item->findChild<HomeMenuBloc*>())
                return found;
        // Null is an expected answer while the home is still being built, which is why callers
        // test menu() before they ask it for initialized().
        return nullptr;
    }
    void openFamiliesSection() {
        // The home has to load before its menu can be used, so the wait is longer than the five
        // seconds QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(menu() && menu()->initialized(), 20000);
        // 2 is the menu's index for the families section. The section is opened through the state
        // holder rather than by a tap, and the wait below confirms that the right view came up.
        menu()->changeSelectMenu(2);
        QTRY_VERIFY(visible(QStringLiteral("familiesEntryDesktopView")));
    }

private slots:
    // A skip in initTestCase() skips the whole class, including the tests that decode nothing. The
    // tool is therefore needed even to run the clipboard or joining tests.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("zbar-tools decodes the QR code");
    }
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // window left open by a failing check does not reach the next row.
    void cleanup() { closeWindow(); }

    // The seeded pending invite opens the result view; its code reads back as the link in both themes.
    void resultViewAndItsCode_data() {
        // The rows give plain string literals; Qt Test stores those as QString, which matches the
        // column type that QFETCH asks for.
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void resultViewAndItsCode() {
        QFETCH(QString, theme);
        open(kSheetWindow, theme);
        openSheet(ownFamilyId());
        QTRY_VERIFY(visible(QStringLiteral("inviteResult")));
        const StandinInvite seeded = familyNamed(QStringLiteral("Harbour House"))->invites.first();
        QCOMPARE(textOf(QStringLiteral("inviteResultUrl")), urlOf(seeded));
        QCOMPARE(textOf(QStringLiteral("inviteResultValidity")), QStringLiteral("Valid for 72 hours"));
        QCOMPARE(textOf(QStringLiteral("inviteResultEyebrow")), QStringLiteral("Invitation · MEMBER (FULL)"));
        QQuickItem* qr = visible(QStringLiteral("inviteQrCode"));
        QVERIFY(qr);
        QTest::qWait(300); // the sheet has risen
        // decodeQr() takes a single picture and does not retry. Were the sheet still moving, the
        // item's position and the grabbed frame might not match, and the code could be cut off.
        QCOMPARE(decodeQr(qr), urlOf(seeded));
        shoot(QStringLiteral("invite_result"));
    }

    void copyAndShareLeaveTheLinkOnTheClipboard() {
        open(kSheetWindow);
        openSheet(ownFamilyId());
        QTRY_VERIFY(visible(QStringLiteral("inviteResult")));
        const QString url = urlOf(familyNamed(QStringLiteral("Harbour House"))->invites.first());
        // A known text is put on the clipboard first, so that finding the link there proves this
        // tap wrote it and not something that ran earlier.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        tap(visible(QStringLiteral("inviteResultCopy")));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), url);
        QTRY_COMPARE(textOf(QStringLiteral("inviteSheetToastText")), QStringLiteral("Link copied"));
        shoot(QStringLiteral("invite_copied"));
        // Reset once more, because the copy above left the same link behind; without this the
        // check after Share would pass even if Share did nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        tap(visible(QStringLiteral("inviteResultShare")));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), url);
        QTRY_COMPARE(textOf(QStringLiteral("inviteSheetToastText")),
                     QStringLiteral("Link copied — paste it into a messenger"));
    }

    // A second copy within 3 s restarts the 3 s; closing the sheet while the toast shows leaves no timer.
    void theToastOnAVirtualClock() {
        open(kSheetWindow);
        // The scheduler reads its time from this clock, and time moves for it when the test calls
        // advance(). The three seconds of the toast therefore pass without real waiting.
        auto clock = std::make_shared<FakeClock>();
        auto timers = std::make_shared<FakeTimerScheduler>(clock);
        // Registered after open(), yet before the sheet is opened, so that the sheet finds this
        // scheduler when it looks one up.
        sl().registerSingleton<ITimerScheduler>(timers);
        openSheet(ownFamilyId());
        QTRY_VERIFY(visible(QStringLiteral("inviteResult")));
        // Timers that have nothing to do with the toast may already be running. Later checks
        // compare with this number instead of with zero.
        const int before = timers->activeCount();
        tap(visible(QStringLiteral("inviteResultCopy")));
        QTRY_VERIFY(visible(QStringLiteral("inviteSheetToast")));
        // The first copy at 0 ms would end the toast at 3000. The second copy at 2000 moves the
        // end to 5000, so at 4000 the toast must still show, and at 5000 it must go. Without the
        // restart it would already be missing at 4000.
        timers->advance(2000);
        tap(visible(QStringLiteral("inviteResultCopy")));
        timers->advance(2000);
        QVERIFY(visible(QStringLiteral("inviteSheetToast")));
        timers->advance(1000);
        QTRY_VERIFY(!visible(QStringLiteral("inviteSheetToast")));

        tap(visible(QStringLiteral("inviteResultCopy")));
        QTRY_VERIFY(visible(QStringLiteral("inviteSheetToast")));
        // Exactly one more timer than before: the toast runs on a single timer, and the earlier
        // copies left none behind.
        QCOMPARE(timers->activeCount(), before + 1);
        tap(visible(QStringLiteral("inviteSheetClose")));
        // The closing callback is awaited first, because the count on the next line is compared
        // once, without a retry. It must be back at its starting value although the three seconds
        // have not passed.
        QTRY_COMPARE(m_window->property("closedCount").toInt(), 1);
        QCOMPARE(timers->activeCount(), before);
    }

    // The server's link may be empty: then no code is drawn and nothing can be copied or shared.
    void anInviteWithoutALink() {
        open(kSheetWindow);
        const qint64 familyId = ownFamilyId();
        // Both times are in whole seconds, with 3600 between creation and expiry; the sheet has to
        // show that as "Valid for 1 hour" below.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QJsonObject invite{{"id", 77}, {"token", "no-link-token"}, {"invite_url", ""}, {"role_id", 3},
                                 {"status", "pending"}, {"expires_at", now + 3600}, {"created_at", now}};
        m_standin->server.setFault(QStringLiteral("/families/%1/invites").arg(familyId),
                                   StandinFault{.status = 200,
                                                .body = QJsonDocument(QJsonObject{{"invites", QJsonArray{invite}}})
                                                            .toJson(QJsonDocument::Compact),
                                                .times = 1,
                                                .method = "GET"});
        openSheet(familyId);
        QTRY_VERIFY(visible(QStringLiteral("inviteResult")));
        QVERIFY(!visible(QStringLiteral("inviteQrCode")));
        QCOMPARE(visible(QStringLiteral("inviteResultCopy"))->isEnabled(), false);
        QCOMPARE(visible(QStringLiteral("inviteResultShare"))->isEnabled(), false);
        QCOMPARE(textOf(QStringLiteral("inviteResultValidity")), QStringLiteral("Valid for 1 hour"));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The button is tapped although it is disabled, to prove that the tap has no effect and
        // not just that the button looks inactive.
        tap(visible(QStringLiteral("inviteResultCopy")));
        // That something does not happen cannot be awaited with a retrying check, so a short fixed
        // wait gives a wrong copy time to show itself.
        QTest::qWait(100);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!visible(QStringLiteral("inviteSheetToast")));
    }

    // Revoking the only invite returns to the form; a link is made with a noted e-mail; "create
    // another" shows the form with an empty contact field.
    void revokeThenCreateThroughTheSheet_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void revokeThenCreateThroughTheSheet() {
        QFETCH(QString, theme);
        open(kSheetWindow, theme);
        const qint64 familyId = ownFamilyId();
        openSheet(familyId);
        QTRY_VERIFY(visible(QStringLiteral("inviteResult")));
        tap(visible(QStringLiteral("inviteResultRevoke")));
        QTRY_VERIFY(visible(QStringLiteral("inviteForm")));
        QVERIFY(familyNamed(QStringLiteral("Harbour House"))->invites.first().revoked);
        // A fresh form starts with the full member role chosen, and the owner role is not offered
        // at all.
        QVERIFY(visible(QStringLiteral("inviteRole_member_full"))->property("selected").toBool());
        QVERIFY(!visible(QStringLiteral("inviteRole_owner")));
        tap(visible(QStringLiteral("inviteRole_admin")));
        QTRY_VERIFY(visible(QStringLiteral("inviteRole_admin"))->property("selected").toBool());
        // The spaces around the address are deliberate: the field keeps them, but the server's
        // record below must hold the address without them.
        type(QStringLiteral("inviteContactField"), QStringLiteral(" nina@example.test "));
        shoot(QStringLiteral("invite_form"));
        tap(visible(QStringLiteral("inviteCreateLink")));
        QTRY_VERIFY(visible(QStringLiteral("inviteResult")));
        const StandinInvite created = familyNamed(QStringLiteral("Harbour House"))->invites.last();
        QCOMPARE(created.email, QStringLiteral("nina@example.test"));
        QCOMPARE(created.roleId, 2);
        QCOMPARE(textOf(QStringLiteral("inviteResultUrl")), urlOf(created));
        // The result view has just replaced the form, so it gets time to settle before the one
        // picture that decodeQr() takes.
        QTest::qWait(300);
        QCOMPARE(decodeQr(visible(QStringLiteral("inviteQrCode"))), urlOf(created));
        shoot(QStringLiteral("invite_created"));
        tap(visible(QStringLiteral("inviteResultCreateAnother")));
        QTRY_VERIFY(visible(QStringLiteral("inviteForm")));
        QCOMPARE(visible(QStringLiteral("inviteContactField"))->property("text").toString(), QString());
        // Creating another invite clears the contact but keeps the role: admin stays chosen and
        // does not fall back to the full member default.
        QVERIFY(visible(QStringLiteral("inviteRole_admin"))->property("selected").toBool());
    }

    // From the welcome: the join page previews the pasted link, Join replaces it with the family's
    // detail page, and Back lands on the families section listing the family.
    void joiningFromTheWelcome() {
        // Without a family of its own the account gets the welcome view in this section; with one
        // it would get the list, which has its own test below.
        open(kAppWindow, {}, false);
        openFamiliesSection();
        QTRY_VERIFY(visible(QStringLiteral("familyWelcomeDesktopView")));
        tap(visible(QStringLiteral("familyWelcomeJoin")));
        QTRY_VERIFY(visible(QStringLiteral("acceptInvitePage")));
        QTRY_VERIFY(visible(QStringLiteral("acceptInviteManualEntry")));
        shoot(QStringLiteral("join_manual_entry"));
        // The whole link is typed here, whereas the test that joins from the list types a bare
        // token. The same field has to accept both forms.
        type(QStringLiteral("acceptInviteTokenField"),
             m_standin->server.baseUrl().toString() + QStringLiteral("/invite?token=") + StandinSeedInvites::kJoin);
        tap(visible(QStringLiteral("acceptInviteContinue")));
        QTRY_VERIFY(visible(QStringLiteral("acceptInvitePreview")));
        QCOMPARE(textOf(QStringLiteral("acceptInviteFamilyName")), StandinSeedInvites::kJoinFamily);
        QCOMPARE(textOf(QStringLiteral("acceptInviteRoleLine")), QStringLiteral("Your role: Member"));
        shoot(QStringLiteral("join_preview"));
        tap(visible(QStringLiteral("acceptInviteJoin")));
        QTRY_VERIFY(!visible(QStringLiteral("acceptInvitePage")));
        // The page has gone by now, so the join has been answered and the server's record can be
        // read without a retry.
        const StandinFamily* joined = familyNamed(StandinSeedInvites::kJoinFamily);
        QVERIFY(joined->roles.contains(m_standin->accountId));
        // The join replaces itself with the joined family's detail.
        QTRY_VERIFY(visible(QStringLiteral("familyDetailPage")));
        QTRY_COMPARE(textOf(QStringLiteral("familyDetailPageTitle")), StandinSeedInvites::kJoinFamily);
        // invokeMethod() returns false if the page has no such method, so a renamed "back" fails
        // here rather than at the wait that follows.
        QVERIFY(QMetaObject::invokeMethod(visible(QStringLiteral("familyDetailPage")), "back"));
        QTRY_VERIFY(visible(QStringLiteral("familyCard_%1").arg(joined->id)));
        QVERIFY(!visible(QStringLiteral("acceptInvitePage")));
    }

    // From the list: the join view in place, then that family's detail in place.
    void joiningFromTheListInPlace() {
        open(kAppWindow);
        openFamiliesSection();
        QTRY_VERIFY(visible(QStringLiteral("familiesListJoin")));
        tap(visible(QStringLiteral("familiesListJoin")));
        QTRY_VERIFY(visible(QStringLiteral("familyInviteDesktopView")));
        // The leading spaces must be dropped before the token is looked up, or the preview would
        // not appear.
        type(QStringLiteral("acceptInviteTokenField"), QStringLiteral("  ") + StandinSeedInvites::kJoin);
        // Return submits the field here in place of the Continue button, so this way in is covered
        // too.
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(visible(QStringLiteral("acceptInvitePreview")));
        shoot(QStringLiteral("join_preview_desktop"));
        tap(visible(QStringLiteral("acceptInviteJoin")));
        const qint64 joinedId = familyNamed(StandinSeedInvites::kJoinFamily)->id;
        // The view stays inside the navigator of the families section, so its properties are
        // checked instead of a new page. The retry covers the time the join takes; once "detail"
        // is shown, familyId must already be the joined family.
        QTRY_COMPARE(visible(QStringLiteral("familiesDesktopNavigator"))->property("shownView").toString(),
                     QStringLiteral("detail"));
        QCOMPARE(visible(QStringLiteral("familiesDesktopNavigator"))->property("familyId").toLongLong(), joinedId);
    }

    void refusedTokensShowTheirViews_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shot");
        QTest::newRow("expired") << StandinSeedInvites::kExpired << "Invite expired" << "join_expired";
        QTest::newRow("revoked") << StandinSeedInvites::kRevoked << "Invite revoked" << "join_revoked";
        QTest::newRow("full") << StandinSeedInvites::kFull << "Clan is full" << "join_full";
    }
    void refusedTokensShowTheirViews() {
        QFETCH(QString, token);
        QFETCH(QString, title);
        QFETCH(QString, shot);
        open(kAppWindow);
        openFamiliesSection();
        QTRY_VERIFY(visible(QStringLiteral("familiesListJoin")));
        tap(visible(QStringLiteral("familiesListJoin")));
        QTRY_VERIFY(visible(QStringLiteral("familyInviteDesktopView")));
        type(QStringLiteral("acceptInviteTokenField"), token);
        tap(visible(QStringLiteral("acceptInviteContinue")));
        // A refused token leads to an error view instead of the preview, and its title depends on
        // the reason the server gave.
        QTRY_VERIFY(visible(QStringLiteral("inviteErrorState")));
        QCOMPARE(textOf(QStringLiteral("inviteErrorTitle")), title);
        shoot(shot);
        tap(visible(QStringLiteral("inviteErrorBack")));
        QTRY_VERIFY(visible(QStringLiteral("acceptInviteManualEntry")));
        // Going back returns to an empty field, so the refused token is not still there to be sent
        // again.
        QCOMPARE(visible(QStringLiteral("acceptInviteTokenField"))->property("text").toString(), QString());
    }

    // The route with a token previews it as the page is built, without a tap.
    void theRouteWithATokenPreviewsAtOnce() {
        open(kAppWindow);
        // The route is opened once the home is ready, so that its page comes on top of a finished
        // start page and does not compete with the first load.
        QTRY_VERIFY_WITH_TIMEOUT(menu() && menu()->initialized(), 20000);
        // The token has a space in front, so the route argument must be trimmed just like typed
        // text. Both arguments are wrapped in QVariant for the untyped QML parameters.
        QMetaObject::invokeMethod(m_window, "openRoute", Q_ARG(QVariant, QStringLiteral("/accept-invite")),
                                  Q_ARG(QVariant, QStringLiteral(" ") + StandinSeedInvites::kJoin));
        QTRY_VERIFY(visible(QStringLiteral("acceptInvitePage")));
        QTRY_VERIFY(visible(QStringLiteral("acceptInvitePreview")));
        QCOMPARE(textOf(QStringLiteral("acceptInviteFamilyName")), StandinSeedInvites::kJoinFamily);
        shoot(QStringLiteral("join_route_preview"));
    }
};

// This variant of the macro creates an application object with GUI support, which the windows and
// the clipboard need.
QTEST_MAIN(TestFamilyInviteUi)
#include "tst_family_invite_ui.moc"
