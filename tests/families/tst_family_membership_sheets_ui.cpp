// The member sheet and the two crown sheets under a display against the stand-in, opened from a test
// window as the family detail opens them: what each sends, what it closes with, its refusals as
// notices, and the pending banner. With QUILLANE_SHOTS_DIR set it saves a picture of each state.
#include "family_ui_suite.h"

#include "app_entry.h"
#include "core/services/snackbar_service.h"
#include "domain/families/families_membership_usecases.h"

#include <QDir>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// A role change that fails without a message (the server's refusals always carry one).
class SilentlyFailingRoleChange : public UpdateMemberRoleUsecase {
public:
    // The null argument is enough here: the override below returns its failure without using
    // anything the base holds.
    SilentlyFailingRoleChange() : UpdateMemberRoleUsecase(nullptr) {}
    QCoro::Task<Result<void>> operator()(UpdateMemberRoleParams) override {
        // The message is left empty on purpose, since that is the case where the sheet has to put
        // its own text in the notice.
        co_return Result<void>(Failure::withMessage(QString()));
    }
};

// The host window the sheets are shown in. All three open functions pass done as the callback,
// which keeps the value a sheet closed with and counts the closings. result starts as "none", so a
// sheet closed without a value can be told from one that has not closed. bannerDays starts at -1,
// which stands for no deadline. The C++ side reaches these functions, properties and the notice
// host by name as strings, so a rename here compiles and fails only when a test runs.
const char* kWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        id: window
        width: 1440
        height: 900
        visible: true
        color: Theme.colors.background
        property var result: "none"
        property int closedCount: 0
        function done(value) { window.result = value; window.closedCount++ }
        function openMember(familyId, member, canRemove) {
            AppSheets.show(FamilyMemberActionsSheet.sheet, window.contentItem,
                           { familyId: familyId, member: member, canRemove: canRemove }, done)
        }
        function openTransfer(familyId, name) {
            AppSheets.show(TransferCrownSheet.sheet, window.contentItem, { familyId: familyId, familyName: name }, done)
        }
        function openAccept(familyId, name, days, candidates) {
            AppSheets.show(AcceptCrownSheet.sheet, window.contentItem,
                           { familyId: familyId, familyName: name, daysLeft: days, candidates: candidates }, done)
        }
        property string bannerName
        property int bannerDays: -1
        property bool bannerRespond: false
        TransferPendingBannerWidget {
            x: 40; y: 40; width: 420
            pendingOwnerName: window.bannerName
            daysLeft: window.bannerDays
            canRespond: window.bannerRespond
        }
        AppNoticeHost { objectName: "noticeHost" }
    }
)";

} // namespace

class TestFamilyMembershipSheetsUi : public FamilyUiSuite {
    Q_OBJECT

    // The label of an item: its first visible descendant named "ownershipButtonLabel".
    QString labelOf(const QString& name) {
        QList<QQuickItem*> inside;
        // With no visible item of that name the list stays empty and the caller gets an empty
        // string, so a comparison fails with a readable message.
        if (QQuickItem* item = visible(name))
            collect(item, inside);
        for (auto* item : inside)
            if (item->objectName() == QStringLiteral("ownershipButtonLabel"))
                return item->property("rawText").toString(); // drawn in capitals
        return {};
    }
    // The dialog's button with that label (a DialogButton: it has `destructive`).
    QQuickItem* dialogButton(const QString& text) {
        // isValid() asks whether the property exists, not whether it is true. A Cancel button
        // whose destructive is false therefore still matches, while an item that merely carries
        // the same label, without that property, does not.
        for (auto* item : items())
            if (item->isVisible() && item->property("destructive").isValid() &&
                item->property("label").toString() == text)
                return item;
        // Null is an answer the tests rely on: they wait for the button to turn up before tapping
        // it, and for this null to learn that the dialog has gone.
        return nullptr;
    }
    QString noticeText() { return textOf(QStringLiteral("appNoticeText")); }

