// The memories player in the signed-in home under a display, against the seeded stand-in, with
// libmpv's audio player without output, opened from the strip as a user does: photos zoom and pass
// with their transitions while the music loops, the end veil replays, the controls of each kind of
// memory, the editor's round trip, closing, a video's sources in turn, and the clip: rendered,
// saved into Videos with its notices, and the alert of a stale memory.
#include "../memories/memories_app_session.h"
#include "../memories/memories_strip_driving.h"
#include "notice_recorder.h"

#include "core/platform/linux/xdg_photo_library.h"
#include "presentation/memories_player/memories_player_cubit.h"
#include "presentation/memories_player/memory_video_cubit.h"
#include "standin_shares.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

#include <clocale>

using namespace GalleryUi;
using namespace MemoriesUi;

// Each test calls openWith, which seeds one memory and keeps its id in m_memoryId, then
// openPlayer, which finds that memory's card in the strip and clicks it. From the page it returns,
// playerOf and clipHolderOf read the two cubits, so a test can compare what the window shows with
// the state behind it. Server-side facts come from m_session.server, and snackbar texts from
// m_notices.
class TestMemoriesPlayerUi : public QObject {
    Q_OBJECT
    MemoriesAppSession m_session;
    qint64 m_memoryId = 0;

    // A member and not a local of openWith, because the snackbar service is handed its address and
    // the tests read it after openWith has returned.
    NoticeRecorder m_notices;

    // The session with one more memory of `photos` photos at the end of the personal feed (and
    // `videos` of the personal videos first); `more` adds to the stand-in.
    template <typename More>
    QQuickWindow* openWith(int photos, bool canEdit, bool music, int videos, More more) {
        // The first callback seeds the server; the second gives the app the XDG photo library, so
        // a saved clip becomes a real file that a test can look for in Videos.
        QQuickWindow* window = m_session.open(QStringLiteral("play"), 300, [&](StandinServer& server, qint64 accountId) {
            auto& media = server.state<StandinMediaStore>();
            const qint64 space = media.personalSpace(accountId);
            StandinMemory m;
            m.type = QStringLiteral("trip");
            m.title = QStringLiteral("Short trip");
            m.canEdit = canEdit;
            m.userCreated = canEdit;
            // Without a track the memory keeps the default of the field, and the player then shows
            // no mute button, which controlPositions relies on.
            if (music)
                m.audioTrackId = 2;
            // Videos are taken before photos so that a video opens the slideshow. With `videos` at
            // 0 the size test fails at once and nothing is added.
            for (const StandinMediaRecord& r : media.space(space))
                if (m.fileIds.size() < videos && r.video && r.pool == 0 && !r.trashed())
                    m.fileIds << r.id;
            for (const StandinMemory& seeded : server.state<StandinMemoriesStore>().spaces.value(space).memories)
                for (qint64 id : seeded.fileIds) {
                    const StandinMediaRecord* r = media.find(id);
                    // The limit counts videos and photos together: with 1 video and 1 photo
                    // wanted, adding stops at 2 ids. An id without a record is skipped, and the
                    // contains test keeps a photo found in two seeded memories from entering
                    // twice.
                    if (m.fileIds.size() < videos + photos && r && !r->video && !m.fileIds.contains(id))
                        m.fileIds << id;
                }
            // The id has to be stored before `more` runs, since the callbacks of the clip tests
            // reach their memory through it.
            m_memoryId = server.state<StandinMemoriesStore>().add(space, m);
            more(server);
        }, [](GalleryAppHarness& app) { app.platform.savingPhotoLibrary = std::make_shared<XdgPhotoLibrary>(); });
        if (window) {
            // The recorder is shared by the tests of this class, so the notices of the previous
            // one are dropped before a new window can add its own.
            m_notices.shown.clear();
            // The host belongs to the window just opened, so it is looked up again on each
            // opening; one kept from an earlier test would belong to a closed session.
            m_notices.host = window->findChild<QQuickItem*>(QStringLiteral("noticeHost"));
            sl().get<SnackbarServiceImpl>()->attachPresenter(&m_notices);
        }
        return window;
    }
    // Short form for tests that need neither videos nor further changes on the server.
    QQuickWindow* openWith(int photos, bool canEdit, bool music) {
        return openWith(photos, canEdit, music, 0, [](StandinServer&) {});
    }
    StandinMemoryVideo& clipOf() {
        return m_session.server->state<StandinMemoriesStore>().video(m_session.personal(), m_memoryId);
    }
    // Gives null for a null page and also when the property holds another type, so one QVERIFY on
    // the result covers a player that failed to open.
    static MemoryVideoCubit* clipHolderOf(QQuickItem* page) {
        return page ? page->property("clip").value<MemoryVideoCubit*>() : nullptr;
    }
    static QString videosFolder() { return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation); }
    // Gets to the player the way a user does: wait for the strip, scroll to the new memory, click
    // its card, then poll for the page. A step that fails gives null, which the callers check
    // directly or through the cubit they read from it.
    QQuickItem* openPlayer(QQuickWindow* window) {
        // The number of memories is read from the server, so the expected card count includes the
        // one added by openWith without naming the seeded total here.
        const int count = int(m_session.server->state<StandinMemoriesStore>().spaces.value(m_session.personal()).memories.size());
        QQuickItem* strip = stripWith(window, count);
        if (!strip)
            return nullptr;
        // The new memory is the last one, and a list view creates delegates near its visible part,
        // so its card may not exist until the view is at the end.
        if (auto* list = strip->findChild<QQuickItem*>(QStringLiteral("memoriesList")))
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
        // The list needs a few frames after the jump to build and place the cards that are
        // collected next.
        waitFrames(window, 3);
        const QList<QQuickItem*> cards = cardsIn(strip);
        // The card is found by memory id and not by position; the index works for both lists
        // because the ids are taken from the same cards in the same order.
        const int at = int(idsOf(cards).indexOf(m_memoryId));
        // The first test also guards the second: with no match `at` is -1, and cards.at(-1) would
        // be out of range.
        if (at < 0 || !itemAtRest(cards.at(at)))
            return nullptr;
        click(window, cards.at(at));
        QQuickItem* page = nullptr;
        // The condition assigns `page` on each try, so after the wait it holds the page, or null
        // if the time ran out.
        QTest::qWaitFor([&] { return (page = findVisible(window, QStringLiteral("memoriesPlayerPage"))) != nullptr; },
                        kWait);
        return page;
    }
    static MemoriesPlayerCubit* playerOf(QQuickItem* page) {
        return page ? page->property("player").value<MemoriesPlayerCubit*>() : nullptr;
    }

