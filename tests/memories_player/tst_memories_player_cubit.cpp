// The slideshow's state holder on a virtual clock, with libmpv's audio player (ao=null) streaming
// the memory's music from the stand-in over real HTTP: how long photos and videos stay, pause,
// resume, mute and replay, the music's token, and music that fails.
#include "../music/music_standin_harness.h"

#include "core/platform/linux/mpv_audio_player.h"
#include "fake_timer_scheduler.h"
#include "presentation/memories_player/memories_player_cubit.h"

#include <QtTest>

#include <clocale>

namespace {
// Plays the screen's part for a MemoriesPlayerCubit: each test builds a memory, starts the
// slideshow through player(), sends photo and video reports and reads the state after each step.
// Two kinds of time run side by side. Slideshow timers move only when a test calls advance(), so
// their limits are checked to the millisecond, while the music plays in real time through libmpv
// and has to be waited for with QTRY. The factory keeps a reference to each player it makes, so a
// test can still examine one after the cubit has let go of it.
struct MpvPlayers : IAudioPlayerFactory {
    VideoPlayerOptions options;
    QList<std::shared_ptr<MpvAudioPlayer>> made;
    std::shared_ptr<IAudioPlayer> create() override {
        auto player = std::make_shared<MpvAudioPlayer>(options);
        made << player;
        return player;
    }
};

MediaFilePtr photo(qint64 id) {
    auto file = std::make_shared<MediaFileEntity>();
    file->id = id;
    file->fileType = MediaFileEntity::sharedFileType(QStringLiteral("image"));
    return file;
}
// A duration of 0 is allowed and makes the cubit show the item as a photo.
MediaFilePtr video(qint64 id, qint64 seconds) {
    auto file = std::make_shared<MediaFileEntity>();
    file->id = id;
    file->fileType = MediaFileEntity::sharedFileType(QStringLiteral("video"));
    file->durationSec = seconds;
    return file;
}
} // namespace

class TestMemoriesPlayerCubit : public QObject {
    Q_OBJECT
    std::unique_ptr<MusicStandinHarness> h;
    std::shared_ptr<FakeClock> m_clock;
    std::shared_ptr<FakeTimerScheduler> m_timers;
    std::shared_ptr<MpvPlayers> m_players;