    void open(const QString& theme = {}) {
        // The order matters: the notice host is an object inside the window, so it can be found
        // only after loadWindow. Attaching it to the snackbar service is what lets the tests read
        // refusals as text in this window.
        startStandin(theme);
        loadWindow(kWindow);
        sl().get<SnackbarServiceImpl>()->attachPresenter(m_window->findChild<QObject*>(QStringLiteral("noticeHost")));
    }
    // The member of the family as the detail's list has it.
    FamilyMemberEntity member(qint64 familyId, qint64 userId, const QString& name, FamilyRole role) {
        Q_UNUSED(familyId);
        FamilyMemberEntity m;
        m.userId = userId;
        m.username = name;
        m.role = role;
        m.roleName = role == FamilyRole::admin    ? QStringLiteral("Administrator")
                     : role == FamilyRole::editor ? QStringLiteral("Editor")
                                                  : QStringLiteral("Member (full)");
        return m;
    }
    void openMember(qint64 familyId, const FamilyMemberEntity& m, bool canRemove) {
        // The QML function declares no parameter types, so each argument has to travel as a
        // QVariant. The id goes over as a double because that is what a JavaScript number is;
        // whole numbers stay exact up to 2^53.
        QMetaObject::invokeMethod(m_window, "openMember", Q_ARG(QVariant, QVariant(double(familyId))),
                                  Q_ARG(QVariant, QVariant::fromValue(m)), Q_ARG(QVariant, canRemove));
        // Showing the sheet takes some turns of the event loop, so its name label is awaited. A
        // timeout returns from this helper only: the calling test is marked as failed but still
        // runs on.
        QTRY_VERIFY(visible(QStringLiteral("memberActionsName")));
    }
    // Holds "none" until a sheet closes, then whatever the sheet handed to done, which is empty
    // when it was dismissed.
    QVariant result() { return m_window->property("result"); }
    // A count rather than a flag, so a callback that ran twice before the check would show as 2.
    int closed() { return m_window->property("closedCount").toInt(); }
    qint64 ownId() { return familyNamed(QStringLiteral("Harbour House"))->id; }
    // The role change and the removal share this path, so a test that cares which of them was sent
    // has to look at the method or the body as well.
    QString membersPath(qint64 familyId, qint64 userId) {
        return QStringLiteral("/families/%1/members/%2").arg(familyId).arg(userId);
    }

private slots:
    // Qt Test calls this after every data row too, not just after every function, which is why
    // each test begins with its own open().
    void cleanup() { closeWindow(); }

    // Marta (member_full) in the demo's own family: her role marked, the owner's never offered; the
    // same role sends nothing; another one is sent and closes the sheet with roleUpdated.
    void changingARole_data() {
        // The theme changes only the look and the saved pictures; both rows go through the same
        // checks.
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void changingARole() {
        QFETCH(QString, theme);
        open(theme);
        const qint64 familyId = ownId();
        openMember(familyId, member(familyId, 900001, "Marta", FamilyRole::memberFull), true);
        QVERIFY(visible(QStringLiteral("memberRole_member_full"))->property("selected").toBool());
        QVERIFY(!visible(QStringLiteral("memberRole_owner")));
        // The roles by the server's catalog, asked for when the sheet opens.
        QTRY_COMPARE(visible(QStringLiteral("memberRole_member_view"))->property("title").toString(),
                     QStringLiteral("Member (view only)"));
        QVERIFY(visible(QStringLiteral("memberActionsRemove")));
        shoot(QStringLiteral("member_sheet"));
        // Marta already has this role, so the tap must leave both the server and the sheet alone.
        tap(visible(QStringLiteral("memberRole_member_full")));
        // Something that must not happen cannot be waited for. The pause gives a wrongly sent
        // request time to reach the log; without it the check for an empty list could pass simply
        // by being too early.
        QTest::qWait(150);
        QVERIFY(m_standin->server.requestsTo(membersPath(familyId, 900001)).isEmpty());
        QCOMPARE(closed(), 0);
        tap(visible(QStringLiteral("memberRole_member_view")));
        // The close is awaited before the result and the log are read, since the request has to be
        // answered first.
        QTRY_COMPARE(closed(), 1);
        QCOMPARE(result().toString(), QStringLiteral("roleUpdated"));
        // Exactly one request over the whole test, so the earlier tap on the unchanged role did
        // not send one late either.
        const auto sent = m_standin->server.requestsTo(membersPath(familyId, 900001));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().object(), QJsonObject({{"role", "member_view"}}));
    }

