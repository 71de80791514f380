// The music picker's state holder against the stand-in over real HTTP, with libmpv's audio player
// (ao=null) and a file chooser that answers with the test's file: previews one at a time, their end,
// the token only towards the server, uploads and deletions with their notices, and what leaving
// hands back.
#include "music_standin_harness.h"

#include "core/platform/linux/mpv_audio_player.h"
#include "fake_platform_services.h"
#include "presentation/music_picker/music_picker_cubit.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

namespace {
// libmpv's players, each kept, so a suite sees which were released and what was left when a new one
// was made.
struct RecordingPlayers : IAudioPlayerFactory {
    // Given to each player made. init fills them in before a test builds its picker.
    VideoPlayerOptions options;
    // Holding the players here keeps them inspectable after the picker has let go of them.
    QList<std::shared_ptr<MpvAudioPlayer>> made;
    QList<int> aliveWhenMade; // players not yet released when each new one was made

    // Counts before the new player is added, so the number covers earlier players alone. If A is
    // released before B is made the list reads 0, 0; were A still held, it would read 0, 1.
    std::shared_ptr<IAudioPlayer> create() override {
        aliveWhenMade << alive();
        auto player = std::make_shared<MpvAudioPlayer>(options);
        made << player;
        return player;
    }
    int alive() const {
        int n = 0;
        for (const auto& p : made)
            n += p->isReleased() ? 0 : 1;
        return n;
    }
    // Released players hold no libmpv player any more.
    bool releasedAreGone() const {
        // A released player passes whether its controller is gone or merely has no core any more.
        // Players not yet released are skipped.
        for (const auto& p : made)
            if (p->isReleased() && p->controller() && p->controller()->core())
                return false;
        return true;
    }
};

// An error answer with a readable code, held back by delayMs when a test needs to act before it
// arrives.
StandinFault failing(int status, int delayMs = 0) {
    StandinFault fault;
    fault.status = status;
    fault.body = R"({"error_code":"INTERNAL_ERROR","message":"no"})";
    fault.delayMs = delayMs;
    return fault;
}

// Keeps the order of the state's list, so comparing ids checks the order as well.
QList<qint64> idsOf(const MusicPickerState& state) {
    QList<qint64> ids;
    for (const MemoryAudioTrackEntity& t : state.tracks)
        ids << t.id;
    return ids;
}
} // namespace

// Tests arrange the server, the chooser and the token store first and build the picker afterwards,
// because it starts loading its list as soon as it is made. A fault meant for a later request is
// set after the first list has come.
class TestMusicPickerCubit : public QObject {
    Q_OBJECT
    std::unique_ptr<MusicStandinHarness> h;
    std::shared_ptr<RecordingPlayers> m_players;
    std::shared_ptr<FakeDialogs> m_dialogs;
    // Normally the harness's own store. A test may replace it, but must do so before it builds the
    // picker, which takes the pointer over when it is made.
    std::shared_ptr<ILocalStorageService> m_tokens;
    QTemporaryDir m_dir;

