// The family detail under a display, signed in against the stand-in: the own family in the desktop
// section at two widths, leaving a family, deleting one, the transfer banner, the narrow page and the
// switcher drawer's create. With QUILLANE_SHOTS_DIR set it saves a picture of each state there
// (QUILLANE_SHOTS_THEME picks the theme).
#include "family_ui_suite.h"

#include "app_entry.h"
#include "presentation/family_detail/family_detail_bloc.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_albums.h"
#include "standin_media_store.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const char* kHomeWindow = kNavigatedHomeWindow;

// The tests reach this window from C++ by name: narrowPageAndDrawer() invokes the root's open(),
// and the drawer test reads drawerRef. Renaming either breaks them at run time, not when
// compiling. open() hands Navigation an empty callback, so nothing here reacts when an opened page
// closes.
const char* kNarrowWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 400
        height: 800
        visible: true
        color: Theme.colors.background
        property var drawerRef: drawer
        AppNavigator {
            objectName: "appNavigator"
            anchors.fill: parent
            initialItem: Page { background: Rectangle { color: Theme.colors.background } }
        }
        FamilySwitcherDrawerWidget { id: drawer }
        function open(target, argument) { Navigation.open(target, argument, function() {}) }
    }
)";

} // namespace

class TestFamilyDetailUi : public FamilyUiSuite {
    Q_OBJECT


    void open(const char* qml, int width) {
        // The server has to run before anything else here: the family lookup and both stores below
        // go through it.
        startStandin(qEnvironmentVariable("QUILLANE_SHOTS_THEME"));
        // The own family's albums.
        const qint64 own = familyId(QStringLiteral("Harbour House"));
        // Media come before albums, because the loop at the end hands out records that must
        // already be in the family's space.
        auto& media = m_standin->server.state<StandinMediaStore>();
        media.generate(StandinMediaStore::familySpace(own), 40, QDate::currentDate(), 2, 7, false);
        auto& albums = m_standin->server.state<StandinAlbumsStore>();
        // This album stays without items, yet it counts as a card: with the two below it makes the
        // three that ownFamilyAtTwoWidths() expects.
        albums.addFamily(own, QStringLiteral("General"), true);
        StandinAlbum& trips = albums.addFamily(own, QStringLiteral("Trips"));
        StandinAlbum& kids = albums.addFamily(own, QStringLiteral("Kids"));
        int i = 0;
        // Deals the records out in turn: index 0 goes to Kids, 1 to Trips, 2 to Kids and so on, so
        // neither album stays empty.
        for (const StandinMediaRecord& record : media.space(StandinMediaStore::familySpace(own)))
            media.addToAlbum(i++ % 2 ? trips.id : kids.id, record.id);
        // Loading comes last, so the window's first requests already find the albums and their
        // items.
        loadWindow(qml, width);
    }
    // Takes the way through the home menu: select entry 2, wait for the families navigator, call
    // its openFamily() and wait for the detail's content. It suits families that exist once open()
    // has run and whose detail loads; tests that add a family or make its load fail repeat these
    // steps by hand.
    void openFamilyInSection(const QString& name, int width = 1440) {
        open(kHomeWindow, width);
        HomeMenuBloc* menu = nullptr;
        // The bloc is created by the QML, so it may not be there right after loading; the lookup
        // is repeated until it is found.
        QTRY_VERIFY((menu = m_window->findChild<HomeMenuBloc*>()));
        menu->changeSelectMenu(2);
        QTRY_VERIFY(visible(QStringLiteral("familiesDesktopNavigator")));
        QQuickItem* navigator = visible(QStringLiteral("familiesDesktopNavigator"));
        // A QML function takes its arguments as QVariant, and a QML number is a double, hence the
        // two conversions. A double holds whole numbers exactly up to 2^53, so an id below that
        // arrives unchanged.
        QMetaObject::invokeMethod(navigator, "openFamily", Q_ARG(QVariant, QVariant(double(familyId(name)))));
        QTRY_VERIFY(visible(QStringLiteral("familyDetailContent")));
    }
    // The icon a button shows: the source of its first visible vector icon.
    QString iconOf(const QString& name) {
        // An item that is absent or hidden leaves this list empty, and the result is then an empty
        // string, which fails the caller's comparison and not the lookup.
        QList<QQuickItem*> inside;
        if (QQuickItem* item = visible(name))
            collect(item, inside);
        // Asking the meta-object for "source" skips items without such a property, and the ".svg"
        // ending skips other sources. Of the path the last section remains: "a/b/trash.svg" gives
        // "trash.svg", so the folder of the icons does not matter to the tests.
        for (auto* item : inside)
            if (item->isVisible() && item->metaObject()->indexOfProperty("source") >= 0 &&
                item->property("source").toString().endsWith(QLatin1String(".svg")))
                return item->property("source").toString().section(QLatin1Char('/'), -1);
        return {};
    }
    // Reads the bloc from the view at each call and does not keep it. It gives null while the
    // desktop view is not visible, so callers use it after openFamilyInSection() has brought the
    // detail up; the narrow page is not covered.
    FamilyDetailBloc* detail() {
        QQuickItem* view = visible(QStringLiteral("familyDetailDesktopView"));
        return view ? view->property("bloc").value<FamilyDetailBloc*>() : nullptr;
    }

private slots:
    // Qt Test runs this after each data row, also after a failed one, so the next row starts
    // without the old window.
    void cleanup() { closeWindow(); }