    // A 403 shows the failure's message, keeps the requested role marked and the sheet open; a failure
    // without a message shows the sheet's own text.
    void refusals_data() {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("notice");
        // The expected text is not the "Not allowed" of the scripted body: for this refusal the
        // user sees the app's wording, not the server's.
        QTest::newRow("refused by the server") << false << "You do not have permission for this action.";
        QTest::newRow("no message") << true << "Couldn't update the member";
    }
    void refusals() {
        QFETCH(bool, silent);
        QFETCH(QString, notice);
        open();
        const qint64 familyId = ownId();
        // The fault is limited to one PATCH, so other requests to the same path keep their normal
        // answers. In the silent row it is set as well but never met, because the replaced use
        // case sends nothing.
        m_standin->server.setFault(membersPath(familyId, 900001),
                                   StandinFault{.status = 403,
                                                .body = R"({"error":{"code":"FORBIDDEN","message":"Not allowed"}})",
                                                .times = 1,
                                                .method = "PATCH"});
        // Registered before the sheet is opened, so a use case resolved while the sheet is being
        // built is already the replacement.
        if (silent)
            sl().registerFactory<UpdateMemberRoleUsecase>(
                [](ServiceLocator&) { return std::make_shared<SilentlyFailingRoleChange>(); });
        // canRemove is false here, which also covers the sheet without its Remove button.
        openMember(familyId, member(familyId, 900001, "Marta", FamilyRole::memberFull), false);
        QVERIFY(!visible(QStringLiteral("memberActionsRemove")));
        tap(visible(QStringLiteral("memberRole_admin")));
        QTRY_COMPARE(noticeText(), notice);
        // The mark stays on the role that was asked for and does not jump back to the old one.
        QVERIFY(visible(QStringLiteral("memberRole_admin"))->property("selected").toBool());
        QVERIFY(visible(QStringLiteral("memberActionsName")));
        QCOMPARE(closed(), 0);
        QCOMPARE(families().roleOf(familyId, 900001), std::optional<QString>("member_full"));
    }

    // Removal asks first: Cancel sends nothing; Remove sends DELETE and closes with removed.
    void removingAfterTheConfirmation() {
        open();
        const qint64 familyId = ownId();
        openMember(familyId, member(familyId, 900002, "Jonas", FamilyRole::memberView), true);
        tap(visible(QStringLiteral("memberActionsRemove")));
        // The dialog appears some time after the tap, so the button has to be awaited; tapping at
        // once would hand tap a null item.
        QTRY_VERIFY(dialogButton(QStringLiteral("Cancel")));
        shoot(QStringLiteral("member_remove_confirm"));
        tap(dialogButton(QStringLiteral("Cancel")));
        // The first dialog must be gone before Remove is tapped again. Otherwise it could still
        // cover the sheet, and a button of the closing dialog could be mistaken for one of the
        // second.
        QTRY_VERIFY(!dialogButton(QStringLiteral("Cancel")));
        QVERIFY(m_standin->server.requestsTo(membersPath(familyId, 900002)).isEmpty());
        tap(visible(QStringLiteral("memberActionsRemove")));
        QTRY_VERIFY(dialogButton(QStringLiteral("Remove")));
        tap(dialogButton(QStringLiteral("Remove")));
        QTRY_COMPARE(closed(), 1);
        QCOMPARE(result().toString(), QStringLiteral("removed"));
        // The log for this path was empty after Cancel, so its first entry belongs to the
        // confirmed removal.
        QCOMPARE(m_standin->server.requestsTo(membersPath(familyId, 900002)).first().method, QByteArray("DELETE"));
        // roleOf gives an optional, which is empty once Jonas is no longer a member. This proves
        // the removal took effect and was not merely requested.
        QVERIFY(!families().roleOf(familyId, 900002));
    }

