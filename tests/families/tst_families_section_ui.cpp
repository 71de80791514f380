// The families section of the desktop home under a display, signed in against the stand-in: the
// list at three widths, creating a family from the list and from the welcome, the requests of the
// space switcher (also while the welcome is shown), and the narrow pages the section shows in a
// window of 700 px. With QUILLANE_SHOTS_DIR set it saves a picture of each state there
// (QUILLANE_SHOTS_THEME picks the theme).
#include "family_ui_suite.h"
#include "pages_at_rest.h"

#include "app_entry.h"
#include "presentation/families_entry/families_entry_intent.h"
#include "presentation/home/home_menu_bloc.h"
#include "standin_bad_answers.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_DECLARE_METATYPE(BadAnswer)

namespace {
const char* kHomeWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Quillane
    ApplicationWindow {
        width: 1440
        height: 900
        visible: true
        color: Theme.colors.background
        readonly property QtObject intent: FamiliesEntryIntent
        AppNavigator {
            objectName: "appNavigator"
            anchors.fill: parent
            initialItem: Page { HomePage { objectName: "homePage"; anchors.fill: parent } }
        }
    }
)";

} // namespace

class TestFamiliesSectionUi : public FamilyUiSuite {
    Q_OBJECT

    HomeMenuBloc* menu() { return m_window->findChild<HomeMenuBloc*>(); }

    // withFamilies false: the account belongs to no family.
    void open(const char* qml, int width, bool withFamilies = true) {
        startStandin(qEnvironmentVariable("QUILLANE_SHOTS_THEME"));
        if (!withFamilies)
            m_standin->server.state<StandinFamiliesStore>().all().clear();
        loadWindow(qml, width);
    }
    void openSection(int width, bool withFamilies = true) {
        open(kHomeWindow, width, withFamilies);
        QVERIFY(m_window);
        QTRY_VERIFY(menu());
        menu()->changeSelectMenu(2);
        QTRY_VERIFY(visible(QStringLiteral("familiesSection")));
        const bool narrow = visible(QStringLiteral("familiesSection"))->property("narrow").toBool();
        QTRY_VERIFY(visible(narrow ? QStringLiteral("familiesEntryPage") : QStringLiteral("familiesEntryDesktopView")));
    }
    void typeName(const QString& name) {
        QQuickItem* field = visible(QStringLiteral("createFamilyNameField"));
        QVERIFY(field);
        QQuickItem* input = field->property("field").value<QQuickItem*>();
        QVERIFY(input);
        input->forceActiveFocus();
        for (const QChar c : name)
            QTest::keyClick(m_window, c.toLatin1());
    }

private slots:
    void cleanup() { closeWindow(); }