    // Returns with the list possibly still loading, which the tests of leaving early rely on.
    // Others use loadedPicker.
    std::unique_ptr<MusicPickerCubit> picker(MusicPickerArgs args = {}) {
        MusicPickerCubitDeps deps;
        deps.getTracks = std::make_shared<GetSelectableTracksUsecase>(h->repository);
        deps.upload = std::make_shared<UploadMemoryTrackUsecase>(h->repository);
        deps.deleteTrack = std::make_shared<DeleteMemoryTrackUsecase>(h->repository);
        deps.tokens = m_tokens;
        deps.players = m_players;
        deps.dialogs = m_dialogs;
        auto cubit = std::make_unique<MusicPickerCubit>(args, deps);
        cubit->start();
        return cubit;
    }
    // A picker whose list has come.
    std::unique_ptr<MusicPickerCubit> loadedPicker(MusicPickerArgs args = {}) {
        auto cubit = picker(args);
        // A failed list ends the loading too, so the picker returned may be showing an error. On a
        // timeout the result is null, hence the check after each call. The QTRY macros cannot be
        // used here, since they return without a value.
        if (!QTest::qWaitFor([&] { return !cubit->state().loading; }, 10000))
            return nullptr;
        return cubit;
    }
    // A short tone made with ffmpeg under a folder "Music".
    QString toneFile(const QString& name, int seconds = 1) {
        // Gives an empty string if ffmpeg cannot start, takes over a minute or exits with an
        // error. The sine source generates the sound itself, so no input file is needed, and -y
        // overwrites an earlier file without a question that -nostdin would leave unanswered.
        const QString path = m_dir.filePath(QStringLiteral("Music/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-v"),
                                                QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                                QStringLiteral("-i"),
                                                QStringLiteral("sine=frequency=520:duration=%1").arg(seconds),
                                                QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), path});
        return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 ? path : QString();
    }