    // A tap outside closes without a result and without a request.
    void dismissingReturnsNothing() {
        open();
        const qint64 familyId = ownId();
        openMember(familyId, member(familyId, 900001, "Marta", FamilyRole::memberFull), true);
        // The point lies near the top left corner of the 1440 by 900 window, clear of the sheet.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(30, 30));
        QTRY_COMPARE(closed(), 1);
        // A QML undefined arrives as an invalid variant and a null as a null one, and both count
        // as no result. The initial "none" would fail here, so the check also shows that done
        // really replaced it.
        QVERIFY(!result().isValid() || result().isNull());
        QVERIFY(m_standin->server.requestsTo(membersPath(familyId, 900001)).isEmpty());
    }

    // The owner's sheet: Noor, the only admin, is preselected and names the button; a cancelled
    // confirmation sends nothing; Transfer sends her id and closes with true.
    void handingTheCrownOver_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void handingTheCrownOver() {
        QFETCH(QString, theme);
        open(theme);
        const qint64 familyId = ownId();
        QMetaObject::invokeMethod(m_window, "openTransfer", Q_ARG(QVariant, QVariant(double(familyId))),
                                  Q_ARG(QVariant, QStringLiteral("Harbour House")));
        // The successors are fetched after the sheet opens. Noor's row is awaited first, because
        // the button can name her only once she is in the list.
        QTRY_VERIFY(visible(QStringLiteral("successor_900006")));
        QCOMPARE(labelOf(QStringLiteral("transferCrownSubmit")), QStringLiteral("Transfer the crown · Noor"));
        QVERIFY(visible(QStringLiteral("transferCrownSubmit"))->property("active").toBool());
        shoot(QStringLiteral("transfer_sheet"));
        const QString transferPath = QStringLiteral("/families/%1/ownership/transfer").arg(familyId);
        tap(visible(QStringLiteral("transferCrownSubmit")));
        QTRY_VERIFY(dialogButton(QStringLiteral("Cancel")));
        tap(dialogButton(QStringLiteral("Cancel")));
        // Waiting for the dialog to go keeps the next tap from landing on it instead of on the
        // sheet's button.
        QTRY_VERIFY(!dialogButton(QStringLiteral("Cancel")));
        QVERIFY(m_standin->server.requestsTo(transferPath).isEmpty());
        tap(visible(QStringLiteral("transferCrownSubmit")));
        QTRY_VERIFY(dialogButton(QStringLiteral("Transfer")));
        tap(dialogButton(QStringLiteral("Transfer")));
        QTRY_COMPARE(closed(), 1);
        QCOMPARE(result().toBool(), true);
        // The log was empty after the cancelled dialog, so the first request is the one sent by
        // Transfer.
        QCOMPARE(m_standin->server.requestsTo(transferPath).first().object(),
                 QJsonObject({{"successor_user_id", 900006}}));
        // The transfer only makes Noor the pending owner. Ownership itself moves when the offer is
        // accepted, which acceptingAnOffer checks through ownerId.
        QCOMPARE(familyNamed(QStringLiteral("Harbour House"))->pendingOwnerId, std::optional<qint64>(900006));
    }