    void demoListAtWidths_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("1920") << 1920 << 4;
        QTest::newRow("1440") << 1440 << 2;
        QTest::newRow("800") << 800 << 1;
    }
    void demoListAtWidths() {
        QFETCH(int, width);
        QFETCH(int, columns);
        openSection(width);
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
        QQuickItem* grid = visible(QStringLiteral("familiesGrid"));
        QVERIFY(grid);
        QCOMPARE(grid->property("columns").toInt(), columns);
        QCOMPARE(visible(QStringLiteral("familiesListCount"))->property("text").toString(),
                 QStringLiteral("4 FAMILIES"));
        // Entering the section asks twice: once for the entry, once for the list.
        QCOMPARE(m_standin->server.requestsTo(QStringLiteral("/families")).size() >= 2, true);
        shoot(QStringLiteral("families_list_%1").arg(width));
    }

    // Created from the list: the new family's detail slot opens in place; Back reloads the section
    // and the list shows one card more.
    void createFromTheList() {
        openSection(1440);
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
        tap(visible(QStringLiteral("familiesListCreate")));
        QTRY_VERIFY(visible(QStringLiteral("createFamilyDesktopView")));
        QQuickItem* submit = visible(QStringLiteral("createFamilySubmit"));
        QCOMPARE(submit->property("active").toBool(), false);
        typeName(QStringLiteral("A"));
        QCOMPARE(submit->property("active").toBool(), false);
        typeName(QStringLiteral("tlas Road"));
        QTRY_COMPARE(submit->property("active").toBool(), true);
        QTRY_COMPARE(visible(QStringLiteral("familyAvatarInitials"))->property("text").toString(),
                     QStringLiteral("AR"));
        shoot(QStringLiteral("families_create_desktop"));
        tap(submit);
        QTRY_VERIFY(visible(QStringLiteral("familyDetailDesktopView")));
        auto* navigator = visible(QStringLiteral("familiesDesktopNavigator"));
        QCOMPARE(navigator->property("shownView").toString(), QStringLiteral("detail"));
        const qint64 createdId = navigator->property("familyId").toLongLong();
        QVERIFY(createdId > 0);
        QCOMPARE(m_standin->server.state<StandinFamiliesStore>().byId(createdId)->name, QStringLiteral("Atlas Road"));

        m_standin->server.clearRequests();
        QTRY_VERIFY(visible(QStringLiteral("familyDetailBack")));
        tap(visible(QStringLiteral("familyDetailBack")));
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 5);
        QVERIFY(m_standin->server.requestsTo(QStringLiteral("/families")).size() >= 2);
    }

    // A user without a family sees the welcome, creates one through the sheet and lands on the list.
    void welcomeThenCreateThroughTheSheet() {
        openSection(1440, false);
        QTRY_VERIFY(visible(QStringLiteral("familyWelcomeDesktopView")));
        QQuickItem* column = visible(QStringLiteral("familyWelcomeColumn"));
        QCOMPARE(column->width(), 560.0);
        shoot(QStringLiteral("families_welcome_desktop"));
        tap(visible(QStringLiteral("familyWelcomeCreate")));
        QTRY_VERIFY(visible(QStringLiteral("createFamilyForm")));
        typeName(QStringLiteral("  Harbour Lights "));
        shoot(QStringLiteral("families_create_sheet_desktop"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 1);
        const auto posts = m_standin->server.requestsTo(QStringLiteral("/families"));
        int created = 0;
        for (const auto& request : posts)
            if (request.method == "POST") {
                ++created;
                QCOMPARE(request.object().value("name").toString(), QStringLiteral("Harbour Lights"));
            }
        QCOMPARE(created, 1);
    }

    void leavingTheSheetSendsNoReload() {
        openSection(1440, false);
        QTRY_VERIFY(visible(QStringLiteral("familyWelcomeDesktopView")));
        tap(visible(QStringLiteral("familyWelcomeCreate")));
        QTRY_VERIFY(visible(QStringLiteral("createFamilyForm")));
        m_standin->server.clearRequests();
        tap(visible(QStringLiteral("createFamilyCancel")));
        QTRY_VERIFY(!visible(QStringLiteral("createFamilyForm")));
        QTest::qWait(200);
        QVERIFY(m_standin->server.requestsTo(QStringLiteral("/families")).isEmpty());
        QVERIFY(visible(QStringLiteral("familyWelcomeDesktopView")));
    }

    void switcherRequests_data() {
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("withFamilies");
        QTest::addColumn<QString>("shown");
        QTest::newRow("create opens the create view") << QStringList{"create"} << true << "create";
        QTest::newRow("join then create leaves create") << QStringList{"invite", "create"} << true << "create";
        QTest::newRow("join opens the join view") << QStringList{"invite"} << true << "join";
        QTest::newRow("no family: welcome, request dropped") << QStringList{"create"} << false << "welcome";
    }
    void switcherRequests() {
        QFETCH(QStringList, requests);
        QFETCH(bool, withFamilies);
        QFETCH(QString, shown);
        open(kHomeWindow, 1440, withFamilies);
        QTRY_VERIFY(menu());
        auto* intent = qobject_cast<FamiliesEntryIntent*>(m_window->property("intent").value<QObject*>());
        QVERIFY(intent);
        // As the space switcher does: the section first, then the request.
        menu()->changeSelectMenu(2);
        for (const QString& request : requests)
            request == "create" ? intent->requestOpenCreate() : intent->requestOpenInvite();
        if (shown == "welcome") {
            QTRY_VERIFY(visible(QStringLiteral("familyWelcomeDesktopView")));
            QCOMPARE(intent->pending(), QString());
            return;
        }
        QTRY_VERIFY(visible(QStringLiteral("familiesDesktopNavigator")));
        QTRY_COMPARE(visible(QStringLiteral("familiesDesktopNavigator"))->property("shownView").toString(), shown);
        QCOMPARE(intent->pending(), QString());
        // Back from it reloads and shows the list.
        QQuickItem* back = visible(shown == "create" ? QStringLiteral("createFamilyBack")
                                                      : QStringLiteral("familyInviteBack"));
        tap(back);
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
    }

    void retryAfterAFailedEntry() {
        open(kHomeWindow, 1440);
        QVERIFY(m_window);
        QTRY_VERIFY(menu());
        // Every families answer unreadable until the retry.
        m_standin->server.setFault(QStringLiteral("/families"),
                                   StandinFault{.status = 200, .body = "not json", .method = "GET"});
        menu()->changeSelectMenu(2);
        QTRY_VERIFY(visible(QStringLiteral("familiesRetry")));
        shoot(QStringLiteral("families_error"));
        m_standin->server.clearFault(QStringLiteral("/families"));
        tap(visible(QStringLiteral("familiesRetry")));
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
    }

    // Entering the section reads the families twice (the entry, then its list): whichever read the
    // server refuses shows the failure and Retry, never "0 families"; Retry brings the cards.
    void aRefusedReadOfTheFamilies_data() {
        QTest::addColumn<int>("soundBefore"); // sound answers before the refused one
        QTest::addColumn<BadAnswer>("kind");
        QTest::addColumn<QString>("face");
        QTest::newRow("the entry's, 403") << 0 << BadAnswer::Forbidden << "familiesLoadError";
        QTest::newRow("the list's, 403") << 1 << BadAnswer::Forbidden << "familiesListLoadError";
        QTest::newRow("the list's, HTML with 200") << 1 << BadAnswer::Html << "familiesListLoadError";
        QTest::newRow("the list's, one family's name as a number")
            << 1 << BadAnswer::WrongType << "familiesListLoadError";
    }
    void aRefusedReadOfTheFamilies() {
        QFETCH(int, soundBefore);
        QFETCH(BadAnswer, kind);
        QFETCH(QString, face);
        open(kHomeWindow, 1440);
        QVERIFY(m_window);
        QTRY_VERIFY(menu());
        // The space switcher's own read comes first, at the home's start.
        const QString path = QStringLiteral("/families");
        QTRY_VERIFY(!m_standin->server.requestsTo(path).isEmpty());
        standinAnswerBadlyOnce(m_standin->server, path, kind,
                               {.key = QStringLiteral("families/0/name"), .method = "GET", .after = soundBefore});
        menu()->changeSelectMenu(2);
        QTRY_VERIFY(visible(face));
        QVERIFY(!visible(QStringLiteral("familiesGrid")));
        QVERIFY(!visible(QStringLiteral("familiesListCount")));
        QCOMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 0);
        shoot(QStringLiteral("families_refused_") + QString::number(soundBefore));
        tap(visible(QStringLiteral("familiesRetry")));
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
        QVERIFY(!visible(face));
        QCOMPARE(visible(QStringLiteral("familiesListCount"))->property("text").toString(), QStringLiteral("4 FAMILIES"));
    }

    // Back from a family reads the families twice at once: the list that is shown for a moment and
    // the entry. The first read, refused after the second came back, changes nothing.
    void aRefusedFirstOfTwoReadsAfterBack() {
        openSection(1440);
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
        QQuickItem* card = nullptr;
        for (QQuickItem* item : items())
            if (item->isVisible() && item->objectName().startsWith(QStringLiteral("familyCard_")))
                card = item;
        tap(card);
        QTRY_VERIFY(visible(QStringLiteral("familyDetailBack")));
        const QString path = QStringLiteral("/families");
        m_standin->server.clearRequests();
        standinAnswerBadlyOnce(m_standin->server, path, BadAnswer::Forbidden, {.method = "GET", .held = true});
        tap(visible(QStringLiteral("familyDetailBack")));
        QTRY_COMPARE(standinHeldAnswers(m_standin->server, path), 1);
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
        QVERIFY(m_standin->server.requestsTo(path).size() >= 2);
        QCOMPARE(standinReleaseHeldAnswers(m_standin->server), 1);
        QTest::qWait(500); // the refusal has come and gone
        QCOMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
        QVERIFY(!visible(QStringLiteral("familiesLoadError")));
        QVERIFY(!visible(QStringLiteral("familiesListLoadError")));
        QCOMPARE(visible(QStringLiteral("familiesListCount"))->property("text").toString(), QStringLiteral("4 FAMILIES"));
    }

    // Laid out at 700 px the section shows the narrow pages: the list; a card pushes the family's
    // page; the floating button's sheet creates a family, whose page is pushed, and the list loads
    // again behind it.
    void narrowPages() {
        openSection(700);
        QVERIFY(!visible(QStringLiteral("familiesEntryDesktopView")));
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 4);
        QTRY_VERIFY(visible(QStringLiteral("familiesListPage")));
        shoot(QStringLiteral("families_narrow_list_700"));

        QQuickItem* card = visible(QStringLiteral("familyCard_1"));
        QVERIFY(card);
        tap(card);
        QVERIFY(pushed(QStringLiteral("familyDetailPage")));
        QTRY_COMPARE(textOf(QStringLiteral("familyDetailPageTitle")), families().byId(1)->name);
        shoot(QStringLiteral("families_narrow_detail_700"));
        tap(visible(QStringLiteral("familyDetailPageBack")));
        QTRY_VERIFY(!visible(QStringLiteral("familyDetailPage")));
        QVERIFY(pagesAtRest(m_window));

        tap(visible(QStringLiteral("familiesListPageCreate")));
        QTRY_VERIFY(visible(QStringLiteral("createFamilyForm")));
        typeName(QStringLiteral("Ivy Lane"));
        shoot(QStringLiteral("families_narrow_create_sheet_700"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(pushed(QStringLiteral("familyDetailPage")));
        QTRY_COMPARE(textOf(QStringLiteral("familyDetailPageTitle")), QStringLiteral("Ivy Lane"));
        QVERIFY(familyNamed(QStringLiteral("Ivy Lane")));
        tap(visible(QStringLiteral("familyDetailPageBack")));
        QTRY_VERIFY(!visible(QStringLiteral("familyDetailPage")));
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 5);
    }

    // The account without a family at 700 px: the narrow welcome, its actions at the bottom.
    void narrowWelcome() {
        openSection(700, false);
        QTRY_VERIFY(visible(QStringLiteral("familyWelcomePage")));
        QVERIFY(!visible(QStringLiteral("familyWelcomeDesktopView")));
        QQuickItem* actions = visible(QStringLiteral("familyWelcomeActions"));
        QVERIFY(actions);
        // On a tall window the actions sit at the bottom.
        QTRY_VERIFY(actions->mapToScene(QPointF(0, actions->height())).y() > m_window->height() - 40);
        shoot(QStringLiteral("families_narrow_welcome_700"));
    }

    // While the welcome is shown, the sidebar's Join and New clan run the welcome's own ways in; the
    // request is taken, so the family created afterwards shows in the list, not in a create view.
    void sidebarActionsOnTheWelcome() {
        openSection(1440, false);
        QTRY_VERIFY(visible(QStringLiteral("familyWelcomeDesktopView")));
        auto* intent = qobject_cast<FamiliesEntryIntent*>(m_window->property("intent").value<QObject*>());
        QVERIFY(intent);

        tap(visible(QStringLiteral("familyAction_join")));
        QVERIFY(pushed(QStringLiteral("acceptInvitePage")));
        QCOMPARE(intent->pending(), QString());
        m_standin->server.clearRequests();
        tap(visible(QStringLiteral("appBarBack")));
        QTRY_VERIFY(!visible(QStringLiteral("acceptInvitePage")));
        // The welcome asks the entry again once the join page is gone; a request made before that
        // answer is dropped (the entry finds no family), so the next click waits for it.
        QTRY_VERIFY(!m_standin->server.requestsTo(QStringLiteral("/families")).isEmpty());
        QTRY_VERIFY(visible(QStringLiteral("familyWelcomeDesktopView")));
        QVERIFY(pagesAtRest(m_window)); // the stack swallows a click while the page goes

        tap(visible(QStringLiteral("familyAction_create")));
        QTRY_VERIFY(visible(QStringLiteral("createFamilyForm")));
        QCOMPARE(intent->pending(), QString());
        typeName(QStringLiteral("Quiet Pines"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(visibleCountStartingWith(QStringLiteral("familyCard_")), 1);
        QCOMPARE(visible(QStringLiteral("familiesDesktopNavigator"))->property("shownView").toString(),
                 QStringLiteral("list"));
        QVERIFY(familyNamed(QStringLiteral("Quiet Pines")));
    }

};

QTEST_MAIN(TestFamiliesSectionUi)
#include "tst_families_section_ui.moc"
