// The people section under a display, signed in against the stand-in's seeded people: in the desktop
// home at 1440 and 1000 px, light and dark (faces cut out on their own colour, "No name" tiles, the
// count line), search at once, the sort menu, merge selection, the help tour, a person opened in
// place, the hidden people dialog and what its "Done" reports, a family with an editor's and a
// viewer's role, the error view with its retry and the empty view; laid out narrow (420 px) the bar
// in its forms, the sort sheet and the merge bar; a 60 px avatar drawn from a stand-in face. With
// QUILLANE_SHOTS_DIR set it saves a picture of each state there.
#include "../home/home_test_support.h"

#include "app_entry.h"
#include "core/design/theme_settings.h"
#include "core/services/snackbar_service.h"
#include "data/profile/ai_access_cache.h"
#include "people_ui_driving.h"
#include "presentation/home/home_destinations.h"
#include "presentation/home/home_menu_bloc.h"
#include "presentation/people/face_crop.h"
#include "presentation/people/people_bloc.h"
#include "presentation/people_hidden/people_hidden_bloc.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_media.h"
#include "standin_media_store.h"
#include "standin_people.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// The `harness` string decides which of the four Loaders is active. Changing it destroys the
// current scene and builds the next one, so items found before a switch must not be used after it.
// It starts as 'home', and a test that picks another value has to put 'home' back for tests that
// open the section through the home page. `confirmed` starts as 'pending', which is neither true
// nor false, so a dialog that never answers cannot pass for a refusal.
const char* kWindow =
    "import QtQuick\nimport QtQuick.Controls\nimport Quillane\n"
    "ApplicationWindow { id: win; width: 1440; height: 900; visible: true; color: Theme.colors.background\n"
    "  property string harness: 'home'\n"
    "  property real hostWidth: 420\n"
    "  property string avatarUrl: ''\n"
    "  property var avatarBox: null\n"
    "  property var confirmed: 'pending'\n"
    "  function askConfirm() { confirmed = 'pending'\n"
    "    return PersonConfirmDialog.show(win.contentItem, 'Hide Jonas?', 'The person leaves the list.', "
    "'Hide', true,\n"
    "      function(value) { win.confirmed = value }) }\n"
    "  Loader { anchors.fill: parent; active: win.harness === 'home'\n"
    "    sourceComponent: Component { HomePage { objectName: 'homePage' } } }\n"
    "  Loader { width: win.hostWidth; height: parent.height; active: win.harness === 'section'\n"
    "    sourceComponent: Component { PeopleSection { objectName: 'peopleHost' } } }\n"
    "  Loader { width: 420; height: parent.height; active: win.harness === 'hiddenPage'\n"
    "    sourceComponent: Component { PeopleHiddenPage { } } }\n"
    "  Loader { active: win.harness === 'avatar'\n"
    "    sourceComponent: Component { Rectangle { width: 100; height: 100; color: '#FFFFFF'\n"
    "      PersonCircleAvatarWidget { objectName: 'probeAvatar'; anchors.centerIn: parent; diameter: 60\n"
    "        url: win.avatarUrl; faceBox: win.avatarBox } } } }\n"
    "  AppNoticeHost { objectName: 'noticeHost' }\n"
    "}\n";

// Compares red, green and blue separately and ignores alpha. With the default tolerance a red of
// 200 matches 240 but not 241, however close the other two channels are.
bool near(QColor a, QColor b, int tolerance = 40) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}
} // namespace

class TestPeopleUi : public QObject, PeopleUiSession {
    Q_OBJECT

    // Where the centre of a stand-in face lands in a round avatar (its photos are 640 × 480).
    static QPointF faceCentreIn(QQuickItem* avatar, const StandinFace& face) {
        // The box is given in fractions of the photo, which is why it is multiplied by 640 and 480
        // below.
        const FaceBboxEntity box{face.box.x(), face.box.y(), face.box.width(), face.box.height()};
        // Goes through the application's own crop functions, so the expected point follows any
        // change in how a face is cut out. Only the position is checked this way; a wrong crop
        // shared by both sides would have to be caught by tests of the crop itself.
        const auto crop = faceCropSquare(640, 480, box, 2.0);
        const auto drawing = faceCropDrawing(*crop, avatar->width(), avatar->height());
        // The box centre goes from fractions to photo pixels, then to avatar coordinates, then to
        // the scene. A box with x 0.5 and w 0.2 has its centre at 0.6, which is photo pixel 384;
        // that is scaled and shifted by dx. The result is in logical units, so callers multiply it
        // by the device pixel ratio before reading a pixel from a grab.
        return avatar->mapToScene(QPointF((box.x + box.w / 2) * 640 * drawing->scale + drawing->dx,
                                          (box.y + box.h / 2) * 480 * drawing->scale + drawing->dy));
    }
    // Every tile with a picture shows its person's colour where its cover face lands (the centre of
    // the circle unless the face lies at the photo's edge).
    void facesCentred() {
        // Counts the tiles really compared. Without it the loop could skip each tile and the check
        // would pass having looked at nothing.
        int checked = 0;
        // The picture is grabbed once, before the loop, so the scene must already be at rest:
        // callers run waitPictures() first. A failing check in here returns from this helper
        // alone; the test is marked as failed, but the calling slot carries on.
        const QImage shot = m_window->grabWindow();
        QQuickItem* grid = find(QStringLiteral("peopleDesktopGrid"));
        QVERIFY(grid);
        // The grid's rectangle in scene coordinates. A tile can exist while scrolled out of it,
        // and the grab then holds something else at that place.
        const QRectF shown(grid->mapToScene(QPointF(0, 0)), grid->size());
        for (QQuickItem* tile : tiles()) {
            const auto person = tile->property("person").value<PersonEntity>();
            const StandinPerson* p = people().byId(person.id());
            if (!p || p->noThumb)
                continue;
            // The avatar is recognised by its nesting: its parent's parent must be the tile.
            // Another wrapper between the two in the tile's QML leaves this null, and the check
            // after the loop fails rather than skipping the tile.
            QQuickItem* avatar = nullptr;
            for (QQuickItem* item : sceneItems(m_window))
                if (item->objectName() == u"personCircleAvatar" && item->parentItem() &&
                    item->parentItem()->parentItem() == tile)
                    avatar = item;
            QVERIFY(avatar);
            if (!shown.contains(centreOf(avatar)))
                continue;
            // Grabbed images are measured in device pixels. At a ratio of 2 the scene point (100,
            // 50) is pixel (200, 100).
            const QPoint at =
                (faceCentreIn(avatar, people().faces.value(p->coverFaceId)) * m_window->devicePixelRatio())
                    .toPoint();
            const QColor got = shot.pixelColor(at);
            QVERIFY2(near(got, p->colour),
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(p->name, got.name(), p->colour.name())));
            ++checked;
        }
        // Three comparisons are the minimum, so a layout that shows hardly any pictures fails too.
        QVERIFY(checked >= 3);
    }