    // Both rows must end in the same empty sheet with an inactive button; the failing request adds
    // a notice on top.
    void noCandidates_data() {
        QTest::addColumn<bool>("failing");
        QTest::newRow("none") << false;
        QTest::newRow("the request fails") << true;
    }
    void noCandidates() {
        QFETCH(bool, failing);
        open();
        // The new family is given the demo account alone, which leaves nobody to hand the crown
        // to. Only the id is kept from the returned reference.
        StandinFamily& alone = families().addFamily(QStringLiteral("Solo"), m_standin->accountId);
        const qint64 familyId = alone.id;
        // The fault has to be in place before openTransfer, because the sheet asks for the
        // successors on opening.
        if (failing)
            m_standin->server.setFault(QStringLiteral("/families/%1/ownership/successors").arg(familyId),
                                       StandinFault{.status = 500,
                                                    .body = R"({"error":{"code":"DOWN","message":"Try later"}})",
                                                    .times = 1});
        QMetaObject::invokeMethod(m_window, "openTransfer", Q_ARG(QVariant, QVariant(double(familyId))),
                                  Q_ARG(QVariant, QStringLiteral("Solo")));
        QTRY_VERIFY(visible(QStringLiteral("transferCrownEmpty")));
        // With nobody selected the label has no name after it, unlike "Transfer the crown · Noor"
        // above.
        QCOMPARE(labelOf(QStringLiteral("transferCrownSubmit")), QStringLiteral("Transfer the crown"));
        QCOMPARE(visible(QStringLiteral("transferCrownSubmit"))->property("active").toBool(), false);
        if (failing)
            QTRY_VERIFY(!noticeText().isEmpty());
        // Tapping the inactive button must not even raise the confirmation. The short wait gives a
        // wrongly opened dialog time to appear before the check.
        tap(visible(QStringLiteral("transferCrownSubmit")));
        QTest::qWait(150);
        QVERIFY(!dialogButton(QStringLiteral("Transfer")));
    }

    // The seeded transfer family: the demo account is offered the crown with five days left; the offer
    // passes it on to Lea, and the family then waits for her.
    void respondingToAnOffer_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void respondingToAnOffer() {
        QFETCH(QString, theme);
        open(theme);
        // The pointer serves only to read the id; the checks at the end look the family up again,
        // after the offer has changed it.
        StandinFamily* family = familyNamed(StandinSeedCrown::kFamily);
        QVERIFY(family);
        const qint64 familyId = family->id;
        // This sheet is handed its candidates by the caller, whereas the transfer sheet fetches
        // its own. Lea is both the first entry and the only admin, so her preselection below fits
        // either rule.
        const QVariantList candidates{QVariant::fromValue(member(familyId, 900012, "Lea", FamilyRole::admin)),
                                      QVariant::fromValue(member(familyId, 900013, "Omar", FamilyRole::editor))};
        // No check here reads the banner; it fills the window behind the sheet in the saved
        // pictures.
        m_window->setProperty("bannerName", QStringLiteral("Ada Lovelace"));
        m_window->setProperty("bannerDays", 5);
        m_window->setProperty("bannerRespond", true);
        QMetaObject::invokeMethod(m_window, "openAccept", Q_ARG(QVariant, QVariant(double(familyId))),
                                  Q_ARG(QVariant, StandinSeedCrown::kFamily), Q_ARG(QVariant, 5),
                                  Q_ARG(QVariant, candidates));
        QTRY_VERIFY(visible(QStringLiteral("acceptCrownOffer")));
        QCOMPARE(textOf(QStringLiteral("acceptCrownDeadline")), QStringLiteral("5 days left"));
        QVERIFY(visible(QStringLiteral("acceptCrownDecline")));
        shoot(QStringLiteral("accept_crown_offer"));
        // Declining does not close the sheet. It switches to choosing a successor, and the crown
        // moves on with Pass.
        tap(visible(QStringLiteral("acceptCrownDecline")));
        QTRY_VERIFY(visible(QStringLiteral("acceptCrownChoose")));
        QCOMPARE(labelOf(QStringLiteral("acceptCrownPass")), QStringLiteral("Pass · Lea"));
        shoot(QStringLiteral("accept_crown_choose"));
        // Omar (an editor) may not receive it: refused, and the sheet stays in its mode.
        tap(visible(QStringLiteral("successor_900013")));
        // Waiting for the label to change makes sure that Omar is the selected successor before
        // Pass is tapped.
        QTRY_COMPARE(labelOf(QStringLiteral("acceptCrownPass")), QStringLiteral("Pass · Omar"));
        tap(visible(QStringLiteral("acceptCrownPass")));
        QTRY_VERIFY(!noticeText().isEmpty());
        QVERIFY(visible(QStringLiteral("acceptCrownChoose")));
        QCOMPARE(closed(), 0);
        // The choice can be corrected in the same sheet after a refusal, without opening it again.
        tap(visible(QStringLiteral("successor_900012")));
        tap(visible(QStringLiteral("acceptCrownPass")));
        QTRY_COMPARE(closed(), 1);
        QCOMPARE(result().toBool(), true);
        const auto sent = m_standin->server.requestsTo(QStringLiteral("/families/%1/ownership/decline").arg(familyId));
        // last() looks past any earlier try, such as the refused one for Omar.
        QCOMPARE(sent.last().object(), QJsonObject({{"successor_user_id", 900012}}));
        QCOMPARE(familyNamed(StandinSeedCrown::kFamily)->pendingOwnerId, std::optional<qint64>(900012));
        // Passing the offer on does not end the transfer: the family stays pending, now with Lea
        // as the one to answer.
        QCOMPARE(familyNamed(StandinSeedCrown::kFamily)->status, QStringLiteral("ownership_transfer_pending"));
    }

