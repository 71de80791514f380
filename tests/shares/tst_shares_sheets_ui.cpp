// The create-link sheet and the target picker under a display, in the Links section as the desktop
// home embeds it, signed in against the stand-in: a failure and the filled-in form, a day picked in
// the date picker, a made link dismissed by a tap outside or closed with Done from the section's own
// add button, and the picker's lists in a family space,
// after a failed load and for memories without a title, a cover or files; a list answer that comes
// after a change of space.
#include "../gallery_ui/gallery_app_harness.h"
#include "pages_at_rest.h"
#include "quick_items.h"
#include "scene_items.h"
#include "window_shot.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "presentation/shares/shares_bloc.h"
#include "presentation/workspace/workspace_cubit.h"
#include "standin_albums.h"
#include "standin_families.h"
#include "standin_media_store.h"
#include "standin_memories.h"
#include "standin_shares.h"

#include <QtTest>

namespace {
// JSON written with single quotes, as the tables read best.
inline QByteArray json(const char* text) {
    return QByteArray(text).replace('\'', '"');
}
// Milliseconds, for steps that wait on an answer of the server. The waits without it use the five
// seconds of QTRY_VERIFY and are for changes within the window.
constexpr int kWait = 20000;
constexpr qint64 kFamilyId = 51;
} // namespace

// One server, one window and one signed-in account serve all the cases. Links made by a case stay
// for the next, so counts are compared with those taken at its start, and a case that changes the
// space goes back to the personal one at its end.
class TestSharesSheetsUi : public QObject {
    Q_OBJECT
    StandinServer m_server;
    // Declared after the server and so destroyed before it: the application goes while the server
    // it talks to still exists.
    GalleryAppHarness m_app;
    qint64 m_albumId = 0;
    // The id the server gave the family's on-this-day memory, expected later as the target_id of
    // its link.
    qint64 m_onThisDay = 0;

    QQuickWindow* window() { return m_app.window(); }
    // Looked up afresh on each call, as sheets, dialogs and screens come and go. A null result
    // means the item isn't there, which the cases also use to see that something has closed.
    QQuickItem* find(const QString& name) { return QuickItems::named(window(), name); }
    QList<QQuickItem*> findAll(const QString& name) { return shownItemsNamed(window(), name); }
    // A null item gives an empty text, so a wait can ask for the text before the item has
    // appeared.
    QString textOf(QQuickItem* item) const { return item ? item->property("text").toString() : QString(); }
    void click(QQuickItem* item) {
        QVERIFY(item);
        // The point of the click is worked out once, from where the item is now. An item still
        // sliding in would have moved on by the time the press arrives.
        QVERIFY(itemAtRest(item));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    QString notice() { return textOf(find(QStringLiteral("appNoticeText"))); }
    // Read from the screen each time, because a change of space puts a new screen with another
    // bloc in its place. It is null while no screen is shown, so waits test it before they use it.
    SharesBloc* bloc() {
        QQuickItem* screen = find(QStringLiteral("sharesScreen"));
        return screen ? screen->property("bloc").value<SharesBloc*>() : nullptr;
    }
    int gets(const QString& path) {
        int n = 0;
        // Creating a link posts to the same path that lists them, so only the GETs tell how often
        // the list was asked for.
        for (const StandinRequest& r : m_server.requestsTo(path))
            n += r.method == "GET";
        return n;
    }
    // The title has to match in full. The first such row is taken, and null is returned while
    // there is none, which lets callers poll it.
    QQuickItem* rowTitled(const QString& title) {
        for (QQuickItem* row : findAll(QStringLiteral("sharePickerRow")))
            if (row->property("title").toString() == title)
                return row;
        return nullptr;
    }
    void openPicker(const QVariant& familyId) {
        // The function belongs to the QML of the host window, hence the call by name and the
        // QVariant argument. An invalid QVariant asks for the picker of the personal space.
        QMetaObject::invokeMethod(window(), "openPicker", Q_ARG(QVariant, familyId));
        QTRY_VERIFY(find(QStringLiteral("sharePickerTab_albums")));
    }
    // The album's sheet, as the section opens it after the picker.
    void openAlbumSheet() {
        openPicker(QVariant());
        QQuickItem* row = nullptr;
        // The assignment is part of the polled expression, so row ends up as the item found by the
        // last try. Looked up once before the wait, it would stay null while the list loads.
        QTRY_VERIFY_WITH_TIMEOUT((row = rowTitled(QStringLiteral("Pier"))), kWait);
        click(row);
        // The host window counts the picks here. init() sets the count to 0 before each case, so a
        // value above 0 comes from this picker.
        QTRY_VERIFY(window()->property("pickerDone").toInt() > 0);
        // Passed on untouched: the case doesn't know what a target is made of, just that the sheet
        // takes what the picker gave.
        const QVariant target = window()->property("pickedTarget");
        QMetaObject::invokeMethod(window(), "openSheet", Q_ARG(QVariant, target));
        QTRY_VERIFY(find(QStringLiteral("shareCreateForm")));
    }
    // The album's sheet as the Links section opens it from its add button.
    void openAlbumSheetFromTheSection() {
        // Here the section itself carries the target from the picker to the sheet; the test makes
        // no call in between.
        click(find(QStringLiteral("sharesAddButton")));
        QQuickItem* row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = rowTitled(QStringLiteral("Pier"))), kWait);
        click(row);
        QTRY_VERIFY(find(QStringLiteral("shareCreateForm")));
    }
    void closeSheet() {
        QTest::keyClick(window(), Qt::Key_Escape);
        // Waits until the sheet is really gone, so the next lookup or click doesn't meet one that
        // is still closing.
        QTRY_VERIFY(!find(QStringLiteral("createShareScroller")));
    }
    QByteArray lastBody() {
        const QList<StandinRequest> all = m_server.requestsTo(QStringLiteral("/shares"));
        // Walks from the newest request back and skips the GETs of the list, which go to the same
        // path. With no POST since the last clearing the result is empty.
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (it->method == "POST")
                return it->body;
        return {};
    }