private slots:
    // libmpv refuses to create a player unless LC_NUMERIC is "C", and Qt's application object may
    // have taken the locale from the environment. This runs after that object exists and before
    // the first player.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    // Qt Test calls this after each test function and after each data row, also when one fails, so
    // the next openWith starts from a closed session.
    void cleanup() { m_session.close(); }

    // Two photos are the smallest memory that has both a transition and an end. The slideshow runs
    // on its own here, so the steps are awaited in the order they appear on screen.
    void playsToTheEndAndReplays() {
        QQuickWindow* window = openWith(2, true, true);
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        QVERIFY(page);
        MemoriesPlayerCubit* player = playerOf(page);
        QVERIFY(player);
        QCOMPARE(player->count(), 2);
        // The music player is tested before its state is read because it may not be there yet when
        // the page opens.
        QTRY_VERIFY_WITH_TIMEOUT(player->musicPlayer() && player->musicPlayer()->state().playing, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoriesStageItem-photo-0")), kWait);
        shoot(window, QStringLiteral("memories_player_photo.png"), 1500);

        // The second photo zooms in over the first.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoriesStageItem-photo-1")), kWait);
        shoot(window, QStringLiteral("memories_player_transition.png"), 500);

        // The overlay marks the end of the slideshow; once it is visible the status must already
        // read "finished", so that comparison needs no wait.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoriesReplayOverlay")), kWait);
        QCOMPARE(player->statusName(), QStringLiteral("finished"));
        // The music is allowed to stop later than the slideshow, so this is awaited while the
        // status above is not.
        QTRY_VERIFY_WITH_TIMEOUT(!player->musicPlayer()->state().playing, kWait);
        shoot(window, QStringLiteral("memories_player_end.png"), 2200);

        click(window, findVisible(window, QStringLiteral("memoriesReplayButton")));
        // The replay resets the index and status within the click itself, hence the plain
        // comparisons. The veil leaving and the music starting take time and are awaited below.
        QCOMPARE(player->index(), 0);
        QCOMPARE(player->statusName(), QStringLiteral("photo"));
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(window, QStringLiteral("memoriesReplayOverlay")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(player->musicPlayer()->state().playing, kWait);

        click(window, findVisible(window, QStringLiteral("memoriesMuteButton")));
        QVERIFY(player->isMuted());
        // The tooltip names what the next click would do, so a muted player offers to unmute.
        QCOMPARE(findVisible(window, QStringLiteral("memoriesMuteButton"))->property("tooltip").toString(),
                 QStringLiteral("Unmute music"));

        click(window, findVisible(window, QStringLiteral("memoriesCloseButton")));
        // Depth counts the pages on the window's stack: 1 is home alone, 2 is home with the
        // player, as the editor's round trip checks.
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
        QVERIFY(pagesAtRest(window));
    }

    // Closing the editor without a save resumes the slideshow where it paused.
    void theEditorsRoundTripResumes() {
        // Editable, since the edit button is shown just for such memories, and with three photos,
        // so an unwanted step forward would show in the index.
        QQuickWindow* window = openWith(3, true, false);
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        MemoriesPlayerCubit* player = playerOf(page);
        QVERIFY(player);
        // The opening transition has to finish before the click, or the button could move away
        // from the point that is clicked.
        QVERIFY(pagesAtRest(window));
        click(window, findVisible(window, QStringLiteral("memoriesEditButton")));
        QVERIFY(player->isPaused());
        // Read after the pause has been checked, so the slideshow cannot move on between this
        // reading and the comparisons below.
        const int index = player->index();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoryEditorPage")), kWait);
        QVERIFY(pagesAtRest(window));
        QTest::qWait(7000); // longer than a photo's fallback: nothing moves while paused
        QCOMPARE(player->index(), index);
        click(window, findVisible(window, QStringLiteral("memoryEditorClose")));
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPaused(), kWait);
        // Depth 2 shows that closing the editor removed the editor alone and left the player open.
        QCOMPARE(window->property("depth").toInt(), 2);
        QCOMPARE(player->index(), index);
    }

    // The four rows are the full combination of the two flags, so each optional button is checked
    // both present and absent.
    void controlPositions_data() {
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("music");
        QTest::newRow("plain") << false << false;
        QTest::newRow("editable") << true << false;
        QTest::newRow("with music") << false << true;
        QTest::newRow("editable with music") << true << true;
    }
    void controlPositions() {
        QFETCH(bool, canEdit);
        QFETCH(bool, music);
        QQuickWindow* window = openWith(1, canEdit, music);
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        QVERIFY(page);
        QVERIFY(pagesAtRest(window));
        // Gives the top-left corner in window coordinates, or (-1, -1) for a control that is not
        // visible. That lets one comparison check both whether a button is there and where it
        // stands.
        const auto at = [&](const char* name) -> QPointF {
            QQuickItem* item = findVisible(window, QString::fromLatin1(name));
            return item ? item->mapToScene(QPointF()) : QPointF(-1, -1);
        };
        // The right-hand buttons start 16 + 36 = 52 px in from the window's edge, so in a window
        // 800 px wide their x is 748.
        const qreal right = window->width() - 16 - 36;
        QCOMPARE(at("memoriesShareButton"), QPointF(16, 8));
        QCOMPARE(at("memoriesCloseButton"), QPointF(right, 8));
        QCOMPARE(at("memoriesEditButton"), canEdit ? QPointF(16, 52) : QPointF(-1, -1));
        QCOMPARE(at("memoriesMuteButton"), music ? QPointF(right, 52) : QPointF(-1, -1));
        // The left column steps down by 44 px: 8, 52, 96. Without an edit button the clip button
        // moves up from 96 to 52, so no gap is left.
        QCOMPARE(at("memoriesClipButton"), canEdit ? QPointF(16, 96) : QPointF(16, 52));
    }

    // The clip: a tap has the server render it (busy, one notice), a poll finds it, it downloads
    // and lands in Videos with "Clip saved", and the button offers the download.
    void theClipIsRenderedAndSaved() {
        // Two polls are asked for so that the busy state lasts long enough to be checked and
        // tapped. The memory is not editable, which shows that making a clip does not depend on
        // that right.
        QQuickWindow* window = openWith(3, false, false, 0, [this](StandinServer&) {
            clipOf().pollsToFinish = 2;
        });
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        MemoryVideoCubit* clip = clipHolderOf(page);
        QVERIFY(clip);
        QTRY_COMPARE_WITH_TIMEOUT(clip->statusName(), QStringLiteral("idle"), kWait);
        QVERIFY(pagesAtRest(window));
        QQuickItem* button = findVisible(window, QStringLiteral("memoriesClipButton"));
        QVERIFY(button);
        QCOMPARE(button->property("tooltip").toString(), QStringLiteral("Make a video"));
        QCOMPARE(button->property("icon").toString(), QStringLiteral("assets/vectors/icons/video.svg"));
        QStringList seen;
        // Records the status at each change, because short steps such as "requesting" could pass
        // between two tries of a polling check.
        connect(clip, &MemoryVideoCubit::stateChanged, this, [&] { seen << clip->statusName(); });

        click(window, button);
        QTRY_COMPARE_WITH_TIMEOUT(clip->statusName(), QStringLiteral("generating"), kWait);
        QVERIFY(button->property("busy").toBool());
        QCOMPARE(button->property("tooltip").toString(), QStringLiteral("Preparing video"));
        // Puts the pointer over the button, so the picture is taken with the button hovered.
        QTest::mouseMove(window, centreOf(button));
        shoot(window, QStringLiteral("memories_player_clip_busy.png"), 600);
        // A tap while the render is followed changes nothing.
        click(window, button);
        QCOMPARE(clip->statusName(), QStringLiteral("generating"));

        // The polls run in real time here, one every 5 s, so two of them take about 10 s before
        // the download starts. That is why this wait has its own limit.
        QTRY_COMPARE_WITH_TIMEOUT(clip->statusName(), QStringLiteral("ready"), 30000);
        // The whole list is compared, so a repeated or additional state change fails too,
        // including one caused by the tap made while the render was followed.
        QCOMPARE(seen, (QStringList{"requesting", "generating", "downloading", "ready"}));
        // Exactly two notices in this order: one when the render starts and one after the file is
        // saved. The second tap must not have added another.
        QCOMPARE(m_notices.shown, (QStringList{"Building your clip — we'll let you know when it's ready", "Clip saved"}));
        QCOMPARE(noticeText(window), QStringLiteral("Clip saved"));
        const QString saved = videosFolder() + QStringLiteral("/memory_%1.mp4").arg(m_memoryId);
        QVERIFY2(QFileInfo(saved).size() > 0, qPrintable(saved));
        // Hidden files are counted as well, so a partial download left beside the clip would raise
        // the number above 1.
        QCOMPARE(QDir(videosFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
        QVERIFY(!button->property("busy").toBool());
        QCOMPARE(button->property("icon").toString(), QStringLiteral("assets/vectors/icons/download.svg"));
        QCOMPARE(button->property("tooltip").toString(), QStringLiteral("Download clip"));
        // A clip left in the folder would make a later save take a numbered name and would break
        // the one-file check above.
        QDir(videosFolder()).removeRecursively();
    }

    // Share pauses the slideshow; the link made in the sheet goes to the clipboard with its notice,
    // and the slideshow goes on once the sheet is closed.
    void sharingCopiesTheLinkAndResumes() {
        QQuickWindow* window = openWith(3, false, false);
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        MemoriesPlayerCubit* player = playerOf(page);
        QVERIFY(player);
        QVERIFY(pagesAtRest(window));
        click(window, findVisible(window, QStringLiteral("memoriesShareButton")));
        // The pause comes with the click, before the sheet is up, so the slideshow does not run on
        // behind it.
        QVERIFY(player->isPaused());
        QQuickItem* create = nullptr;
        // The sheet is a popup, which is why the search includes popups here. The assignment
        // inside the condition is repeated on each try and leaves the button found last.
        QTRY_VERIFY_WITH_TIMEOUT((create = findVisibleWithPopups(window, QStringLiteral("shareCreateButton"))) != nullptr,
                                 kWait);
        QCOMPARE(findVisibleWithPopups(window, QStringLiteral("shareTargetTitle"))->property("text").toString(),
                 QStringLiteral("Short trip"));
        // The sheet may still be moving when the button first becomes visible; the click waits
        // until it has settled.
        QVERIFY(itemAtRest(create));
        click(window, create);
        QQuickItem* done = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((done = findVisibleWithPopups(window, QStringLiteral("shareDoneButton"))) != nullptr,
                                 kWait);
        // The address is read while the result is on screen, since the sheet is gone after the
        // click on its done button.
        const QString url = findVisibleWithPopups(window, QStringLiteral("shareResultUrl"))->property("text").toString();
        QVERIFY2(url.startsWith(QLatin1String("http")), qPrintable(url));
        // Making the link does not resume the slideshow; that happens after the sheet has closed.
        QVERIFY(player->isPaused());
        QVERIFY(itemAtRest(done));
        click(window, done);
        QTRY_VERIFY_WITH_TIMEOUT(!findVisibleWithPopups(window, QStringLiteral("shareDoneButton")), kWait);
        QCOMPARE(m_session.app->platform.clipboard->text(), url);
        QTRY_VERIFY_WITH_TIMEOUT(m_notices.shown.contains(QStringLiteral("Link copied")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPaused(), kWait);
        const auto& shares = m_session.server->state<StandinSharesStore>().shares;
        // The server's list is searched and not compared as a whole, so other shares in it do not
        // matter. What counts is that one of them points at this memory.
        QVERIFY(std::any_of(shares.cbegin(), shares.cend(), [&](const StandinShare& share) {
            return share.targetType == QLatin1String("memory") && share.targetId == m_memoryId;
        }));
    }

    // A save in the editor closes the player with true, and the strip reads its memories again.
    void anEditorSaveClosesThePlayer() {
        QQuickWindow* window = openWith(3, true, false);
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        QVERIFY(playerOf(page));
        QVERIFY(pagesAtRest(window));
        click(window, findVisible(window, QStringLiteral("memoriesEditButton")));
        QQuickItem* save = nullptr;
        // The button can be visible before it is enabled, so both are awaited; a click on a
        // disabled button would do nothing.
        QTRY_VERIFY_WITH_TIMEOUT((save = findVisible(window, QStringLiteral("memoryEditorSave"))) && save->isEnabled(),
                                 kWait);
        QVERIFY(pagesAtRest(window));
        // Home has already read the memories by now. Without this, the search for GET /memories
        // below would be satisfied by that earlier request.
        m_session.server->clearRequests();
        click(window, save);
        // From depth 3, with the editor over the player over home, one save has to take two pages
        // off.
        QTRY_COMPARE_WITH_TIMEOUT(window->property("depth").toInt(), 1, kWait);
        QVERIFY(pagesAtRest(window));
        QVERIFY(!findVisible(window, QStringLiteral("memoriesPlayerPage")));
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(m_session.server->requests().cbegin(), m_session.server->requests().cend(),
                                             [](const StandinRequest& r) {
                                                 return r.method == "GET" && r.path == QLatin1String("/memories");
                                             }),
                                 kWait);
    }

    // A stale memory: each tap's answer shows the alert again; a tap outside closes it.
    void twoStaleAnswersShowTheAlertTwice() {
        QQuickWindow* window = openWith(3, false, false, 0, [this](StandinServer&) { clipOf().stale = true; });
        QVERIFY(window);
        QQuickItem* page = openPlayer(window);
        MemoryVideoCubit* clip = clipHolderOf(page);
        QVERIFY(clip);
        QTRY_COMPARE_WITH_TIMEOUT(clip->statusName(), QStringLiteral("idle"), kWait);
        QVERIFY(pagesAtRest(window));
        QQuickItem* button = findVisible(window, QStringLiteral("memoriesClipButton"));
        // `round` is also the expected value of the signal: the first tap brings it to 1 and the
        // second to 2.
        for (int round = 1; round <= 2; ++round) {
            click(window, button);
            // The signal is a counter, so a second stale answer is a visible change even though
            // the status reads "idle" both times.
            QTRY_COMPARE_WITH_TIMEOUT(clip->staleSignal(), round, kWait);
            QQuickItem* title = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((title = findVisibleWithPopups(window, QStringLiteral("dialogTitle"))) != nullptr,
                                     kWait);
            QCOMPARE(title->property("text").toString(), QStringLiteral("Memory is updating"));
            QQuickItem* actions = findVisibleWithPopups(window, QStringLiteral("dialogActions"));
            QVERIFY(actions);
            // The two rounds cover the two ways out: the first closes the alert by a click near
            // the bottom centre of the window, outside the dialog, the second by its button.
            if (round == 1) {
                shoot(window, QStringLiteral("memories_player_stale_alert.png"), 600);
                QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, window->height() - 20));
            } else {
                QQuickItem* ok = nullptr;
                int buttons = 0;
                for (QQuickItem* child : actions->childItems())
                    if (child->isVisible() && child->property("label").isValid()) {
                        ++buttons;
                        if (child->property("label").toString() == u"OK")
                            ok = child;
                    }
                // One confirming button, no cancel.
                QCOMPARE(buttons, 1);
                QVERIFY(ok);
                click(window, ok);
            }
            // The alert must be gone before the next round, or the search for its title would find
            // the old one at once.
            QTRY_VERIFY_WITH_TIMEOUT(!findVisibleWithPopups(window, QStringLiteral("dialogTitle")), kWait);
        }
        QCOMPARE(clip->statusName(), QStringLiteral("idle"));
        // A stale answer speaks through the alert alone; no snackbar is shown beside it.
        QVERIFY(m_notices.shown.isEmpty());
    }

    // A video whose clip answers 404 plays from its stream; with an empty stream, from its file.
    void videoSourcesInTurn_data() {
        QTest::addColumn<bool>("hlsEmpty");
        QTest::addColumn<QString>("served");
        QTest::newRow("clip 404: the stream") << false << "/hls/";
        QTest::newRow("clip 404, no stream: the file") << true << "/original";
    }
    void videoSourcesInTurn() {
        QFETCH(bool, hlsEmpty);
        QFETCH(QString, served);
        // Filled by the callback below, which runs inside openWith, so the list is ready when
        // openWith returns.
        QList<qint64> videoIds;
        QQuickWindow* window = openWith(1, false, false, 1, [&](StandinServer& server) {
            auto& memories = server.state<StandinMemoriesStore>();
            const StandinMemory* m = memories.find(m_session.personal(), m_memoryId);
            for (qint64 id : m->fileIds)
                if (server.state<StandinMediaStore>().find(id)->video)
                    videoIds << id;
            // The three entries are the clip, the stream and the original file, in the order the
            // player tries them. The clip is missing in both rows, so the player has to move on.
            for (qint64 id : videoIds)
                memories.fileSources[id] = {StandinClipSource::missing,
                                            hlsEmpty ? StandinClipSource::empty : StandinClipSource::served,
                                            StandinClipSource::served};
        });
        QVERIFY(window);
        // Makes sure the seeded space really offered a video; first() below needs a list that is
        // not empty.
        QCOMPARE(videoIds.size(), 1);
        QQuickItem* page = openPlayer(window);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("memoriesVideoSurface")), kWait);
        shoot(window, QStringLiteral("memories_player_video.png"), 800);
        const QString id = QString::number(videoIds.first());
        bool missingAsked = false, servedAsked = false, hlsAsked = false;
        // Looks through the requests made since the start and notes which addresses were asked;
        // their order is not compared.
        for (const StandinRequest& r : m_session.server->requests()) {
            missingAsked |= r.path.startsWith(QStringLiteral("/memories/missing/") + id);
            servedAsked |= r.path.contains(id + served);
            hlsAsked |= r.path.contains(id + QStringLiteral("/hls/"));
        }
        QVERIFY(missingAsked);
        QVERIFY(servedAsked);
        // In the first row this repeats the check on `served`, since both look for "/hls/". In the
        // second it carries the weight: an empty stream must not be requested at all.
        QCOMPARE(hlsAsked, !hlsEmpty);
    }
};

// These tests open real windows, so they need the main that creates a GUI application; it exists
// before initTestCase sets the locale.
QTEST_MAIN(TestMemoriesPlayerUi)
#include "tst_memories_player_ui.moc"