    // With music the URL points at track 1 on the harness's server; without it the URL stays
    // unset.
    MemoryEntity memory(MediaFileList files, bool music = false) {
        MemoryEntity m;
        m.id = 7;
        m.files = std::move(files);
        if (music)
            m.musicUrl = h->streamUrl(1).toString();
        return m;
    }
    // Returns the cubit already started, so the first photo's six second fallback is running
    // before the test takes its first step.
    std::unique_ptr<MemoriesPlayerCubit> player(MemoryEntity m) {
        MemoriesPlayerCubitDeps deps;
        deps.tokens = h->tokens;
        deps.players = m_players;
        deps.timers = m_timers;
        auto cubit = std::make_unique<MemoriesPlayerCubit>(std::move(m), deps);
        cubit->start();
        return cubit;
    }
    // False both for a paused player and for no player at all. Tests that need to tell the two
    // apart look at musicPlayer() itself.
    static bool playing(const MemoriesPlayerCubit& c) {
        return c.musicPlayer() && c.musicPlayer()->state().playing;
    }

private slots:
    // libmpv refuses to create a player unless LC_NUMERIC is "C", and the Qt application object
    // has by now taken the locale from the environment.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    void init() {
        h = std::make_unique<MusicStandinHarness>();
        m_clock = std::make_shared<FakeClock>();
        m_timers = std::make_shared<FakeTimerScheduler>(m_clock);
        m_players = std::make_shared<MpvPlayers>();
        // The null output needs no sound device yet still consumes audio at normal speed, so the
        // playback position moves as it would with one.
        m_players->options.audioOutput = QStringLiteral("null");
        const QUrl server = h->server->baseUrl();
        // Captures a copy of the address, so the function does not reach into h when a player
        // calls it.
        m_players->options.trustedOrigin = [server] { return server; };
    }
    // Gives up the players before the server they stream from.
    void cleanup() {
        m_players.reset();
        h.reset();
    }

    // One photo: it ends 4 s after its report, and the music pauses with it.
    void aPhotoEndsFourSecondsAfterItsReport() {
        auto c = player(memory({photo(1)}, true));
        QTRY_VERIFY(playing(*c));
        // This second shows that the four run from the report: the photo ends at 5000 ms, not at
        // 4000, and still before the 6000 ms fallback could end it.
        m_timers->advance(1000);
        c->onPhotoReady(0);
        m_timers->advance(3999);
        QCOMPARE(c->state().status, MemoriesPlayerStatus::photo);
        m_timers->advance(1);
        QCOMPARE(c->state().status, MemoriesPlayerStatus::finished);
        QTRY_VERIFY(!playing(*c));
    }

    void withoutAReportAPhotoGoesOnAfterSixSeconds() {
        auto c = player(memory({photo(1), photo(2)}));
        m_timers->advance(5999);
        QCOMPARE(c->state().index, 0);
        m_timers->advance(1);
        QCOMPARE(c->state().index, 1);
        QCOMPARE(c->state().status, MemoriesPlayerStatus::photo);
    }

    // The cap is the duration or 5 s, whichever is less, and -1 in the table stands for no cap.
    // The rows of 5 and 6 seconds sit on either side of the limit.
    void videoCaps_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("cap");
        QTest::newRow("3 s plays whole") << qint64(3) << int(MemoriesPlayerStatus::video) << qint64(3);
        QTest::newRow("5 s plays whole") << qint64(5) << int(MemoriesPlayerStatus::video) << qint64(5);
        QTest::newRow("6 s stops at 5") << qint64(6) << int(MemoriesPlayerStatus::video) << qint64(5);
        QTest::newRow("12 s stops at 5") << qint64(12) << int(MemoriesPlayerStatus::video) << qint64(5);
        QTest::newRow("no duration is a photo") << qint64(0) << int(MemoriesPlayerStatus::photo) << qint64(-1);
    }
    void videoCaps() {
        QFETCH(qint64, seconds);
        QFETCH(int, status);
        QFETCH(qint64, cap);
        auto c = player(memory({video(1, seconds)}));
        QCOMPARE(int(c->state().status), status);
        QCOMPARE(c->state().videoMaxDuration ? c->state().videoMaxDuration->count() : -1, cap);
        QCOMPARE(c->itemKey(), status == int(MemoriesPlayerStatus::video) ? QStringLiteral("video-0")
                                                                          : QStringLiteral("photo-0"));
        // A video waits for the screen's end report, however long it takes.
        m_timers->advance(60000);
        // The minute above is far beyond both the cap and the photo fallback, so the cubit only
        // publishes the cap and sets no timer of its own to end a video. The row without a
        // duration has nothing more to check.
        if (status == int(MemoriesPlayerStatus::video)) {
            QCOMPARE(c->state().status, MemoriesPlayerStatus::video);
            c->onVideoEnd();
            QCOMPARE(c->state().status, MemoriesPlayerStatus::finished);
            QVERIFY(!c->state().videoMaxDuration);
        }
    }

    // The second report keeps the running timer; a report for an item gone by is ignored.
    void secondAndLateReportsAreIgnored() {
        auto c = player(memory({photo(1), photo(2), photo(3)}));
        c->onPhotoReady(0);
        m_timers->advance(2000);
        // Had this restarted the timer, the photo would stay until 6000 ms. Moving on at 4000
        // shows that the first report's timer was kept.
        c->onPhotoReady(0);
        m_timers->advance(2000);
        QCOMPARE(c->state().index, 1);
        c->onPhotoReady(0); // late
        m_timers->advance(5999);
        QCOMPARE(c->state().index, 1);
        m_timers->advance(1); // the fallback, not a 4 s timer started by the late report
        QCOMPARE(c->state().index, 2);
    }

    void resumeGivesAFullFourSeconds() {
        auto c = player(memory({photo(1), photo(2)}, true));
        QTRY_VERIFY(playing(*c));
        c->onPhotoReady(0);
        m_timers->advance(3000);
        c->pause();
        QVERIFY(c->state().isPaused);
        QTRY_VERIFY(!playing(*c));
        // No timer may survive the pause, so even a minute changes nothing.
        m_timers->advance(60000);
        QCOMPARE(c->state().index, 0);
        c->resume();
        QVERIFY(!c->state().isPaused);
        QTRY_VERIFY(playing(*c));
        // Only 1000 ms of the first four seconds were left at the pause, yet the photo now stays
        // for 4000. No second report is sent, so the cubit must remember that this photo was
        // ready; otherwise it would wait out the six second fallback.
        m_timers->advance(3999);
        QCOMPARE(c->state().index, 0);
        m_timers->advance(1);
        QCOMPARE(c->state().index, 1);
    }

    // An item that changes while paused (a video that cannot open behind the share sheet) neither
    // resumes the music nor starts a timer; resume does both.
    void pausedStaysPaused() {
        auto c = player(memory({video(1, 4), photo(2), photo(3)}, true));
        QTRY_VERIFY(playing(*c));
        c->pause();
        QTRY_VERIFY(!playing(*c));
        c->onVideoEnd();
        QCOMPARE(c->state().index, 1);
        QVERIFY(c->state().isPaused);
        QCOMPARE(m_timers->activeCount(), 0);
        // A wait in real time, because music that resumed by mistake would not show at once and
        // the virtual clock has no hold on it.
        QTest::qWait(300);
        QVERIFY(!playing(*c));
        // A report during the pause starts no timer but is remembered: after resume() the photo
        // moves on at 4000 ms, not at the fallback's 6000.
        c->onPhotoReady(1);
        m_timers->advance(10000);
        QCOMPARE(c->state().index, 1);
        c->resume();
        QTRY_VERIFY(playing(*c));
        m_timers->advance(4000);
        QCOMPARE(c->state().index, 2);
    }

    void pauseWhenFinishedDoesNothingAndReplayStartsOver() {
        auto c = player(memory({photo(1)}, true));
        QTRY_VERIFY(playing(*c));
        // Lets the music get well past 800 ms, so the position check after the replay cannot pass
        // without a seek.
        QTRY_VERIFY(c->musicPlayer()->positionMs() > 1200);
        c->onPhotoReady(0);
        m_timers->advance(4000);
        QCOMPARE(c->state().status, MemoriesPlayerStatus::finished);
        // Must leave isPaused false, or the replay would have a stale pause to deal with.
        c->pause();
        QVERIFY(!c->state().isPaused);
        c->replay();
        QCOMPARE(c->state().status, MemoriesPlayerStatus::photo);
        QCOMPARE(c->state().index, 0);
        QTRY_VERIFY(playing(*c));
        // Finished paused the music at over 1.2 s: only the seek brings it back this far.
        QTRY_VERIFY(c->musicPlayer()->positionMs() < 800);
        // The replayed photo runs its own timers again.
        m_timers->advance(6000);
        QCOMPARE(c->state().status, MemoriesPlayerStatus::finished);
    }

    void muteBeforeTheMusicStartsStartsItSilent() {
        auto c = player(memory({photo(1)}, true));
        // Comes right after start(), before the music is heard. The mute has to be kept and
        // applied to the player: it runs, but at volume 0, so muting is not pausing.
        c->toggleMute();
        QVERIFY(c->state().isMuted);
        QTRY_VERIFY(playing(*c));
        QCOMPARE(m_players->made.size(), 1);
        QCOMPARE(m_players->made.first()->volume(), 0.0);
        c->toggleMute();
        QCOMPARE(m_players->made.first()->volume(), 1.0);
    }

    void theMusicTokenGoesOnlyWithASignIn_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("no token") << false;
    }
    void theMusicTokenGoesOnlyWithASignIn() {
        QFETCH(bool, signedIn);
        // Has to come before player(), which starts the cubit and with it the request for the
        // music.
        if (!signedIn)
            QVERIFY(await(h->tokens->removeAuthToken()));
        auto c = player(memory({photo(1)}, true));
        // Waits for a first visit, since the loop below would pass on an empty list without
        // checking anything. Each visit is checked, as a player may open a stream more than once.
        QTRY_VERIFY(!h->audio().streams.isEmpty());
        for (const StandinAudioStreamVisit& visit : h->audio().streams)
            QCOMPARE(visit.authorized, signedIn);
    }

    void failingMusicLeavesTheSlideshowGoing() {
        MemoryEntity m = memory({photo(1), photo(2)});
        m.musicUrl = h->streamUrl(999).toString();
        auto c = player(m);
        // musicPlayer() can also be null before a player exists, so the test first waits until one
        // was made and only then for the cubit to drop it.
        QTRY_COMPARE(m_players->made.size(), 1);
        QTRY_VERIFY(!c->musicPlayer());
        c->onPhotoReady(0);
        m_timers->advance(4000);
        QCOMPARE(c->state().index, 1);
    }

    void closeStopsTimersAndReleasesTheMusic() {
        auto c = player(memory({photo(1), photo(2)}, true));
        QTRY_VERIFY(playing(*c));
        c->close();
        QCOMPARE(m_timers->activeCount(), 0);
        QVERIFY(!c->musicPlayer());
        // Reached through the factory's list, because the cubit no longer hands the player out.
        QVERIFY(m_players->made.first()->isReleased());
        // Past both the four and the six second limits, so a timer that outlived close() would
        // move the index.
        m_timers->advance(10000);
        QCOMPARE(c->state().index, 0);
    }

    // start() has run here too, but with no item to show it leaves the index at -1, which gives
    // the key its second dash, and starts no timer.
    void aMemoryWithoutFilesStaysInitial() {
        auto c = player(memory({}));
        QCOMPARE(c->state(), MemoriesPlayerState::initial({}));
        QCOMPARE(c->itemKey(), QStringLiteral("empty--1"));
        QCOMPARE(m_timers->activeCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMemoriesPlayerCubit)
#include "tst_memories_player_cubit.moc"