private slots:
    void initTestCase() {
        // Before start(), so that every route is there when the first request comes.
        registerAllStandinRoutes(m_server);
        // Port 0 lets the system choose a free one, so the address is known only from here on and
        // is asked for with baseUrl() below.
        QVERIFY(m_server.start(0));
        auto& auth = m_server.state<StandinAuthStore>();
        StandinAccount& account = auth.addAccount(QStringLiteral("noa"), QStringLiteral("noa@quillane.test"),
                                                  QStringLiteral("correct horse battery"));
        auto& families = m_server.state<StandinFamiliesStore>();
        // The family gets a fixed id, so the cases can name it in paths and in the workspace.
        families.addMember(families.addFamily(QStringLiteral("Dune"), 0, kFamilyId), account.id, QStringLiteral("owner"));
        auto& media = m_server.state<StandinMediaStore>();
        const qint64 personal = media.personalSpace(account.id);
        // The cases use the files by position: 0 to 3 go into the album and 5 into the trip, so
        // this space needs at least six.
        media.generate(personal, 20, QDate::currentDate(), 1, 5);
        media.generate(StandinMediaStore::familySpace(kFamilyId), 10, QDate::currentDate(), 1, 6);
        auto& albums = m_server.state<StandinAlbumsStore>();
        StandinAlbum& pier = albums.addPersonal(account.id, QStringLiteral("Pier"));
        m_albumId = pier.id;
        for (int i = 0; i < 4; ++i)
            media.addToAlbum(pier.id, media.space(personal).at(i).id);
        // Present so that the picker can be seen to leave it out: in the family space it offers
        // the personal albums.
        albums.addFamily(kFamilyId, QStringLiteral("Dune family album"));
        auto& memories = m_server.state<StandinMemoriesStore>();
        StandinMemory trip;
        trip.type = QStringLiteral("trip");
        trip.title = QStringLiteral("Personal trip");
        trip.fileIds = {media.space(personal).at(5).id};
        memories.add(personal, trip);
        const qint64 family = StandinMediaStore::familySpace(kFamilyId);
        StandinMemory day;
        day.type = QStringLiteral("on_this_day");
        // A title the rows must not show, since a memory of this type is named by its type, "On
        // this day".
        day.title = QStringLiteral("Ignored title");
        // Two files, which the sheet later counts as "2 PHOTOS".
        day.fileIds = {media.space(family).at(0).id, media.space(family).at(1).id};
        m_onThisDay = memories.add(family, day);
        StandinMemory bare; // no type, title, cover nor files
        memories.add(family, bare);
        m_app.platform.markTutorialSeen();
        // The application starts with a token already issued for the account, so no case has to
        // pass through a sign-in.
        QVERIFY(m_app.start(m_server.baseUrl(), auth.issueToken(account.id),
                            QStringLiteral(SHARES_TEST_DIR "/SharesHostWindow.qml")));
        // Mouse and key events are sent to this window, so it has to be on the screen before the
        // first case.
        QTRY_VERIFY(window()->isExposed());
        // The service shows its notices through the item of this host window. The text that
        // notice() reads depends on it.
        sl().get<SnackbarServiceImpl>()->attachPresenter(window()->findChild<QQuickItem*>(QStringLiteral("noticeHost")));
        // The first case starts from a loaded list, so the personal list's own request is over
        // before requests are counted.
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && bloc()->statusName() == u"loaded", kWait);
    }
    // A case that stopped halfway leaves no sheet or dialog for the next.
    void cleanup() {
        // Escape closes what lies on top, and a date picker may lie on a sheet, so one press may
        // not be enough. The limit of four keeps an item that won't close from holding up the run.
        // After a case that tidied up, the loop does nothing.
        for (int i = 0; i < 4 && (find(QStringLiteral("createShareScroller")) || find(QStringLiteral("sharePickerTab_albums")) ||
                                  find(QStringLiteral("datePickerCancel")));
             ++i) {
            QTest::keyClick(window(), Qt::Key_Escape);
            // Gives the closing time to finish before the next look, so the same layer isn't sent
            // a second Escape.
            QTest::qWait(300);
        }
    }
    // The links on the server and the last picked target are left as they are; just the faults,
    // the request log and the two counters start anew.
    void init() {
        m_server.clearFaults();
        m_server.clearRequests();
        window()->setProperty("pickerDone", 0);
        window()->setProperty("sheetDone", 0);
    }

    void aFailureKeepsTheFilledInForm() {
        openAlbumSheet();
        // The click gives the field the focus; the keys that follow go to the window and reach
        // whatever has it.
        click(find(QStringLiteral("sharePasswordField")));
        for (const QChar c : QStringLiteral("pier 9"))
            QTest::keyClick(window(), c.toLatin1());
        click(find(QStringLiteral("shareExpiryChip_2")));
        click(find(QStringLiteral("shareAllowDownloadSwitch")));
        // Once, and for POST alone: the first Create fails, the second goes through, and the list
        // is still answered as usual.
        m_server.setFault(QStringLiteral("/shares"), StandinFault{.status = 500, .times = 1, .method = "POST"});
        click(find(QStringLiteral("shareCreateButton")));
        QTRY_COMPARE_WITH_TIMEOUT(notice(), QStringLiteral("Couldn't create the link"), kWait);
        ::shoot(window(), QStringLiteral("shares_sheet_failure_notice.png"));
        QTRY_VERIFY(find(QStringLiteral("shareCreateButton")));
        QVERIFY(!find(QStringLiteral("shareCreatedView")));
        QCOMPARE(find(QStringLiteral("sharePasswordField"))->property("text").toString(), QStringLiteral("pier 9"));
        // The choice must survive as well as the text, and the chips exclude one another, so the
        // first one has to be off.
        QVERIFY(find(QStringLiteral("shareExpiryChip_2"))->property("checked").toBool());
        QVERIFY(!find(QStringLiteral("shareExpiryChip_0"))->property("checked").toBool());
        QVERIFY(!find(QStringLiteral("shareAllowDownloadSwitch"))->property("value").toBool());
        // Sent again as it stands.
        click(find(QStringLiteral("shareCreateButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("shareCreatedView")), kWait);
        const QByteArray body = lastBody();
        // The expiry depends on the time of the run, so just its key is looked for. That the body
        // ends with allow_download shows that no family id was added for the personal space.
        QVERIFY2(body.contains(json("'password':'pier 9'")) && body.contains("\"expires_at\":") &&
                     body.endsWith(json("'allow_download':false}")),
                 body.constData());
        closeSheet();
    }

    // Made from the Links section itself (its add button, the picker, the album's sheet), so that what
    // the sheet hands back reaches the list as it does in the application.
    void aMadeLinkDismissedByATapOutsideGivesNothing() {
        QVERIFY(bloc());
        // Taken before the sheet opens, as links of earlier cases may already be in the list.
        const int cards = bloc()->itemsModel()->count();
        const int links = int(m_server.state<StandinSharesStore>().shares.size());
        const int lists = gets(QStringLiteral("/shares"));
        openAlbumSheetFromTheSection();
        click(find(QStringLiteral("shareCreateButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("shareCreatedView")), kWait);
        ::shoot(window(), QStringLiteral("shares_sheet_success_host.png"));
        // Above the sheet.
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(window()->width() / 2, 12));
        // The sheet must close by the tap itself; no key is sent here.
        QTRY_VERIFY(!find(QStringLiteral("createShareScroller")));
        QTest::qWait(300); // what the sheet handed back has reached the section
        QCOMPARE(bloc()->itemsModel()->count(), cards);
        // Dismissing neither adds the card nor loads the list again, so the new link stays out of
        // sight until the next load.
        QCOMPARE(gets(QStringLiteral("/shares")), lists);
        QCOMPARE(int(m_server.state<StandinSharesStore>().shares.size()), links + 1); // the server has it all the same
    }

    // The same link closed with Done goes in front of the list, without asking for the list again.
    void aMadeLinkClosedWithDoneGoesInFrontOfTheList() {
        QVERIFY(bloc());
        const int cards = bloc()->itemsModel()->count();
        const int lists = gets(QStringLiteral("/shares"));
        openAlbumSheetFromTheSection();
        click(find(QStringLiteral("shareCreateButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("shareDoneButton")), kWait);
        click(find(QStringLiteral("shareDoneButton")));
        QTRY_VERIFY(!find(QStringLiteral("createShareScroller")));
        // Polled, as the section takes the link over only after the sheet has closed. One more
        // card, not two, is expected.
        QTRY_COMPARE(bloc()->itemsModel()->count(), cards + 1);
        // The new card was built from the answer to the create, since no further GET was made for
        // it.
        QCOMPARE(gets(QStringLiteral("/shares")), lists);
    }

    void aDayPickedInTheDatePicker() {
        openAlbumSheet();
        // Chosen first, so that there is an earlier choice to fall back on when the date picker is
        // cancelled.
        click(find(QStringLiteral("shareExpiryChip_1")));
        // Cancelled: "7 days" stays.
        click(find(QStringLiteral("shareExpiryChip_3")));
        QTRY_VERIFY(find(QStringLiteral("datePickerCancel")));
        click(find(QStringLiteral("datePickerCancel")));
        QTRY_VERIFY(!find(QStringLiteral("datePickerCancel")));
        // Opening the picker must not count as a choice; the last chip is taken over only on
        // confirming.
        QVERIFY(find(QStringLiteral("shareExpiryChip_1"))->property("checked").toBool());
        // Today is not offered; the day in ten days is taken.
        const QDate today = QDate::currentDate();
        click(find(QStringLiteral("shareExpiryChip_3")));
        QTRY_VERIFY(find(QStringLiteral("datePickerCancel")));
        QQuickItem* todayCell = find(QStringLiteral("day_%1_%2_%3").arg(today.year()).arg(today.month()).arg(today.day()));
        // The calendar may leave the cell out or show it disabled; either way it can't be picked.
        QVERIFY(!todayCell || !todayCell->isEnabled());
        const QDate day = today.addDays(10);
        // Ten days on may lie in the next month, as from 25 January to 4 February. The picker is
        // then turned a month at a time until the cell is there.
        while (!find(QStringLiteral("day_%1_%2_%3").arg(day.year()).arg(day.month()).arg(day.day())))
            click(find(QStringLiteral("nextMonth")));
        click(find(QStringLiteral("day_%1_%2_%3").arg(day.year()).arg(day.month()).arg(day.day())));
        click(find(QStringLiteral("datePickerConfirm")));
        QTRY_VERIFY(!find(QStringLiteral("datePickerCancel")));
        QVERIFY(find(QStringLiteral("shareExpiryChip_3"))->property("checked").toBool());
        click(find(QStringLiteral("shareCreateButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("shareCreatedView")), kWait);
        // Worked out in the zone of the machine, the one the application reckons in too, as both
        // run in this process.
        const qint64 midnight = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
        // The comma closes the number, so a longer one that merely begins with the same digits
        // isn't accepted.
        QVERIFY2(lastBody().contains(QStringLiteral("\"expires_at\":%1,").arg(midnight).toUtf8()), lastBody().constData());
        closeSheet();
    }

    void thePickerInAFamilySpace() {
        sl().get<WorkspaceCubit>()->selectFamilyByCode(kFamilyId, QStringLiteral("Dune"), true, QStringLiteral("owner"));
        // All three are needed: right after the switch the old screen may still be there with its
        // list loaded, or the new one may be there and still loading.
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && bloc()->familyId() == kFamilyId && bloc()->statusName() == u"loaded", kWait);
        // Loading the family's screen made requests of its own; the counts below are to hold those
        // of the picker alone.
        m_server.clearRequests();
        // The id goes over as a double, the kind of number QML works with.
        openPicker(QVariant(double(kFamilyId)));
        // The personal albums, the family's memories; each asked once, whatever the tabs do.
        QTRY_VERIFY_WITH_TIMEOUT(rowTitled(QStringLiteral("Pier")), kWait);
        QVERIFY(!rowTitled(QStringLiteral("Dune family album")));
        click(find(QStringLiteral("sharePickerTab_memories")));
        QTRY_VERIFY_WITH_TIMEOUT(rowTitled(QStringLiteral("On this day")), kWait);
        // The memories follow the space while the albums don't: the personal trip must be missing
        // here.
        QVERIFY(!rowTitled(QStringLiteral("Personal trip")));
        QVERIFY(!rowTitled(QStringLiteral("Ignored title")));
        // Without a title, a cover or files: "Memory", the image icon and "0 photos".
        QQuickItem* bare = rowTitled(QStringLiteral("Memory"));
        // The memory with neither type nor title falls back to this general name, and it must
        // still have a row.
        QVERIFY(bare);
        QCOMPARE(textOf(QuickItems::named(bare, QStringLiteral("shareTargetRowCount"))), QStringLiteral("0 PHOTOS"));
        QVERIFY(QuickItems::named(bare, QStringLiteral("shareThumbnailIcon")));
        ::shoot(window(), QStringLiteral("shares_picker_family_memories.png"));
        // Back and forth between tabs that are both loaded, so that a second request on showing a
        // tab again would be seen in the counts below.
        click(find(QStringLiteral("sharePickerTab_albums")));
        QTRY_VERIFY(rowTitled(QStringLiteral("Pier")));
        click(find(QStringLiteral("sharePickerTab_memories")));
        QTRY_VERIFY(rowTitled(QStringLiteral("On this day")));
        QCOMPARE(gets(QStringLiteral("/albums")), 1);
        QCOMPARE(gets(QStringLiteral("/families/%1/memories").arg(kFamilyId)), 1);
        // The personal memories have a path of their own, which a picker in a family space has no
        // reason to ask.
        QCOMPARE(gets(QStringLiteral("/memories")), 0);

        // The on-this-day memory is shared under that title, without the family's id.
        click(rowTitled(QStringLiteral("On this day")));
        // Exactly one: a click on a row must report a single pick.
        QTRY_COMPARE(window()->property("pickerDone").toInt(), 1);
        QMetaObject::invokeMethod(window(), "openSheet", Q_ARG(QVariant, window()->property("pickedTarget")));
        QTRY_VERIFY(find(QStringLiteral("shareCreateForm")));
        QCOMPARE(textOf(find(QStringLiteral("shareTargetTitle"))), QStringLiteral("On this day"));
        QCOMPARE(textOf(find(QStringLiteral("shareTargetMeta"))), QStringLiteral("MEMORY · 2 PHOTOS"));
        click(find(QStringLiteral("shareCreateButton")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("shareCreatedView")), kWait);
        // The whole body is compared, so a family_id slipped in at the end would be noticed,
        // though the memory belongs to the family.
        QCOMPARE(lastBody(), QString::fromUtf8(json("{'target_type':'memory','target_id':%1,'allow_download':true}"))
                                 .arg(m_onThisDay).toUtf8());
        click(find(QStringLiteral("shareDoneButton")));
        QTRY_COMPARE(window()->property("sheetDone").toInt(), 1);
        // Done hands the link back to whoever opened the sheet, so the result must be a real
        // value.
        QVERIFY(window()->property("sheetResult").isValid());
        // The window serves all the cases, and the ones after this expect the personal space.
        sl().get<WorkspaceCubit>()->selectPersonal();
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && !bloc()->familyId() && bloc()->statusName() == u"loaded", kWait);
    }

    void aFailedLoadShowsTheEmptyText() {
        // GET alone, and the albums alone: the memories are answered as usual, which the second
        // half of the case needs.
        m_server.setFault(QStringLiteral("/albums"), StandinFault{.status = 500, .method = "GET"});
        openPicker(QVariant());
        QQuickItem* empty = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((empty = find(QStringLiteral("sharePickerEmpty"))), kWait);
        // A failed load looks the same as having no albums; no notice or error text is expected
        // here.
        QCOMPARE(textOf(empty), QStringLiteral("No albums"));
        click(find(QStringLiteral("sharePickerTab_memories")));
        QTRY_VERIFY_WITH_TIMEOUT(rowTitled(QStringLiteral("Personal trip")), kWait);
        // The empty text belongs to the tab that failed and must not stay when the other one shows
        // its rows.
        QVERIFY(!find(QStringLiteral("sharePickerEmpty")));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(QStringLiteral("sharePickerTab_albums")));
        // Closing without a pick is reported too, so that the host doesn't wait for an answer.
        QTRY_COMPARE(window()->property("pickerDone").toInt(), 1);
        // init() doesn't reset this property, so an earlier case's target would still be here if
        // closing hadn't replaced it. Undefined from QML arrives as an invalid QVariant and null
        // as a null one; both mean no target.
        QVERIFY(!window()->property("pickedTarget").isValid() || window()->property("pickedTarget").isNull());
    }

    void aListAnswerAfterASpaceChangeChangesNothing() {
        // The personal list answers late; meanwhile the family's screen is made and loads its own.
        QVERIFY(bloc());
        sl().get<WorkspaceCubit>()->selectFamilyByCode(kFamilyId, QStringLiteral("Dune"), true, QStringLiteral("owner"));
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && bloc()->familyId() == kFamilyId && bloc()->statusName() == u"loaded", kWait);
        const int familyCards = bloc()->itemsModel()->count();
        // Set once the family's list is in, so the single delay falls on the next GET, that of the
        // personal screen. The family's second load is then answered at once.
        m_server.setFault(QStringLiteral("/shares"), StandinFault{.delayMs = 1500, .times = 1, .method = "GET"});
        sl().get<WorkspaceCubit>()->selectPersonal();
        QTRY_VERIFY(bloc() && !bloc()->familyId());
        // Kept to be compared and not to be used: the bloc may be gone once its screen is
        // replaced.
        SharesBloc* slowPersonal = bloc();
        // Shows that the answer is really still outstanding when the space changes again.
        QVERIFY(bloc()->isLoading());
        sl().get<WorkspaceCubit>()->selectFamilyByCode(kFamilyId, QStringLiteral("Dune"), true, QStringLiteral("owner"));
        // The pointer must differ from the personal one, so the wait doesn't end on the screen
        // that is about to go.
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && bloc() != slowPersonal && bloc()->statusName() == u"loaded", kWait);
        SharesBloc* family = bloc();
        // Longer than the delay of 1500 ms, which began before this wait, so the late answer has
        // had its time before anything is compared.
        QTest::qWait(2000); // the late personal answer arrives meanwhile
        // The same bloc with the same family and the same number of cards: the answer neither
        // replaced the screen nor put personal links into the family's list.
        QCOMPARE(bloc(), family);
        QCOMPARE(bloc()->familyId(), std::optional<qint64>(kFamilyId));
        QCOMPARE(bloc()->itemsModel()->count(), familyCards);
        sl().get<WorkspaceCubit>()->selectPersonal();
        QTRY_VERIFY_WITH_TIMEOUT(bloc() && !bloc()->familyId() && bloc()->statusName() == u"loaded", kWait);
    }
};

// Makes the application object that a window needs. It sets no time zone, so the dates in these
// cases are those of the machine.
QTEST_MAIN(TestSharesSheetsUi)
#include "tst_shares_sheets_ui.moc"