private slots:
    void initTestCase() {
        // The session has to exist before the family is added, since the owner is the signed-in
        // account.
        startSession(kWindow);
        m_standin.server.state<StandinFamiliesStore>().addFamily(QStringLiteral("Empty Nest"),
                                                                 m_standin.accountId, 77);
        // Tests look family ids up by name in this map, so a family added by hand must be entered
        // here as well. No people are added to it, which errorAndEmptyViews relies on for the
        // empty view.
        m_families.insert(QStringLiteral("Empty Nest"), 77);
        // Every state holder row of the people screens builds.
        QVERIFY(sl().getWith<PeopleBloc>(std::optional<qint64>()));
        QVERIFY(sl().getWith<PeopleHiddenBloc>(std::optional<qint64>(7)));
    }
    void cleanupTestCase() { endSession(); }

    void desktopSection() {
        openPeople();
        QCOMPARE(bloc()->peopleCount(), 12);
        // The hidden count is polled while the people count is compared at once: the hidden people
        // are a request of their own, which may still be running when the list has loaded.
        QTRY_COMPARE(bloc()->hiddenCount(), 2);
        QCOMPARE(textOf(QStringLiteral("peopleCountLine")), QStringLiteral("12 PEOPLE"));
        QCOMPARE(textOf(QStringLiteral("peopleTitle")), QStringLiteral("People"));
        // The comparison yields 0 or 1, so the sum is the number of tiles labelled "No name".
        int unnamed = 0;
        for (QQuickItem* name : findAll(QStringLiteral("personTileName")))
            unnamed += name->property("text").toString() == u"No name";
        QVERIFY(unnamed >= 2);
        QTRY_VERIFY(find(QStringLiteral("peopleHiddenEntry")));
        QCOMPARE(textOf(QStringLiteral("peopleHiddenEntryCount")), QStringLiteral("2 people"));
        // The person without a picture shows the face icon at once.
        QVERIFY(find(QStringLiteral("personAvatarPlaceholder")));
        // Two widths and two themes give four rounds. The faces are checked again in each one,
        // because the width can move the tiles and the theme changes the colours around them.
        for (const int width : {1440, 1000}) {
            m_window->resize(width, 900);
            QTRY_COMPARE(m_window->width(), width);
            for (const QString theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
                chooseTheme(theme);
                waitPictures();
                facesCentred();
                shoot(QStringLiteral("people_desktop_%1_%2").arg(width).arg(theme));
            }
        }
        // Later tests take their pictures and look for the desktop layout in the light theme at
        // this size.
        chooseTheme(QStringLiteral("light"));
        m_window->resize(1440, 900);
        QTRY_COMPARE(m_window->width(), 1440);
    }

    void typingFiltersAtOnce() {
        openPeople();
        clickName(QStringLiteral("peopleSearchInput"));
        typeText(QStringLiteral("MAR"));
        // Compared without waiting: the query must have reached the state by the time the key
        // events are handled. The tiles below are polled, because the items may follow the model a
        // little later.
        QCOMPARE(bloc()->searchQuery(), QStringLiteral("MAR"));
        QCOMPARE(shownOrder(), QStringList{QStringLiteral("Marta Kowalska")});
        QTRY_COMPARE(tiles().size(), 1);
        // The count line counts everyone loaded.
        QCOMPARE(textOf(QStringLiteral("peopleCountLine")), QStringLiteral("12 PEOPLE"));
        shoot(QStringLiteral("people_desktop_search"));
        // Typed behind the text already there, so the query becomes "MARzzz".
        typeText(QStringLiteral("zzz"));
        QTRY_COMPARE(tiles().size(), 0);
        // Nobody matches: an empty grid, not the empty view; the hidden entry stays.
        QVERIFY(!find(QStringLiteral("peopleEmpty")));
        QTRY_VERIFY(find(QStringLiteral("peopleHiddenEntry")));
        // Six key presses for the six letters of "MARzzz". The field is emptied as a user would do
        // it, which also shows that deleting widens the filter again, back to 12 people.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(m_window, Qt::Key_Backspace);
        QCOMPARE(bloc()->searchQuery(), QString());
        QCOMPARE(bloc()->visiblePeopleModel()->count(), 12);
    }

    void sortMenuReorders() {
        openPeople();
        // The order by count is the starting point; the test fails here if an earlier one left the
        // list sorted by name.
        QCOMPARE(shownOrder().first(), QStringLiteral("Marta Kowalska"));
        clickName(QStringLiteral("peopleSortButton"));
        QTRY_COMPARE(findAll(QStringLiteral("menuOption")).size(), 2);
        // The first option is the order by count and the second the order by name. The selected
        // flag is read from the data handed to the option, not from how it is drawn.
        QCOMPARE(findAll(QStringLiteral("menuOption"))
                     .at(0)
                     ->property("modelData")
                     .toMap()
                     .value("selected")
                     .toBool(),
                 true);
        shoot(QStringLiteral("people_desktop_sort_menu"));
        click(findAll(QStringLiteral("menuOption")).at(1));
        QTRY_COMPARE(bloc()->sortModeName(), QStringLiteral("byName"));
        // Nine named people and three unnamed ones make the 12. The unnamed come last as empty
        // strings, although their tiles read "No name".
        QStringList expected{"Amadou",         "Elena", "Ilse Maier", "Jonas Berg",
                             "Marta Kowalska", "Noor",  "Paul Lenz",  "Théo",
                             "zofia",          "",      "",           ""};
        QCOMPARE(shownOrder(), expected);
        // The menu shows the mode in use; dismissing it changes nothing.
        clickName(QStringLiteral("peopleSortButton"));
        QTRY_COMPARE(findAll(QStringLiteral("menuOption")).size(), 2);
        QVERIFY(findAll(QStringLiteral("menuOption"))
                    .at(1)
                    ->property("modelData")
                    .toMap()
                    .value("selected")
                    .toBool());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(findAll(QStringLiteral("menuOption")).size(), 0);
        QCOMPARE(bloc()->sortModeName(), QStringLiteral("byName"));
        // Back to the order by count, so that later tests do not begin with the list sorted by
        // name.
        bloc()->changeSort(QStringLiteral("byCount"));
    }

    void mergeSelection() {
        openPeople();
        clickName(QStringLiteral("peopleSearchInput"));
        // A search that leaves both people picked below in the grid ("Berg" and "Elena" contain an
        // e) and takes out Marta Kowalska, who has none. That difference is used at the end to
        // tell whether the filter survived the selection.
        typeText(QStringLiteral("e"));
        QCOMPARE(bloc()->searchQuery(), QStringLiteral("e"));
        clickName(QStringLiteral("peopleEnterMerge"));
        QTRY_VERIFY(bloc()->selectionMode());
        QCOMPARE(bloc()->selectedCount(), 0);
        QCOMPARE(textOf(QStringLiteral("peopleTitle")), QStringLiteral("Select people to merge"));
        // Selection mode removes the search field and the hidden entry from the scene. The search
        // text must therefore live in the state and not in the field, or it would be lost when the
        // field goes.
        QVERIFY(!find(QStringLiteral("peopleHiddenEntry")));
        QVERIFY(!find(QStringLiteral("peopleSearchField")));
        QVERIFY(!find(QStringLiteral("peopleMergeButton"))->property("buttonEnabled").toBool());
        click(tileNamed(QStringLiteral("Jonas Berg")));
        QTRY_COMPARE(bloc()->selectedCount(), 1);
        // One person is not enough to merge; the button becomes enabled with the second.
        QVERIFY(!find(QStringLiteral("peopleMergeButton"))->property("buttonEnabled").toBool());
        // A disabled merge button does nothing.
        clickName(QStringLiteral("peopleMergeButton"));
        // That something does not happen cannot be polled for. The pause gives a dialog opened by
        // mistake time to appear before its absence is checked.
        QTest::qWait(300);
        QVERIFY(!popup(QStringLiteral("personMergeDialog")));
        click(tileNamed(QStringLiteral("Elena")));
        QTRY_COMPARE(bloc()->selectedCount(), 2);
        QVERIFY(find(QStringLiteral("peopleMergeButton"))->property("buttonEnabled").toBool());
        QCOMPARE(textOf(QStringLiteral("peopleCountLine")), QStringLiteral("MERGE → 2"));
        shoot(QStringLiteral("people_desktop_selection"));
        // Cancelled in its first step, the merge dialog reports nothing: the selection stays.
        clickName(QStringLiteral("peopleMergeButton"));
        QTRY_VERIFY(popup(QStringLiteral("personMergeDialog")));
        clickName(QStringLiteral("personMergeCancel"));
        QTRY_VERIFY(!popup(QStringLiteral("personMergeDialog")));
        // Cancelling the dialog and cancelling the selection are separate steps: the first must
        // leave mode and both people as they were, the second clears them.
        QVERIFY(bloc()->selectionMode());
        QCOMPARE(bloc()->selectedCount(), 2);
        clickName(QStringLiteral("peopleSelectionCancel"));
        QTRY_VERIFY(!bloc()->selectionMode());
        QCOMPARE(bloc()->selectedCount(), 0);
        QTRY_VERIFY(find(QStringLiteral("peopleHiddenEntry")));
        // The field is made anew holding the search, and the grid is still filtered by it.
        QVERIFY(find(QStringLiteral("peopleSearchField")));
        QCOMPARE(find(QStringLiteral("peopleSearchInput"))->property("text").toString(), QStringLiteral("e"));
        QVERIFY(!tileNamed(QStringLiteral("Marta Kowalska")));
        // Clears the filter, which would otherwise hide people from whatever reads this state
        // next.
        bloc()->changeSearch(QString());
    }

    void helpWalksItsTargets() {
        openPeople();
        clickName(QStringLiteral("peopleHelpButton"));
        QTRY_VERIFY(find(QStringLiteral("coachMarkLayer")));
        QCOMPARE(textOf(QStringLiteral("coachMarkTitle")), QStringLiteral("Find a person"));
        // Both points are in scene coordinates. The centres are compared, with less than 2 px
        // allowed on each axis, so the highlighted area may be larger than the field without
        // failing.
        const QPointF field = centreOf(find(QStringLiteral("peopleSearchField")));
        const QRectF spot =
            find(QStringLiteral("coachMarkLayer"))->property("step").toMap().value("rect").toRectF();
        QVERIFY(qAbs(spot.center().x() - field.x()) < 2 && qAbs(spot.center().y() - field.y()) < 2);
        shoot(QStringLiteral("people_desktop_help"));
        // A click on the dimmed area moves to the next step. The tour has two, search and then
        // sort, so the second click ends it and the layer goes away.
        click(find(QStringLiteral("coachMarkDim")));
        QTRY_COMPARE(textOf(QStringLiteral("coachMarkTitle")), QStringLiteral("Sort"));
        click(find(QStringLiteral("coachMarkDim")));
        QTRY_VERIFY(!find(QStringLiteral("coachMarkLayer")));
    }

    void personOpensInPlace() {
        openPeople();
        bloc()->changeSearch(QStringLiteral("o"));
        // The number of list requests before the person is opened. Going back must show the people
        // already held, so the number has to be the same afterwards.
        const int before = visibleListRequests();
        click(tileNamed(QStringLiteral("Noor")));
        QTRY_VERIFY(find(QStringLiteral("personDetailDesktopView")));
        QCOMPARE(textOf(QStringLiteral("personDetailName")), QStringLiteral("Noor"));
        QVERIFY(!find(QStringLiteral("peopleDesktopGrid")));
        shoot(QStringLiteral("people_desktop_detail"));
        clickName(QStringLiteral("personDetailBack"));
        QTRY_VERIFY(find(QStringLiteral("peopleDesktopGrid")));
        QCOMPARE(bloc()->searchQuery(), QStringLiteral("o"));
        // Leaves time for an unwanted reload to reach the server, where it would be counted.
        QTest::qWait(300);
        QCOMPARE(visibleListRequests(), before);
        bloc()->changeSearch(QString());
    }

    void hiddenPeopleDialog() {
        openPeople();
        // Taken before the dialog is first opened. The first round must leave this number
        // unchanged and the second must raise it by exactly one.
        const int before = visibleListRequests();
        // "Done" without "Show": false, nothing reloads.
        clickName(QStringLiteral("peopleHiddenEntry"));
        QTRY_VERIFY(popup(QStringLiteral("peopleHiddenDialog")));
        QTRY_COMPARE(findAll(QStringLiteral("peopleHiddenRow")).size(), 2);
        waitPictures();
        shoot(QStringLiteral("people_hidden_dialog"));
        clickName(QStringLiteral("peopleHiddenDone"));
        QTRY_VERIFY(!popup(QStringLiteral("peopleHiddenDialog")));
        QTest::qWait(400);
        QCOMPARE(visibleListRequests(), before);

        // Two quick "Show" on one row send one request; "Done" then reloads the list.
        clickName(QStringLiteral("peopleHiddenEntry"));
        QTRY_COMPARE(findAll(QStringLiteral("peopleHiddenRow")).size(), 2);
        // The row is chosen by the person's name, so the test does not depend on the order in
        // which the hidden people are listed.
        QQuickItem* show = nullptr;
        for (QQuickItem* row : findAll(QStringLiteral("peopleHiddenRow")))
            if (row->property("person").value<PersonEntity>().name() == u"Old Friend")
                show = row->findChild<QQuickItem*>(QStringLiteral("peopleHiddenShow"));
        // The two clicks below go straight to coordinates, so the button must have stopped moving.
        // A click during the opening animation could land beside it.
        QVERIFY(itemAtRest(show));
        // The id is needed for the request path and for hiding the person again at the end. It is
        // 0 if the seed has nobody of that name.
        const qint64 friendId = [&] {
            for (const StandinPerson& p : people().people)
                if (p.name == u"Old Friend")
                    return p.id;
            return qint64(0);
        }();
        const QString friendPath = QStringLiteral("/people/%1/update").arg(friendId);
        // Holds the answer back for 600 ms, so the second click arrives while the first request is
        // still running. With a quick answer the row could be gone by then, and the test would
        // prove nothing about repeated clicks.
        m_standin.server.setFault(friendPath, StandinFault{.delayMs = 600, .times = 1});
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(show));
        // The last argument is a delay of 60 ms before the click, well inside the 600 ms the
        // answer takes.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(show), 60);
        QTRY_COMPARE(findAll(QStringLiteral("peopleHiddenRow")).size(), 1);
        // Counted after the row has gone, when the request has been answered: a second request
        // from the second click would be in the number.
        QCOMPARE(m_standin.server.requestsTo(friendPath).size(), 1);
        clickName(QStringLiteral("peopleHiddenDone"));
        QTRY_COMPARE(visibleListRequests(), before + 1);
        waitLoaded();
        // One of the two hidden people has moved over: 2 - 1 = 1 hidden, and 12 + 1 = 13 in the
        // list.
        QTRY_COMPARE(bloc()->hiddenCount(), 1);
        QCOMPARE(bloc()->peopleCount(), 13);
        QVERIFY(shownOrder().contains(QStringLiteral("Old Friend")));

        // A failed unhide keeps the row with its notice; restoring the last leaves nobody.
        clickName(QStringLiteral("peopleHiddenEntry"));
        QTRY_COMPARE(findAll(QStringLiteral("peopleHiddenRow")).size(), 1);
        const qint64 lastId =
            findAll(QStringLiteral("peopleHiddenRow")).first()->property("person").value<PersonEntity>().id();
        const QString lastPath = QStringLiteral("/people/%1/update").arg(lastId);
        // The fault applies to one request. The first "Show" fails and keeps the row; the second,
        // on the same row, goes through.
        m_standin.server.setFault(lastPath, StandinFault{.status = 503, .times = 1});
        clickName(QStringLiteral("peopleHiddenShow"));
        QTRY_COMPARE(textOf(QStringLiteral("appNoticeText")), QStringLiteral("Couldn't restore the person"));
        QCOMPARE(findAll(QStringLiteral("peopleHiddenRow")).size(), 1);
        shoot(QStringLiteral("people_hidden_failed"));
        clickName(QStringLiteral("peopleHiddenShow"));
        QTRY_VERIFY(find(QStringLiteral("peopleHiddenEmpty")));
        QCOMPARE(textOf(QStringLiteral("peopleHiddenEmpty")), QStringLiteral("No hidden people"));
        shoot(QStringLiteral("people_hidden_empty"));
        // Closed by its close button: nothing reported, nothing reloads.
        const int afterShow = visibleListRequests();
        QObject* dialog = popup(QStringLiteral("peopleHiddenDialog"));
        QVERIFY(dialog);
        // Searched for inside this dialog's content, so a close button elsewhere in the window
        // cannot be clicked instead.
        click(dialog->property("contentItem")
                  .value<QQuickItem*>()
                  ->findChild<QQuickItem*>(QStringLiteral("closeButton")));
        QTRY_VERIFY(!popup(QStringLiteral("peopleHiddenDialog")));
        QTest::qWait(400);
        QCOMPARE(visibleListRequests(), afterShow);
        // Put them back for the suites after.
        people().byId(friendId)->hidden = true;
        people().byId(lastId)->hidden = true;
        bloc()->refresh();
        waitLoaded();
    }

    void familySpaces() {
        openPeople();
        // Choosing a family starts a load for that space. The result is checked twice: by the
        // people shown and by the path the server was asked on.
        selectFamily(QStringLiteral("Alder Street"), FamilyRole::editor);
        waitLoaded();
        QCOMPARE(shownOrder(), (QStringList{QStringLiteral("Elena"), QStringLiteral("Mateo"), QString()}));
        QVERIFY(m_standin.server
                    .requestsTo(QStringLiteral("/families/%1/people").arg(m_families.value("Alder Street")))
                    .size() >= 1);
        QTRY_VERIFY(find(QStringLiteral("peopleEnterMerge")));
        waitPictures();
        shoot(QStringLiteral("people_desktop_editor_family"));

        // A viewer, once the family's AI is on: no merge; search, sort and help stay.
        sl().get<AiAccessCache>()->setFamilyFlags(m_families.value("Grandma's Albums"), true, false);
        selectFamily(QStringLiteral("Grandma's Albums"), FamilyRole::memberView);
        // The people section must still be the current one after the switch; a family without AI
        // features could not show its state holder here.
        QTRY_VERIFY(menu()->currentIndex() == sectionNumber(BottomNavTabType::people));
        waitLoaded();
        QCOMPARE(bloc()->peopleCount(), 3);
        QVERIFY(!find(QStringLiteral("peopleEnterMerge")));
        QVERIFY(find(QStringLiteral("peopleSearchField")));
        QVERIFY(find(QStringLiteral("peopleSortButton")));
        QVERIFY(find(QStringLiteral("peopleHelpButton")));
        shoot(QStringLiteral("people_desktop_viewer_family"));
        // The flags go back to off. narrowLayout enters this same family later and expects it to
        // have no people features.
        sl().get<AiAccessCache>()->setFamilyFlags(m_families.value("Grandma's Albums"), false, false);
        sl().get<WorkspaceCubit>()->selectPersonal();
    }

    void errorAndEmptyViews() {
        openPeople();
        // The fault is set before the family is chosen, because choosing it sends the request. It
        // lasts for one request, so the retry button gets the real answer.
        m_standin.server.setFault(
            QStringLiteral("/families/%1/people").arg(m_families.value("Harbour House")),
            StandinFault{.status = 503, .times = 1});
        selectFamily(QStringLiteral("Harbour House"), FamilyRole::owner);
        QTRY_VERIFY(find(QStringLiteral("peopleError")));
        QCOMPARE(textOf(QStringLiteral("peopleErrorTitle")), QStringLiteral("Couldn't load people"));
        // Only the title in the header.
        QVERIFY(!find(QStringLiteral("peopleSortButton")));
        QVERIFY(!find(QStringLiteral("peopleCountLine")));
        shoot(QStringLiteral("people_desktop_error"));
        clickName(QStringLiteral("peopleRetryButton"));
        waitLoaded();
        QCOMPARE(bloc()->peopleCount(), 3);
        QVERIFY(!find(QStringLiteral("peopleError")));

        selectFamily(QStringLiteral("Empty Nest"), FamilyRole::owner);
        waitLoaded();
        // A space with nobody in it shows the empty view without sort button or hidden entry. A
        // search without matches is different: there the grid and the hidden entry stay.
        QTRY_VERIFY(find(QStringLiteral("peopleEmpty")));
        QVERIFY(!find(QStringLiteral("peopleSortButton")));
        QVERIFY(!find(QStringLiteral("peopleHiddenEntry")));
        shoot(QStringLiteral("people_desktop_empty"));
        sl().get<WorkspaceCubit>()->selectPersonal();
    }

    // The grid's inset in a section of a given width.
    void desktopInset_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("inset");
        QTest::newRow("1400 px") << 1400 << 144.0;
        QTest::newRow("1000 px") << 1000 << 24.0;
    }
    void desktopInset() {
        QFETCH(int, width);
        QFETCH(double, inset);
        // Shows the section by itself instead of inside the home page, so its width is exactly the
        // one from the data row. The harness is left on 'section'; narrowLayout, which comes next,
        // ends by putting 'home' back.
        m_window->setProperty("harness", QStringLiteral("section"));
        m_window->setProperty("hostWidth", width);
        // The window follows the section's width but is never narrower than 1000 px.
        m_window->resize(std::max(width, 1000), 900);
        QTRY_VERIFY(find(QStringLiteral("peopleDesktopView")));
        waitLoaded();
        QTRY_VERIFY(find(QStringLiteral("peopleDesktopGrid")));
        QCOMPARE(find(QStringLiteral("peopleDesktopGrid"))->width(), double(width));
        QCOMPARE(find(QStringLiteral("peopleDesktopGrid"))->property("inset").toDouble(), inset);
        QVERIFY(find(QStringLiteral("peopleDesktopGrid"))->property("tileWidth").toDouble() <= 168);
    }

    void narrowLayout() {
        m_window->setProperty("harness", QStringLiteral("section"));
        m_window->setProperty("hostWidth", 420);
        m_window->resize(420, 860);
        // The page content stands for the narrow layout; the desktop view must be absent, not
        // merely hidden behind it.
        QTRY_VERIFY(find(QStringLiteral("peoplePageContent")));
        waitLoaded();
        QVERIFY(!find(QStringLiteral("peopleDesktopView")));
        // Plain form.
        QCOMPARE(textOf(QStringLiteral("peopleBarCount")), QStringLiteral("12 PEOPLE"));
        QVERIFY(find(QStringLiteral("peopleSortButton")) && find(QStringLiteral("peopleSearchButton")) &&
                find(QStringLiteral("peopleHelpButton")));
        QVERIFY(find(QStringLiteral("peopleNarrowGrid"))->property("tileWidth").toDouble() <= 132);
        waitPictures();
        shoot(QStringLiteral("people_narrow_plain"));

        // Search form: focused at once, filters as it is typed, Cancel clears it.
        clickName(QStringLiteral("peopleSearchButton"));
        QTRY_VERIFY(find(QStringLiteral("peopleSearchInput")));
        QTRY_VERIFY(find(QStringLiteral("peopleSearchInput"))->hasActiveFocus());
        // The match may lie anywhere in the name: Marta, Maier and also Amadou, with "ma" after
        // its first letter. The three come in the order by count.
        typeText(QStringLiteral("ma"));
        QCOMPARE(shownOrder(), (QStringList{QStringLiteral("Marta Kowalska"), QStringLiteral("Ilse Maier"),
                                            QStringLiteral("Amadou")}));
        shoot(QStringLiteral("people_narrow_search"));
        clickName(QStringLiteral("peopleSearchCancel"));
        QTRY_VERIFY(find(QStringLiteral("peopleBarCount")));
        QCOMPARE(bloc()->searchQuery(), QString());

        // The sort sheet, the current mode checked.
        clickName(QStringLiteral("peopleSortButton"));
        QTRY_VERIFY(popup(QStringLiteral("peopleSortSheet")));
        QCOMPARE(findAll(QStringLiteral("peopleSortCheck")).size(), 1);
        // Lets the sheet finish sliding in before the picture is taken.
        QTest::qWait(500);
        shoot(QStringLiteral("people_narrow_sort_sheet"));
        clickName(QStringLiteral("peopleSortRow_byName"));
        // The sheet reports once it has closed.
        QTRY_COMPARE(bloc()->sortModeName(), QStringLiteral("byName"));
        QCOMPARE(shownOrder().first(), QStringLiteral("Amadou"));

        // Selection (entered on the narrow layout from a person's detail, see tst_person_ui).
        bloc()->toggleSelectionMode(true);
        QTRY_VERIFY(find(QStringLiteral("peopleMergeBar")));
        QVERIFY(!find(QStringLiteral("peopleHiddenEntry")));
        click(tileNamed(QStringLiteral("Amadou")));
        QTRY_COMPARE(bloc()->selectedCount(), 1);
        QCOMPARE(textOf(QStringLiteral("peopleSelectedCount")), QStringLiteral("1"));
        // The bar is already visible with one person, showing the count, but can be used only from
        // two.
        QVERIFY(!find(QStringLiteral("peopleMergeBar"))->property("buttonEnabled").toBool());
        QCOMPARE(textOf(QStringLiteral("peopleMergeBarLabel")), QStringLiteral("MERGE → 1"));
        shoot(QStringLiteral("people_narrow_selection_one"));
        click(tileNamed(QStringLiteral("Elena")));
        QTRY_COMPARE(bloc()->selectedCount(), 2);
        QVERIFY(find(QStringLiteral("peopleMergeBar"))->property("buttonEnabled").toBool());
        shoot(QStringLiteral("people_narrow_selection_two"));
        clickName(QStringLiteral("peopleSelectionClose"));
        QTRY_VERIFY(!bloc()->selectionMode());
        QVERIFY(!find(QStringLiteral("peopleMergeBar")));

        // A space without AI features: no state holder, the plain bar and the space selector.
        selectFamily(QStringLiteral("Grandma's Albums"), FamilyRole::memberView);
        QTRY_VERIFY(find(QStringLiteral("peoplePageContent")));
        QTRY_VERIFY(!bloc());
        QVERIFY(find(QStringLiteral("peopleBack")));
        QVERIFY(find(QStringLiteral("peopleBarTitle")));
        QVERIFY(find(QStringLiteral("archiveScopeSelector")));
        QVERIFY(!find(QStringLiteral("peopleSortButton")));
        QVERIFY(!find(QStringLiteral("peopleBarCount")));
        shoot(QStringLiteral("people_narrow_ai_off"));
        sl().get<WorkspaceCubit>()->selectPersonal();
        // Back in the personal space the state holder is made again, so it must exist before its
        // load can be waited for.
        QTRY_VERIFY(bloc());
        waitLoaded();
        m_window->setProperty("harness", QStringLiteral("home"));
        m_window->resize(1440, 900);
    }

    // The confirmation of a person action: true only from its confirm action.
    void confirmDialog_data() {
        // Each row gives a way to answer and the value the callback must deliver. Escape and a
        // click beside the dialog have to report false; leaving `confirmed` at 'pending' is a
        // failure.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("confirm") << "Hide" << QVariant(true);
        QTest::newRow("cancel") << "Cancel" << QVariant(false);
        QTest::newRow("escape") << "escape" << QVariant(false);
        QTest::newRow("a click beside it") << "outside" << QVariant(false);
    }
    void confirmDialog() {
        QFETCH(QString, answer);
        QFETCH(QVariant, expected);
        // Calls the QML function, which first resets `confirmed`, so an answer from the previous
        // row cannot satisfy this one.
        QVERIFY(QMetaObject::invokeMethod(m_window, "askConfirm"));
        QTRY_VERIFY(popup(QStringLiteral("personConfirmDialog")));
        QQuickItem* confirm = nullptr;
        // The dialog's buttons are recognised by having a `primary` property and by their label.
        // The visibility test leaves out items that exist in the scene but are not shown.
        for (QQuickItem* item : sceneItems(m_window))
            if (item->isVisible() && item->property("primary").isValid() &&
                item->property("label").toString() == u"Hide")
                confirm = item;
        QVERIFY(confirm);
        QCOMPARE(confirm->property("destructive").toBool(), true);
        if (answer == u"escape") {
            // Key events need an active window to reach the dialog, so activation is requested and
            // awaited first.
            m_window->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(m_window));
            QTest::keyClick(m_window, Qt::Key_Escape);
        } else if (answer == u"outside") {
            // Five pixels in from the bottom left corner of the window, away from the dialog.
            QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(5, m_window->height() - 5));
        } else {
            QQuickItem* button = nullptr;
            for (QQuickItem* item : sceneItems(m_window))
                if (item->isVisible() && item->property("primary").isValid() &&
                    item->property("label").toString() == answer)
                    button = item;
            click(button);
        }
        QTRY_VERIFY(!popup(QStringLiteral("personConfirmDialog")));
        // Polled after the dialog has gone, because the callback may run later than the closing.
        QTRY_COMPARE(m_window->property("confirmed"), expected);
    }

    // The hidden people as a page of their own (the narrow entry pushes it).
    void hiddenPeoplePage() {
        m_window->setProperty("harness", QStringLiteral("hiddenPage"));
        m_window->resize(420, 860);
        QTRY_VERIFY(find(QStringLiteral("peopleHiddenPage")));
        // Two rows again, because hiddenPeopleDialog hid both people anew when it ended.
        QTRY_COMPARE(findAll(QStringLiteral("peopleHiddenRow")).size(), 2);
        QCOMPARE(textOf(QStringLiteral("peopleHiddenTitle")), QStringLiteral("Hidden people"));
        waitPictures();
        shoot(QStringLiteral("people_hidden_page"));
        m_window->setProperty("harness", QStringLiteral("home"));
        m_window->resize(1440, 900);
    }

    // A 60 px avatar of a stand-in face shows that person's colour where the face is.
    void avatarShowsTheFace() {
        const StandinPerson* marta = nullptr;
        for (const StandinPerson& p : people().people)
            if (p.name == u"Marta Kowalska")
                marta = &p;
        QVERIFY(marta);
        const StandinFace& cover = people().faces.value(marta->coverFaceId);
        // The requested size of 640 agrees with the 640 × 480 photo that faceCentreIn calculates
        // with.
        m_window->setProperty("avatarUrl",
                              m_standin.server.baseUrl().toString() +
                                  QStringLiteral("/gallery/thumb/%1?size=640").arg(cover.mediaId));
        m_window->setProperty("avatarBox",
                              QVariant::fromValue(FaceBboxEntity{cover.box.x(), cover.box.y(),
                                                                 cover.box.width(), cover.box.height()}));
        // Switched on last, so the avatar is created with its address and face box already set.
        m_window->setProperty("harness", QStringLiteral("avatar"));
        QTRY_VERIFY(find(QStringLiteral("probeAvatar")));
        waitPictures();
        QTest::qWait(200);
        // One grab serves both checks. The second reads the point (1, 1) of the 60 px square: it
        // lies 29 px from the centre on each axis, about 41 px in a straight line, and so outside
        // the circle's radius of 30.
        const QImage shot = m_window->grabWindow();
        QQuickItem* avatar = find(QStringLiteral("probeAvatar"));
        const QColor got =
            shot.pixelColor((faceCentreIn(avatar, cover) * m_window->devicePixelRatio()).toPoint());
        QVERIFY2(near(got, marta->colour),
                 qPrintable(got.name() + QStringLiteral(" for ") + marta->colour.name()));
        // Outside the circle the window's white shows.
        QCOMPARE(
            shot.pixelColor((avatar->mapToScene(QPointF(1, 1)) * m_window->devicePixelRatio()).toPoint()),
            QColor(Qt::white));
        shoot(QStringLiteral("people_avatar_60"));
        m_window->setProperty("harness", QStringLiteral("home"));
    }

    // A tile whose picture the server no longer has (404 on every try) shows the face icon once the
    // retries are spent, not an empty disc; while it loads, the plain disc.
    void failedPictureShowsTheFaceIcon() {
        auto& families = m_standin.server.state<StandinFamiliesStore>();
        const qint64 familyId = families.addFamily(QStringLiteral("Lost Faces"), m_standin.accountId, 78).id;
        m_families.insert(QStringLiteral("Lost Faces"), familyId);
        const qint64 veraId = standinAddPeople(m_standin.server, StandinMediaStore::familySpace(familyId),
                                               {{QStringLiteral("Vera"), 2}})
                                  .first();
        const qint64 gone = 987654; // no medium of that id
        // Only the medium behind the cover face is exchanged, and before the family is loaded. The
        // person still has a cover, so the list still gives a picture address and the tile really
        // tries to load it.
        people().faces[people().byId(veraId)->coverFaceId].mediaId = gone;
        const QString missing = QStringLiteral("/gallery/thumb/%1").arg(gone);

        openPeople();
        selectFamily(QStringLiteral("Lost Faces"), FamilyRole::owner);
        waitLoaded();
        QCOMPARE(shownOrder(), QStringList{QStringLiteral("Vera")});
        QQuickItem* tile = nullptr;
        QTRY_VERIFY((tile = tileNamed(QStringLiteral("Vera"))));
        // An address must be present. A person without one shows the icon at once, and the test
        // would then pass without a single failed load.
        QVERIFY(!tile->property("person").value<PersonEntity>().thumbUrlText().isEmpty());
        // Looks for the icon within this tile alone, since other avatars in the scene can show one
        // too. Called anew each time, because the icon appears only later.
        const auto iconOnTile = [&]() -> QQuickItem* {
            for (QQuickItem* icon : findAll(QStringLiteral("personAvatarPlaceholder")))
                if (tile->isAncestorOf(icon))
                    return icon;
            return nullptr;
        };
        // Loading: the plain disc, no icon yet.
        QTRY_VERIFY(!m_standin.server.requestsTo(missing).isEmpty());
        // The request has been sent, but the retries are not used up, so the icon must not be
        // there yet. The wait that follows is given 15 s: two pauses of 3 s already take 6 s, more
        // than the 5 s a QTRY check waits by default.
        QVERIFY(!iconOnTile());
        // The first try and two more, 3 s apart, all answered 404: the face icon.
        QTRY_VERIFY_WITH_TIMEOUT(iconOnTile(), 15000);
        // One first try and two retries make three requests; fewer would mean the icon came before
        // the retries were spent.
        QVERIFY(m_standin.server.requestsTo(missing).size() >= 3);
        QQuickItem* icon = iconOnTile();
        QVERIFY(icon->width() > 0);
        shoot(QStringLiteral("people_desktop_failed_picture"));
        sl().get<WorkspaceCubit>()->selectPersonal();
    }
};

// These tests show windows and so need an application object with a GUI, unlike the tests of the
// state holders, which run without one.
QTEST_MAIN(TestPeopleUi)
#include "tst_people_ui.moc"