    void ownFamilyAtTwoWidths_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("1440") << 1440;
        QTest::newRow("1100") << 1100;
    }
    void ownFamilyAtTwoWidths() {
        QFETCH(int, width);
        openFamilyInSection(QStringLiteral("Harbour House"), width);
        QCOMPARE(textOf(QStringLiteral("familyDetailName")), QStringLiteral("Harbour House"));
        // The usage rows are waited for, the member rows then compared at once: they must be there
        // by the time the usage rows are.
        QTRY_COMPARE(visibleCount(QStringLiteral("familyDetailUsageRow")), 4);
        QCOMPARE(visibleCount(QStringLiteral("familyDetailMemberRow")), 4);
        QTRY_COMPARE(visibleCount(QStringLiteral("familyDetailAlbumCard")), 3);
        QVERIFY(visible(QStringLiteral("familyDetailAi")));
        QVERIFY(visible(QStringLiteral("familyDetailInvite")));
        QVERIFY(visible(QStringLiteral("familyDetailDelete")));
        // The owner may delete but not leave; viewerLeaves() checks the opposite set.
        QVERIFY(!visible(QStringLiteral("familyDetailLeave")));
        // The actions' and the invite button's icons; the invite label is the text alone.
        QCOMPARE(iconOf(QStringLiteral("familyDetailTransferCrown")), QStringLiteral("ic_crown.svg"));
        QCOMPARE(iconOf(QStringLiteral("familyDetailDelete")), QStringLiteral("trash.svg"));
        QCOMPARE(iconOf(QStringLiteral("familyDetailInvite")), QStringLiteral("plus.svg"));
        QCOMPARE(visible(QStringLiteral("familyDetailInvite"))->property("label").toString(), QStringLiteral("Invite"));
        // The width in the name keeps the pictures of the two rows apart.
        shoot(QStringLiteral("family_detail_%1").arg(width));
    }

    // The viewer family offers only Leave; after it the list no longer shows it, and a workspace
    // inside it returns to the personal space.
    void viewerLeaves() {
        const QString name = QStringLiteral("Grandma's Albums");
        openFamilyInSection(name);
        const qint64 id = familyId(name);
        auto workspace = sl().get<WorkspaceCubit>();
        // The workspace is put inside the family first. Otherwise the last check of the test, that
        // the scope is personal, would say nothing about leaving.
        workspace->selectFamily(id, name, false, FamilyRole::memberView);
        QVERIFY(visible(QStringLiteral("familyDetailLeave")));
        QCOMPARE(iconOf(QStringLiteral("familyDetailLeave")), QStringLiteral("logout.svg"));
        QVERIFY(!visible(QStringLiteral("familyDetailDelete")));
        QVERIFY(!visible(QStringLiteral("familyDetailTransferCrown")));
        QVERIFY(!visible(QStringLiteral("familyDetailInvite")));
        QVERIFY(!visible(QStringLiteral("familyDetailAi")));
        // The tap just raises the question; the leaving starts when confirmDialog() presses the
        // dialog's own button.
        tap(visible(QStringLiteral("familyDetailLeave")));
        shoot(QStringLiteral("family_detail_leave_confirm"));
        confirmDialog(QStringLiteral("Leave"));
        QTRY_VERIFY(visible(QStringLiteral("familiesListDesktopView")));
        // Card names carry the family's id. The count is waited for, as the list can be on screen
        // before it has been brought up to date.
        QTRY_COMPARE(visibleCount(QStringLiteral("familyCard_") + QString::number(id)), 0);
        // Checks the server's record as well, so a list that merely hides the card would not pass.
        QVERIFY(!families().byId(id)->roles.contains(m_standin->accountId));
        QVERIFY(workspace->scope().isPersonal());
    }

    void ownerDeletesACreatedFamily() {
        open(kHomeWindow, 1440);
        // The family can be added only now, since open() starts the server that holds it; this is
        // why openFamilyInSection() is not used here.
        StandinFamily& made = families().addFamily(QStringLiteral("Short Lived"), m_standin->accountId);
        // The id is copied because the rest of the test looks the family up again by it, on the
        // server and in the navigator.
        const qint64 id = made.id;
        HomeMenuBloc* menu = nullptr;
        QTRY_VERIFY((menu = m_window->findChild<HomeMenuBloc*>()));
        menu->changeSelectMenu(2);
        QTRY_VERIFY(visible(QStringLiteral("familiesDesktopNavigator")));
        QMetaObject::invokeMethod(visible(QStringLiteral("familiesDesktopNavigator")), "openFamily",
                                  Q_ARG(QVariant, QVariant(double(id))));
        QTRY_VERIFY(visible(QStringLiteral("familyDetailDelete")));
        tap(visible(QStringLiteral("familyDetailDelete")));
        confirmDialog(QStringLiteral("Start liquidation"));
        QTRY_VERIFY(visible(QStringLiteral("familiesListDesktopView")));
        // Deleting does not remove the family: it stays on the server in the liquidating state,
        // and so its detail can be opened a second time below.
        QCOMPARE(families().byId(id)->status, QStringLiteral("liquidating"));
        QTest::qWait(1100); // a second later: 30 days less a second reads 29
        QMetaObject::invokeMethod(visible(QStringLiteral("familiesDesktopNavigator")), "openFamily",
                                  Q_ARG(QVariant, QVariant(double(id))));
        QTRY_VERIFY(visible(QStringLiteral("familyDetailLiquidationBanner")));
        QCOMPARE(textOf(QStringLiteral("familyDetailLiquidationCountdown")), QStringLiteral("29 DAYS LEFT TO EVACUATE"));
        shoot(QStringLiteral("family_detail_liquidating"));
        // The evacuation opens over the section, as a page.
        tap(visible(QStringLiteral("familyDetailEvacuate")));
        QTRY_VERIFY(visible(QStringLiteral("evacuationPage")));
    }

    // Leave, delete and switching AI off each ask first; cancelling sends nothing.
    void cancelledQuestionsSendNothing_data() {
        // The first family is one the account can leave, the second one it owns, so each row finds
        // its control on the page. The AI row depends on the switch being on at the start, since
        // turning it on asks nothing.
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("control");
        QTest::newRow("leave") << "Alder Street" << "familyDetailLeave";
        QTest::newRow("delete") << "Harbour House" << "familyDetailDelete";
        QTest::newRow("AI off") << "Harbour House" << "familyDetailAiSwitch";
    }
    void cancelledQuestionsSendNothing() {
        QFETCH(QString, family);
        QFETCH(QString, control);
        openFamilyInSection(family);
        QTRY_VERIFY(visible(control));
        QTest::qWait(300); // the section's layout settles
        // Cleared after the detail has loaded and settled, so that the log holds just what the tap
        // and the cancelling cause.
        m_standin->server.clearRequests();
        tap(visible(control));
        QQuickItem* actions = nullptr;
        QTRY_VERIFY((actions = visible(QStringLiteral("dialogActions"))));
        QList<QQuickItem*> inDialog;
        collect(actions, inDialog);
        QQuickItem* cancel = nullptr;
        // The button is found by its label inside the dialog's action row, which keeps a Cancel
        // elsewhere in the window out of the search.
        for (auto* item : inDialog)
            if (item->property("label").toString() == QStringLiteral("Cancel"))
                cancel = item;
        tap(cancel);
        QTRY_VERIFY(!visible(QStringLiteral("dialogActions")));
        QTest::qWait(200);
        // Reads are allowed, as a view may refresh itself at any time; a request with another
        // method means the cancelled action was sent, and the message names it. The short wait
        // before gives such a request time to arrive.
        for (const auto& request : m_standin->server.requests())
            QVERIFY2(request.method == "GET", qPrintable(request.method + ' ' + request.path));
        QVERIFY(visible(QStringLiteral("familyDetailContent")));
    }

    void aiOffAsksOnDoesNot() {
        openFamilyInSection(QStringLiteral("Harbour House"));
        const qint64 id = familyId(QStringLiteral("Harbour House"));
        const QString aiPath = QStringLiteral("/families/%1/ai").arg(id);
        // Waits for the members before the first tap, so the switch is pressed on a loaded page.
        QTRY_COMPARE(visibleCount(QStringLiteral("familyDetailMemberRow")), 4);
        QTest::qWait(300); // the section's layout settles
        tap(visible(QStringLiteral("familyDetailAiSwitch")));
        shoot(QStringLiteral("family_detail_ai_off_confirm"));
        confirmDialog(QStringLiteral("Turn off"));
        QTRY_VERIFY(!families().byId(id)->aiEnabled);
        // The dialog has to be gone before the second tap: it could still cover the switch, and
        // the check for no dialog after turning AI on would find the old one.
        QTRY_VERIFY(!visible(QStringLiteral("dialogActions")));
        tap(visible(QStringLiteral("familyDetailAiSwitch")));
        QTRY_VERIFY(families().byId(id)->aiEnabled);
        QVERIFY(!visible(QStringLiteral("dialogActions")));
        // One request for turning off and one for turning on; a third would mean that a tap or the
        // confirmation was sent twice.
        QCOMPARE(m_standin->server.requestsTo(aiPath).size(), 2);
    }

    void firstLoadFailingOffersCancel() {
        open(kHomeWindow, 1440);
        const qint64 id = familyId(QStringLiteral("Harbour House"));
        // Set between open() and the opening of the detail: earlier there is no server to set it
        // on, later the first load may already have succeeded. It applies to GET and answers with
        // status 500.
        m_standin->server.setFault(QStringLiteral("/families/%1").arg(id), StandinFault{.status = 500, .method = "GET"});
        HomeMenuBloc* menu = nullptr;
        QTRY_VERIFY((menu = m_window->findChild<HomeMenuBloc*>()));
        menu->changeSelectMenu(2);
        QTRY_VERIFY(visible(QStringLiteral("familiesDesktopNavigator")));
        QMetaObject::invokeMethod(visible(QStringLiteral("familiesDesktopNavigator")), "openFamily",
                                  Q_ARG(QVariant, QVariant(double(id))));
        // This is the state to wait for here, in place of the content that openFamilyInSection()
        // waits for.
        QTRY_VERIFY(visible(QStringLiteral("familyDetailLoadError")));
        tap(visible(QStringLiteral("familyDetailLoadErrorCancel")));
        QTRY_VERIFY(visible(QStringLiteral("familiesListDesktopView")));
    }

    void pendingOwnerSeesRespond() {
        open(kHomeWindow, 1440);
        const qint64 ownerId = 900010;
        StandinFamily& family = families().addFamily(QStringLiteral("Crown Lane"), ownerId);
        // The account must be a member to open the family, and below it becomes the one the crown
        // is offered to. The owner is a different account, so the banner is seen from the
        // receiving side.
        families().addMember(family, m_standin->accountId, QStringLiteral("admin"));
        families().addMember(family, 900011, QStringLiteral("admin"), {QStringLiteral("Ravi"), 0, 0});
        family.status = QStringLiteral("ownership_transfer_pending");
        family.pendingOwnerId = m_standin->accountId;
        // Five days and a minute, 432060 seconds: the extra minute keeps five whole days left
        // while the test runs.
        family.transferDeadline = QDateTime::currentSecsSinceEpoch() + 5 * 24 * 3600 + 60;
        const qint64 id = family.id;
        HomeMenuBloc* menu = nullptr;
        QTRY_VERIFY((menu = m_window->findChild<HomeMenuBloc*>()));
        menu->changeSelectMenu(2);
        QTRY_VERIFY(visible(QStringLiteral("familiesDesktopNavigator")));
        QMetaObject::invokeMethod(visible(QStringLiteral("familiesDesktopNavigator")), "openFamily",
                                  Q_ARG(QVariant, QVariant(double(id))));
        QTRY_VERIFY(visible(QStringLiteral("transferPendingBanner")));
        QVERIFY(visible(QStringLiteral("transferPendingRespond")));
        shoot(QStringLiteral("family_detail_transfer"));
    }

    // The sheets the detail opens: a member's row the member sheet, "Transfer the crown" the crown
    // sheet, "Invite" the invite sheet. A member sheet's result and a crown handed over load the
    // detail once more; a dismissed sheet, and the invite sheet whatever it did, load nothing.
    void sheetsReloadOnlyOnAResult_data() {
        // "act" says whether the sheet does its work or is just closed, and "reloads" is the exact
        // number of detail requests expected afterwards, so one too many fails as well as one too
        // few.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("act");
        QTest::addColumn<int>("reloads");
        QTest::newRow("member sheet closed") << "member" << false << 0;
        QTest::newRow("member's role changed") << "member" << true << 1;
        QTest::newRow("crown sheet cancelled") << "crown" << false << 0;
        QTest::newRow("crown handed over") << "crown" << true << 1;
        QTest::newRow("invite sheet closed") << "invite" << false << 0;
        QTest::newRow("invite link made") << "invite" << true << 0;
    }
    void sheetsReloadOnlyOnAResult() {
        QFETCH(QString, sheet);
        QFETCH(bool, act);
        QFETCH(int, reloads);
        openFamilyInSection(QStringLiteral("Harbour House"));
        const QString detailPath = QStringLiteral("/families/%1").arg(familyId(QStringLiteral("Harbour House")));
        QTRY_COMPARE(visibleCount(QStringLiteral("familyDetailMemberRow")), 4);
        // The first load must have ended before the log is cleared, or its own request could be
        // counted as a reload.
        QTRY_VERIFY(!detail()->isLoading());
        m_standin->server.clearRequests();
        // Searches the whole window for a visible item with the wanted label. Having a
        // "destructive" property at all, whatever its value, marks a dialog button; without that
        // test another control labelled "Transfer" could be tapped.
        const auto dialogButton = [this](const QString& text) -> QQuickItem* {
            for (auto* item : items())
                if (item->isVisible() && item->property("destructive").isValid() &&
                    item->property("label").toString() == text)
                    return item;
            return nullptr;
        };
        QString gone; // an item of the sheet that goes with it
        if (sheet == QLatin1String("member")) {
            tap(visible(QStringLiteral("familyDetailMemberManage")));
            QTRY_VERIFY(visible(QStringLiteral("memberActionsClose")));
            gone = QStringLiteral("memberActionsClose");
            if (act) {
                QQuickItem* other = nullptr;
                // The lambda runs again at each poll, since the role entries can appear after the
                // sheet. It picks a role that is not selected, because choosing the present one
                // would be no change.
                QTRY_VERIFY([&] {
                    for (auto* item : items())
                        if (item->isVisible() && item->objectName().startsWith(QStringLiteral("memberRole_")) &&
                            !item->property("selected").toBool())
                            other = item;
                    return other != nullptr;
                }());
                tap(other);
            } else {
                tap(visible(QStringLiteral("memberActionsClose")));
            }
        } else if (sheet == QLatin1String("crown")) {
            tap(visible(QStringLiteral("familyDetailTransferCrown")));
            QTRY_VERIFY(visible(QStringLiteral("transferCrownCancel")));
            gone = QStringLiteral("transferCrownCancel");
            if (act) {
                // The submit button has to become active before it is tapped. The tap then opens a
                // question, and the "Transfer" in that dialog is what confirms the handover.
                QTRY_VERIFY(visible(QStringLiteral("transferCrownSubmit"))->property("active").toBool());
                tap(visible(QStringLiteral("transferCrownSubmit")));
                QTRY_VERIFY(dialogButton(QStringLiteral("Transfer")));
                tap(dialogButton(QStringLiteral("Transfer")));
            } else {
                tap(visible(QStringLiteral("transferCrownCancel")));
            }
        } else {
            tap(visible(QStringLiteral("familyDetailInvite")));
            QTRY_VERIFY(visible(QStringLiteral("inviteSheetClose")));
            gone = QStringLiteral("inviteSheetClose");
            if (act) {
                // A family with pending invites opens on them: another one is asked for from there.
                QTRY_VERIFY(visible(QStringLiteral("inviteCreateLink")) || visible(QStringLiteral("inviteResult")));
                if (!visible(QStringLiteral("inviteCreateLink")))
                    tap(visible(QStringLiteral("inviteResultCreateAnother")));
                QTRY_VERIFY(visible(QStringLiteral("inviteCreateLink")));
                // Counted before the tap, because the sheet may already have asked for the pending
                // invites; what is checked later is the growth, not a fixed number.
                const int invites = m_standin->server.requestsTo(detailPath + QStringLiteral("/invites")).size();
                tap(visible(QStringLiteral("inviteCreateLink")));
                QTRY_VERIFY(visible(QStringLiteral("inviteResult")));
                QVERIFY(m_standin->server.requestsTo(detailPath + QStringLiteral("/invites")).size() > invites);
            }
            tap(visible(QStringLiteral("inviteSheetClose")));
        }
        QTRY_VERIFY(!visible(gone));
        if (reloads > 0) {
            QTRY_COMPARE(m_standin->server.requestsTo(detailPath).size(), reloads);
            QTRY_VERIFY(!detail()->isLoading());
            // The banner shows that the reloaded detail reached the page, not merely that it was
            // asked for.
            if (sheet == QLatin1String("crown"))
                QTRY_VERIFY(visible(QStringLiteral("transferPendingBanner")));
        }
        // A reload would start as the sheet closes; after a moment the detail is asked no more.
        QTest::qWait(200);
        QTRY_VERIFY(!detail()->isLoading());
        // Compared once more after the pause, which catches a second reload and, in the rows with
        // 0, a first one. The invite path below the detail's path must not count here: the last
        // row sends invite requests and still expects 0.
        QCOMPARE(m_standin->server.requestsTo(detailPath).size(), reloads);
    }

    void narrowPageAndDrawer() {
        open(kNarrowWindow, 400);
        QMetaObject::invokeMethod(m_window, "open", Q_ARG(QVariant, QStringLiteral("/family-detail")),
                                  Q_ARG(QVariant, QVariant(double(familyId(QStringLiteral("Harbour House"))))));
        QTRY_VERIFY(visible(QStringLiteral("familyDetailPage")));
        QTRY_VERIFY(visible(QStringLiteral("familyDetailContent")));
        QTRY_COMPARE(visibleCount(QStringLiteral("familyDetailMemberRow")), 4);
        // Checked after the members have appeared, so a count of 0 means the narrow page leaves
        // the usage rows out and not that loading is unfinished.
        QCOMPARE(visibleCount(QStringLiteral("familyDetailUsageRow")), 0);
        shoot(QStringLiteral("family_detail_narrow"));
    }

    // Closing the drawer's create sheet without creating reloads the switcher and opens no page.
    void drawerCreateClosedWithoutCreating() {
        open(kNarrowWindow, 400);
        QObject* drawer = m_window->property("drawerRef").value<QObject*>();
        QVERIFY(drawer);
        QMetaObject::invokeMethod(drawer, "open");
        // The switcher is waited for before the log is cleared, so that the drawer's own opening
        // does not pass for the reload looked for below.
        QTRY_VERIFY(drawer->property("switcher").value<QObject*>());
        QTest::qWait(400);
        m_standin->server.clearRequests();
        QMetaObject::invokeMethod(drawer, "createFamily");
        QTRY_VERIFY(visible(QStringLiteral("createFamilyForm")));
        shoot(QStringLiteral("family_drawer_create_sheet"));
        tap(visible(QStringLiteral("createFamilyCancel")));
        QTRY_VERIFY(!visible(QStringLiteral("createFamilyForm")));
        // The log was cleared before the sheet opened, so a request for the family list found here
        // belongs to the sheet or to its closing, not to the drawer's first load.
        QTRY_VERIFY(!m_standin->server.requestsTo(QStringLiteral("/families")).isEmpty());
        QVERIFY(!visible(QStringLiteral("familyDetailPage")));
    }
};

// The tests show windows, so a GUI application is needed. The class is declared in a source file,
// which is why its moc output is included right after; without it the build fails.
QTEST_MAIN(TestFamilyDetailUi)
#include "tst_family_detail_ui.moc"