private slots:
    // libmpv needs the "C" numeric locale and refuses to create a player under one with another
    // decimal sign, so this comes before any player is made.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
    void init() {
        h = std::make_unique<MusicStandinHarness>();
        m_players = std::make_shared<RecordingPlayers>();
        m_players->options.audioOutput = QStringLiteral("null");
        // Copied into the lambda by value, so the origin can still be asked for without reaching
        // into the harness.
        const QUrl server = h->server->baseUrl();
        m_players->options.trustedOrigin = [server] { return server; };
        m_dialogs = std::make_shared<FakeDialogs>();
        m_tokens = h->tokens;
    }
    // The players go before the harness, because they stream from its server.
    void cleanup() {
        m_players.reset();
        h.reset();
    }

    // Playing A then B: A's player is released before B's is made; B again pauses, once more resumes.
    void aSecondTrackReleasesTheFirstsPlayer() {
        auto c = loadedPicker();
        QVERIFY(c);
        c->togglePlay(3);
        QTRY_VERIFY(c->state().isPlaying && c->state().playingId == 3);
        c->togglePlay(2);
        // Checked without waiting: the old player is released and the new one made within
        // togglePlay itself, as the token is at hand at once.
        QCOMPARE(m_players->made.size(), 2);
        QCOMPARE(m_players->aliveWhenMade.last(), 0);
        QTRY_VERIFY(c->state().isPlaying && c->state().playingId == 2);
        // Track 2 lasts 3 seconds. The margin of 150 ms allows for the length libmpv reports not
        // being exact.
        QVERIFY(qAbs(c->state().duration.count() - 3000) < 150);
        QVERIFY(m_players->releasedAreGone());
        c->togglePlay(2);
        QTRY_VERIFY(!c->state().isPlaying);
        // Pausing keeps the track loaded: playingId stays and only isPlaying goes off. That is how
        // the next tap is known to be a resume.
        QCOMPARE(c->state().playingId, std::optional<qint64>(2));
        const auto pausedAt = c->state().position;
        c->togglePlay(2);
        QTRY_VERIFY(c->state().isPlaying);
        QTRY_VERIFY(c->state().position > pausedAt);
        // Still two, so pausing and resuming went through the same player.
        QCOMPARE(m_players->made.size(), 2);
    }

    // At its end the preview stops on its beginning with the track still loaded; play starts it again.
    void aPreviewEndsOnItsBeginning() {
        auto c = loadedPicker();
        QVERIFY(c);
        c->togglePlay(1);
        QTRY_VERIFY(c->state().isPlaying);
        // Waits until playback has clearly moved on. Otherwise the position of 0 checked below
        // could be the one from before the start and not a return to the beginning.
        QTRY_VERIFY(c->state().position > std::chrono::milliseconds(500));
        QTRY_VERIFY_WITH_TIMEOUT(!c->state().isPlaying, 20000);
        QTRY_COMPARE(c->state().position, std::chrono::milliseconds(0));
        QCOMPARE(c->state().playingId, std::optional<qint64>(1));
        QVERIFY(c->hasPlayingTrack());
        QVERIFY(c->player());
        // Sought back to its beginning: away from the end.
        QTRY_VERIFY(!c->player()->state().completed);
        QCOMPARE(c->state().position, std::chrono::milliseconds(0));
        c->togglePlay(1);
        QTRY_VERIFY(c->state().isPlaying);
        // The track is 2 seconds long, so a position under 1.5 seconds shows that it began again
        // and did not go on from its end.
        QVERIFY(c->state().position < std::chrono::milliseconds(1500));
        QCOMPARE(m_players->made.size(), 1);
    }

    // Starts one after the other before any has opened leave one player, of the last track, playing;
    // every other one is released.
    void overlappingStartsLeaveOnePlayer_data() {
        QTest::addColumn<bool>("lateTokens");
        QTest::addColumn<QList<qint64>>("taps");
        QTest::newRow("A, B") << false << QList<qint64>{1, 2};
        QTest::newRow("A, B, C") << false << QList<qint64>{1, 2, 3};
        // The third tap names the first track again. As B has taken over by then, it has to count
        // as a new start and not as a pause of A.
        QTest::newRow("A, B, A") << false << QList<qint64>{1, 2, 1};
        QTest::newRow("A, B while the token is read") << true << QList<qint64>{1, 2};
        QTest::newRow("A, B, C while the token is read") << true << QList<qint64>{1, 2, 3};
    }
    void overlappingStartsLeaveOnePlayer() {
        QFETCH(bool, lateTokens);
        QFETCH(QList<qint64>, taps);
        if (lateTokens) {
            // Holds the same token as the harness but answers later, which leaves the earlier
            // starts still waiting for it when the next tap comes.
            auto late = std::make_shared<FixedTokenStore>(h->tokens->cachedAuthToken());
            late->answersLater = true;
            m_tokens = late;
        }
        auto c = loadedPicker();
        QVERIFY(c);
        // No events are processed between the taps, so none of the earlier tracks can have opened
        // when the next one is tapped.
        for (const qint64 id : taps)
            c->togglePlay(id);
        QTRY_VERIFY(c->state().isPlaying);
        QCOMPARE(c->state().playingId, std::optional<qint64>(taps.last()));
        QCOMPARE(m_players->alive(), 1);
        QVERIFY(m_players->releasedAreGone());
        for (const int alive : m_players->aliveWhenMade)
            QCOMPARE(alive, 0);
        // While the token is awaited no player exists yet. The overtaken starts must give up
        // before making one, so a single player is made for two or three taps.
        if (lateTokens)
            QCOMPARE(m_players->made.size(), 1);
        QCOMPARE(c->player(), m_players->made.last().get());
    }

    // The preview adds the token only on the way to the server; a track on another origin gets none.
    void thePreviewsTokenStaysWithTheServer_data() {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("a track on the server") << false;
        QTest::newRow("a track on another origin") << true;
    }
    void thePreviewsTokenStaysWithTheServer() {
        QFETCH(bool, elsewhere);
        StandinServer other;
        registerAllStandinRoutes(other);
        QVERIFY(other.start(0));
        // Index 1 is track 2. Its address is changed before the picker is built, because the
        // preview plays the address that came with the list.
        if (elsewhere)
            h->audio().serverTracks[1].url = other.baseUrl().toString() + QStringLiteral("/memory-audio/stream/2");
        auto c = loadedPicker();
        QVERIFY(c);
        c->togglePlay(2);
        QTRY_VERIFY(c->state().isPlaying);
        const QList<StandinAudioStreamVisit> visits =
            (elsewhere ? other : *h->server).state<StandinMemoryAudioStore>().streams;
        // Without this check the loop below would pass on an empty list and prove nothing.
        QVERIFY(!visits.isEmpty());
        for (const StandinAudioStreamVisit& visit : visits)
            QCOMPARE(visit.authorized, !elsewhere);
        if (elsewhere)
            QVERIFY(h->audio().streams.isEmpty());
    }

    // A track that cannot be played returns to its play state without a notice.
    void anUnplayablePreviewFallsBackSilently() {
        // The listed address points at track 999, which does not exist, so the list loads normally
        // and the failure comes when the preview opens.
        h->audio().serverTracks[0].url = h->streamUrl(999).toString();
        auto c = loadedPicker();
        QVERIFY(c);
        c->togglePlay(1);
        // The tapped track is marked at once, before its source has opened, and the mark is taken
        // back when opening fails.
        QCOMPARE(c->state().playingId, std::optional<qint64>(1));
        QTRY_VERIFY(!c->state().playingId);
        QVERIFY(!c->state().isPlaying);
        QVERIFY(!c->player());
        // The nonce counts notices, so 0 means that none was raised.
        QCOMPARE(c->state().signalNonce, qint64(0));
        QCOMPARE(m_players->alive(), 0);
    }

    void deletingThePreviewedTrackStopsIt() {
        const qint64 mine = h->addUploaded(h->personalSpace(), QStringLiteral("Mine"), 2);
        auto c = loadedPicker();
        QVERIFY(c);
        c->select(mine);
        c->togglePlay(mine);
        QTRY_VERIFY(c->state().isPlaying);
        QVERIFY(c->hasPlayingTrack());
        c->deleteSelected();
        // Nothing is awaited since deleteSelected: the preview stops and its player is released
        // before the server has answered. The track itself leaves the list later, once the
        // deletion has gone through.
        QVERIFY(!c->state().playingId);
        QVERIFY(!c->hasPlayingTrack());
        QVERIFY(!c->player());
        QCOMPARE(m_players->alive(), 0);
        QCOMPARE(c->state().deletingId, std::optional<qint64>(mine));
        QTRY_VERIFY(!c->state().deletingId);
        QCOMPARE(idsOf(c->state()), (QList<qint64>{1, 2, 3}));
        QVERIFY(!c->state().selectedId);
        QVERIFY(!h->audio().find(mine));
    }

    // Delete is off without a selection and for a server track; it does nothing then.
    void deleteOnlyForASelectedUpload() {
        const qint64 mine = h->addUploaded(h->personalSpace(), QStringLiteral("Mine"));
        auto c = loadedPicker();
        QVERIFY(c);
        QVERIFY(!c->canDelete());
        c->deleteSelected();
        c->select(1);
        QVERIFY(!c->canDelete());
        c->deleteSelected();
        QVERIFY(!c->state().deletingId);
        // Asking the server shows that deleteSelected sent nothing, which the unchanged state
        // alone would not prove.
        QVERIFY(h->server->requestsTo(QStringLiteral("/memory-audio/1/delete")).isEmpty());
        c->select(mine);
        QVERIFY(c->canDelete());
        // Selecting the selected track again takes the selection away, and the right to delete
        // goes with it.
        c->select(mine);
        QVERIFY(!c->state().selectedId);
        QVERIFY(!c->canDelete());
    }

    // A file made with ffmpeg, chosen in the chooser: uploaded, listed under its name with its length,
    // and selected.
    void anUploadIsListedAndSelected() {
        const QString path = toneFile(QStringLiteral("evening walk.mp3"), 1);
        QVERIFY(!path.isEmpty());
        m_dialogs->openFile = path;
        auto c = loadedPicker();
        QVERIFY(c);
        // Another track is selected beforehand, so the check at the end shows the selection moving
        // to the upload.
        c->select(2);
        c->pickAndUpload(nullptr);
        QCOMPARE(m_dialogs->lastFilters, QStringList{MusicPickerCubit::kAudioFilter});
        QVERIFY(c->state().uploading);
        QTRY_VERIFY(!c->state().uploading);
        // The server's three tracks and the new one, which comes last.
        QCOMPARE(c->state().tracks.size(), 4);
        const MemoryAudioTrackEntity added = c->state().tracks.last();
        QCOMPARE(added.title, QStringLiteral("evening walk"));
        QVERIFY(added.isUserUploaded);
        QCOMPARE(added.durationSec, std::optional<qint64>(1));
        QCOMPARE(c->state().selectedId, std::optional<qint64>(added.id));
        QVERIFY(c->canDelete());
        QCOMPARE(c->state().signalNonce, qint64(0));
    }

    // The fake chooser has no file set, which stands for a user closing it. It is asked once, and
    // the picker must not enter its uploading state.
    void aChooserLeftWithoutAFileUploadsNothing() {
        auto c = loadedPicker();
        QVERIFY(c);
        c->pickAndUpload(nullptr);
        QCOMPARE(m_dialogs->asked, 1);
        QVERIFY(!c->state().uploading);
        QVERIFY(h->server->requestsTo(QStringLiteral("/memory-audio/upload")).isEmpty());
    }

    void aFailedUploadNoticesAndKeepsTheList() {
        m_dialogs->openFile = toneFile(QStringLiteral("a.mp3"));
        h->server->setFault(QStringLiteral("/memory-audio/upload"), failing(500));
        auto c = loadedPicker();
        QVERIFY(c);
        c->select(3);
        c->pickAndUpload(nullptr);
        QTRY_COMPARE(c->state().signalNonce, qint64(1));
        QCOMPARE(c->state().signal, MusicPickerSignal::uploadFailed);
        QVERIFY(!c->state().uploading);
        QCOMPARE(idsOf(c->state()), (QList<qint64>{1, 2, 3}));
        QCOMPARE(c->state().selectedId, std::optional<qint64>(3));
        // The same failure again raises the nonce from 1 to 2 while the signal keeps its value.
        // Without the nonce, a listener could not tell the second notice from the first.
        c->pickAndUpload(nullptr);
        QTRY_COMPARE(c->state().signalNonce, qint64(2));
    }

    // The upload went through but the list could not be read again: the new track is selected,
    // silently, on the old list.
    void aFailedRefreshAfterAnUploadSelectsSilently() {
        m_dialogs->openFile = toneFile(QStringLiteral("b.mp3"));
        auto c = loadedPicker();
        QVERIFY(c);
        // Set after the first list has come, so it hits just the refresh that follows the upload.
        h->server->setFault(QStringLiteral("/memory-audio/selectable"), failing(503));
        c->pickAndUpload(nullptr);
        QTRY_VERIFY(!c->state().uploading);
        QCOMPARE(h->audio().uploaded.size(), 1);
        // The id comes from the upload's answer, as the refreshed list never arrived. The old list
        // does not hold it, so selectedTrack finds nothing even though selectedId is set.
        QCOMPARE(c->state().selectedId, std::optional<qint64>(h->audio().uploaded.first().id));
        QCOMPARE(idsOf(c->state()), (QList<qint64>{1, 2, 3}));
        QVERIFY(!c->state().error);
        QCOMPARE(c->state().signalNonce, qint64(0));
        QVERIFY(!c->state().selectedTrack());
    }

    // An answer without an id names no new track: the list is read again, the selection stays.
    void anUploadAnswerWithoutAnIdKeepsTheSelection() {
        m_dialogs->openFile = toneFile(QStringLiteral("c.mp3"));
        StandinFault answer;
        answer.status = 200;
        answer.body = R"({"success":true})";
        h->server->setFault(QStringLiteral("/memory-audio/upload"), answer);
        auto c = loadedPicker();
        QVERIFY(c);
        c->select(2);
        // Forgets the request for the first list, so the one found at the end must be the refresh
        // after the upload.
        h->server->clearRequests();
        c->pickAndUpload(nullptr);
        QTRY_VERIFY(!c->state().uploading);
        QCOMPARE(c->state().selectedId, std::optional<qint64>(2));
        QVERIFY(!h->server->requestsTo(QStringLiteral("/memory-audio/selectable")).isEmpty());
    }

    void aSecondUploadWhileOneRunsIsIgnored() {
        m_dialogs->openFile = toneFile(QStringLiteral("d.mp3"));
        StandinFault late;
        // Just a delay and no status, so the upload still succeeds but leaves time for the second
        // attempt.
        late.delayMs = 600;
        h->server->setFault(QStringLiteral("/memory-audio/upload"), late);
        auto c = loadedPicker();
        QVERIFY(c);
        c->pickAndUpload(nullptr);
        QVERIFY(c->state().uploading);
        c->pickAndUpload(nullptr);
        // The chooser was not even opened a second time: the running upload is checked before the
        // user is asked for a file.
        QCOMPARE(m_dialogs->asked, 1);
        QTRY_VERIFY(!c->state().uploading);
        QCOMPARE(h->server->requestsTo(QStringLiteral("/memory-audio/upload")).size(), 1);
        QCOMPARE(h->audio().uploaded.size(), 1);
    }

    void aFailedDeleteNoticesAndKeepsTheTrack() {
        const qint64 mine = h->addUploaded(h->personalSpace(), QStringLiteral("Mine"));
        h->server->setFault(QStringLiteral("/memory-audio/%1/delete").arg(mine), failing(500));
        auto c = loadedPicker();
        QVERIFY(c);
        c->select(mine);
        c->deleteSelected();
        // The second call comes while the first deletion is still running and must be ignored. The
        // single request counted at the end confirms it.
        c->deleteSelected();
        QTRY_COMPARE(c->state().signalNonce, qint64(1));
        QCOMPARE(c->state().signal, MusicPickerSignal::deleteFailed);
        QVERIFY(!c->state().deletingId);
        QCOMPARE(c->state().selectedId, std::optional<qint64>(mine));
        QCOMPARE(idsOf(c->state()), (QList<qint64>{1, 2, 3, mine}));
        QCOMPARE(h->server->requestsTo(QStringLiteral("/memory-audio/%1/delete").arg(mine)).size(), 1);
    }

    // What leaving hands back: the selected listed track, an empty result when none is, and no result
    // while the list never came and the selection is the one the picker opened with.
    void leavingResults_data() {
        // 0 means the picker opens without a selection. "selects" lists the taps made before
        // leaving.
        QTest::addColumn<int>("openedWith");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<qint64>>("selects");
        QTest::addColumn<QString>("expected");
        QTest::newRow("selected and listed") << 2 << "ok" << QList<qint64>{} << "2 Quiet harbour";
        QTest::newRow("another one chosen") << 2 << "ok" << QList<qint64>{3} << "3 Long road home";
        QTest::newRow("selected and not listed") << 999 << "ok" << QList<qint64>{} << "empty";
        // The tap on 1 hits the track already selected and so deselects it.
        QTest::newRow("deselected") << 1 << "ok" << QList<qint64>{1} << "empty";
        QTest::newRow("nothing chosen") << 0 << "ok" << QList<qint64>{} << "empty";
        QTest::newRow("list failed, selection unchanged") << 1 << "failed" << QList<qint64>{} << "none";
        QTest::newRow("list failed, nothing chosen before") << 0 << "failed" << QList<qint64>{} << "none";
        QTest::newRow("list still loading") << 2 << "slow" << QList<qint64>{} << "none";
        // Unlike the failed rows above, the user has changed something here: the tap clears the
        // selection, so leaving must report an empty result although the list never came.
        QTest::newRow("list failed, selection changed") << 1 << "failed" << QList<qint64>{1} << "empty";
    }
    void leavingResults() {
        QFETCH(int, openedWith);
        QFETCH(QString, list);
        QFETCH(QList<qint64>, selects);
        QFETCH(QString, expected);
        if (list == u"failed")
            h->server->setFault(QStringLiteral("/memory-audio/selectable"), failing(503));
        // The answer is held back for 3 seconds and the test does not wait for it, so the picker
        // is left while still loading and without an error.
        if (list == u"slow")
            h->server->setFault(QStringLiteral("/memory-audio/selectable"), failing(503, 3000));
        MusicPickerArgs args;
        if (openedWith)
            args.selectedTrackId = openedWith;
        auto c = picker(args);
        if (list != u"slow")
            QTRY_VERIFY(!c->state().loading);
        QCOMPARE(c->state().error.has_value(), list == u"failed");
        for (const qint64 id : selects)
            c->select(id);
        const std::optional<MusicPickerResult> result = c->leavingResult();
        // "none" means that there is no result, so the caller's choice stands. "empty" is a result
        // without a track, which clears it.
        QString read = QStringLiteral("none");
        if (result)
            read = result->hasTrack() ? QStringLiteral("%1 %2").arg(*result->trackId).arg(result->title.value_or(QString()))
                                      : QStringLiteral("empty");
        QCOMPARE(read, expected);
        QCOMPARE(c->leavingValue().isValid(), result.has_value());
    }

    // A failed first list shows its message; retry reads it again.
    void aFailedListIsRetried() {
        h->server->setFault(QStringLiteral("/memory-audio/selectable"), failing(503));
        auto c = loadedPicker();
        QVERIFY(c);
        QVERIFY(c->hasError());
        QVERIFY(c->state().tracks.isEmpty());
        // The fault has to go before the retry, or the second request would meet it as well.
        h->server->clearFaults();
        c->retry();
        QVERIFY(c->state().loading);
        QVERIFY(!c->state().error);
        QTRY_VERIFY(!c->state().loading);
        QCOMPARE(idsOf(c->state()), (QList<qint64>{1, 2, 3}));
    }

    // Closing releases the preview; nothing reaches the state afterwards.
    void closingReleasesThePreview() {
        auto c = loadedPicker();
        QVERIFY(c);
        c->togglePlay(3);
        QTRY_VERIFY(c->state().isPlaying);
        // Attached after playback has begun and before closing, so a state change sent by close
        // itself would be caught too.
        QSignalSpy changes(c.get(), &MusicPickerCubit::stateChanged);
        c->close();
        QCOMPARE(m_players->alive(), 0);
        QVERIFY(m_players->releasedAreGone());
        // The calls on a closed picker must do nothing: no state change, and no second player.
        c->togglePlay(1);
        c->select(1);
        c->retry();
        QVERIFY(changes.isEmpty());
        QCOMPARE(m_players->made.size(), 1);
    }

    // Part seconds are cut off, so 999 ms still shows 0:00. Minutes get a leading zero only once
    // hours are shown: 3723000 ms is 3723 s, or 1 h, 2 min and 3 s, and reads 1:02:03.
    void formatTrackClock_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("under a second") << qint64(999) << "0:00";
        QTest::newRow("65 s") << qint64(65000) << "1:05";
        QTest::newRow("3 min 5 s") << qint64(185000) << "3:05";
        QTest::newRow("59 min 59 s") << qint64(3599000) << "59:59";
        QTest::newRow("an hour") << qint64(3600000) << "1:00:00";
        QTest::newRow("1 h 2 min 3 s") << qint64(3723000) << "1:02:03";
        QTest::newRow("ten hours") << qint64(36000000) << "10:00:00";
    }
    void formatTrackClock() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        // The leading :: is needed because this test has the same name and would otherwise hide
        // the function under test.
        QCOMPARE(::formatTrackClock(std::chrono::milliseconds(ms)), text);
    }
};

QTEST_GUILESS_MAIN(TestMusicPickerCubit)
#include "tst_music_picker_cubit.moc"