    // Without candidates only Accept is offered; it posts without a body and the demo becomes owner.
    // The deadline line follows the days: none without them, singular for one.
    void acceptingAnOffer_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("deadline");
        // -1 is the value for no deadline, and the expected text is then empty rather than
        // something like "-1 days left".
        QTest::newRow("no days") << -1 << "";
        QTest::newRow("one day") << 1 << "1 day left";
    }
    void acceptingAnOffer() {
        QFETCH(int, days);
        QFETCH(QString, deadline);
        open();
        const qint64 familyId = familyNamed(StandinSeedCrown::kFamily)->id;
        // The empty candidate list is what hides Decline: there is nobody to pass the crown to.
        QMetaObject::invokeMethod(m_window, "openAccept", Q_ARG(QVariant, QVariant(double(familyId))),
                                  Q_ARG(QVariant, StandinSeedCrown::kFamily), Q_ARG(QVariant, days),
                                  Q_ARG(QVariant, QVariantList()));
        QTRY_VERIFY(visible(QStringLiteral("acceptCrownOffer")));
        QVERIFY(!visible(QStringLiteral("acceptCrownDecline")));
        QCOMPARE(textOf(QStringLiteral("acceptCrownDeadline")), deadline);
        tap(visible(QStringLiteral("acceptCrownAccept")));
        QTRY_COMPARE(closed(), 1);
        QCOMPARE(result().toBool(), true);
        const auto sent = m_standin->server.requestsTo(QStringLiteral("/families/%1/ownership/accept").arg(familyId));
        QCOMPARE(sent.size(), 1);
        // The body has to be entirely empty; even an empty JSON object would fail this check.
        QVERIFY(sent.first().body.isEmpty());
        // Unlike a transfer or a pass, accepting changes the owner itself, here to the demo
        // account.
        QCOMPARE(familyNamed(StandinSeedCrown::kFamily)->ownerId, m_standin->accountId);
    }

    // Goes through the banner twice in one window: first with its defaults, so without a name,
    // days or a right to respond, then with all three set.
    void theBanner() {
        open();
        QCOMPARE(textOf(QStringLiteral("transferPendingTitle")),
                 QStringLiteral("The head has left, ownership is being transferred"));
        QVERIFY(!visible(QStringLiteral("transferPendingDays")));
        QVERIFY(!visible(QStringLiteral("transferPendingRespond")));
        // The texts are compared right after these writes without waiting, because QML bindings
        // are evaluated again as soon as a property they read changes.
        m_window->setProperty("bannerName", QStringLiteral("Noor"));
        m_window->setProperty("bannerDays", 1);
        m_window->setProperty("bannerRespond", true);
        QCOMPARE(textOf(QStringLiteral("transferPendingTitle")),
                 QStringLiteral("The head has left, ownership passed to Noor"));
        // With one day left the line uses the singular, as the deadline in the accept sheet does.
        QCOMPARE(textOf(QStringLiteral("transferPendingDays")), QStringLiteral("1 day left to accept"));
        QVERIFY(visible(QStringLiteral("transferPendingRespond")));
    }
};

// These tests open real windows, so they need the main that creates a GUI application. The moc
// file is included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFamilyMembershipSheetsUi)
#include "tst_family_membership_sheets_ui.moc"
