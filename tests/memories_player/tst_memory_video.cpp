// The player's clip and the push-side saver against the stand-in over real HTTP, on a virtual clock
// for the polls, saving into this run's own Videos folder through the real photo library: the
// render's progress, giving up and resuming, stale memories, the download's failures, one file per
// tap when polls overlap, a late first answer, numbered names, the token kept to the server, and
// the three notices of a tapped push.
#include "../memories/memories_standin_harness.h"
#include "fake_timer_scheduler.h"
#include "raw_http_server.h"

#include "core/platform/linux/xdg_photo_library.h"
#include "core/services/snackbar_service.h"
#include "data/media_download/media_download_service_impl.h"
#include "data/media_download/media_original_downloader.h"
#include "data/services/memory_video_auto_downloader.h"
#include "data/services/memory_video_downloader.h"
#include "domain/timeline/memory_feed_refresh_bus.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/memories_player/memory_video_cubit.h"
#include "standin_media_pool.h"

#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {
// Stands in for the snackbar and keeps the messages in order, so a test can compare the whole list
// and notice a repeated message as well as a missing one.
struct RecordingSnackbar : ISnackbarService {
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};

// A file that cannot be opened reads as empty, just like an empty file, so a comparison proves
// something only if the expected bytes are not empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message must match in full; checks on messages that end in varying details compare the
// beginning instead.
bool logged(const QList<LogEntry>& log, LogEntry::Level level, const QString& message) {
    return std::any_of(log.cbegin(), log.cend(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

// Joins two kinds of time: requests travel over real HTTP and are awaited, while poll timers run
// on a fake clock that moves only when a test advances it. The cubits and the push-side saver
// built from it share the same status use case, downloader and download service.
struct VideoHarness : MemoriesStandinHarness {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Members are initialised in the order they are declared, so the clock has to stand above the
    // scheduler built on it.
    std::shared_ptr<FakeTimerScheduler> timers = std::make_shared<FakeTimerScheduler>(clock);
    std::shared_ptr<MemoryFeedRefreshBus> bus = std::make_shared<MemoryFeedRefreshBus>();
    std::shared_ptr<MemoryVideoDownloader> downloader = std::make_shared<MemoryVideoDownloader>(client);
    std::shared_ptr<MediaDownloadServiceImpl> downloads = std::make_shared<MediaDownloadServiceImpl>(
        std::make_shared<MediaOriginalDownloader>(client), std::make_shared<XdgPhotoLibrary>(), logger);
    std::shared_ptr<GetMemoryVideoStatusUsecase> status = std::make_shared<GetMemoryVideoStatusUsecase>(repository);
    qint64 memoryId = 0;

    VideoHarness() {
        memoryId = addMemory(personalSpace(), memory("trip", "Coast"));
        // Adding the memory must not count: the tests compare exact numbers of requests from here
        // on.
        server->clearRequests();
    }
    // Videos is shared by the tests of this run, so it is emptied after each one. Otherwise the
    // next clip could find its name taken, and entries() would list old files.
    ~VideoHarness() { QDir(videos()).removeRecursively(); }

    StandinMemoryVideo& video() { return memories().video(personalSpace(), memoryId); }
    QString statusPath() const { return QStringLiteral("/memories/%1/video").arg(memoryId); }
    QString filePath() const { return QStringLiteral("/memories/%1/video/file").arg(memoryId); }
    // Status reads and render requests share one address, so reads are what remains after taking
    // away the POSTs. One opening read and one render request give 2 - 1 = 1.
    int reads() const { return int(server->requestsTo(statusPath()).size()) - requests("POST"); }
    int requests(const char* method) const {
        int n = 0;
        for (const StandinRequest& r : server->requestsTo(statusPath()))
            n += r.method == method ? 1 : 0;
        return n;
    }

    // `init` sends the opening status read at once. The cubit uses the harness's objects, so the
    // tests declare the harness first and the cubit is destroyed before it.
    std::unique_ptr<MemoryVideoCubit> cubit(bool init = true, std::optional<qint64> familyId = std::nullopt) {
        MemoryVideoCubitDeps deps;
        deps.request = std::make_shared<RequestMemoryVideoUsecase>(repository);
        deps.status = status;
        deps.downloader = downloader;
        deps.downloads = downloads;
        deps.refreshBus = bus;
        deps.logger = logger;
        deps.timers = timers;
        auto c = std::make_unique<MemoryVideoCubit>(MemoryVideoArgs{memoryId, familyId}, deps);
        if (init)
            c->init();
        return c;
    }
    // One tick of the poll timer, then its answer.
    void tick(MemoryVideoCubit& c) {
        // The timer fires inside advance, but its request is answered over the network, so the
        // answer has to be awaited afterwards.
        timers->advance(MemoryVideoCubit::kPollMs);
        QTRY_VERIFY(!c.isPollInFlight());
    }

    static QString videos() { return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation); }
    static QStringList entries() {
        // Hidden and system files are listed so that a partial download left behind is seen.
        // Sorting by name puts memory_5.mp4 before memory_5_1.mp4, and a folder that does not
        // exist gives an empty list.
        return QDir(videos()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // For memory 5, clipName() is memory_5.mp4 and clipName("_1") is memory_5_1.mp4, the name
    // taken when the first is in use.
    QString clipName(const char* suffix = "") const {
        return QStringLiteral("memory_%1%2.mp4").arg(memoryId).arg(QLatin1String(suffix));
    }
    QByteArray poolClip() { return readAll(server->state<StandinMediaPool>().clipPath(0)); }
};
} // namespace

// Each test builds its own VideoHarness, with its own server state, clock and log. The Videos
// folder is the one thing they have in common, and the harness clears it.
class TestMemoryVideo : public QObject {
    Q_OBJECT
    static QString statusOf(const MemoryVideoCubit& c) { return c.statusName(); }

private slots:
    // A clip that is ready shows as ready without a download; the first tap saves it and the button
    // stays ready; a second tap saves another copy beside it and leaves the first untouched.
    void readyOnOpenTheTapSaves() {
        VideoHarness h;
        // Set before the cubit is made, so its opening read already finds a finished clip.
        h.video().status = QStringLiteral("done");
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        QVERIFY(h.server->requestsTo(h.filePath()).isEmpty());
        QVERIFY(VideoHarness::entries().isEmpty());

        QSignalSpy changes(c.get(), &MemoryVideoCubit::stateChanged);
        c->generateOrDownload();
        // The status changes within the call. That is what makes the later waits for "ready"
        // meaningful: they cannot be met by the state from before the tap.
        QCOMPARE(statusOf(*c), QStringLiteral("downloading"));
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        QCOMPARE(VideoHarness::entries(), QStringList{h.clipName()});
        const QByteArray clip = h.poolClip();
        // An unreadable source would be empty and would equal an unreadable copy, so this comes
        // before the comparison.
        QVERIFY(!clip.isEmpty());
        QCOMPARE(readAll(VideoHarness::videos() + QLatin1Char('/') + h.clipName()), clip);

        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        QCOMPARE(VideoHarness::entries(), (QStringList{h.clipName(), h.clipName("_1")}));
        QCOMPARE(readAll(VideoHarness::videos() + QLatin1Char('/') + h.clipName()), clip);
        // A finished clip is downloaded again on a second tap, not rendered again.
        QCOMPARE(h.requests("POST"), 0);
    }

    // A render answered "pending" is polled every 5 s; the 24th answer still pending gives up (the
    // button stays busy and takes a tap), and a tap polls at once and counts afresh.
    void pendingPollsAndGivesUp() {
        VideoHarness h;
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("idle"));
        QCOMPARE(h.reads(), 1);
        c->generateOrDownload();
        QCOMPARE(statusOf(*c), QStringLiteral("requesting"));
        QVERIFY(!c->takesTap());
        QTRY_COMPARE(statusOf(*c), QStringLiteral("generating"));
        QVERIFY(c->isPolling());
        QVERIFY(!c->takesTap());
        // Stops 1 ms before the first poll is due, so no read may be added. The next tick then
        // passes one due time, not two: with 5000 ms the clock goes from 4999 to 9999.
        h.timers->advance(MemoryVideoCubit::kPollMs - 1);
        QCOMPARE(h.reads(), 1);
        // Runs 23 of the 24 polls. With the opening read the server has then seen 24 reads, and
        // polling must still be going on.
        for (int poll = 1; poll < MemoryVideoCubit::kMaxPolls; ++poll) {
            h.tick(*c);
            QCOMPARE(h.reads(), 1 + poll);
        }
        QVERIFY(c->isPolling());
        QVERIFY(!c->pollingExhausted());
        // The 24th pending answer is the one that gives up, and it brings the reads to 25.
        h.tick(*c);
        QCOMPARE(h.reads(), 1 + MemoryVideoCubit::kMaxPolls);
        QCOMPARE(statusOf(*c), QStringLiteral("generating"));
        QVERIFY(c->pollingExhausted());
        QVERIFY(c->isBusy());
        QVERIFY(c->takesTap());
        QVERIFY(!c->isPolling());
        // A minute would hold twelve more polls; the unchanged count shows that the timer has
        // really stopped.
        h.timers->advance(60000);
        QCOMPARE(h.reads(), 1 + MemoryVideoCubit::kMaxPolls);

        c->generateOrDownload();
        QVERIFY(!c->pollingExhausted());
        // The clock has not moved since the tap, so this read was sent by the tap itself: 24
        // polls, the opening read and this one make 26.
        QTRY_COMPARE(h.reads(), 2 + MemoryVideoCubit::kMaxPolls);
        QTRY_VERIFY(!c->isPollInFlight());
        // Starts at 2 because the tap's own poll was the first of the new 24. These 22 ticks make
        // 23, and the tick after the loop is the last.
        for (int poll = 2; poll < MemoryVideoCubit::kMaxPolls; ++poll)
            h.tick(*c);
        QVERIFY(!c->pollingExhausted());
        h.tick(*c);
        QVERIFY(c->pollingExhausted());
        // Taking up the polls again follows the same render; a second POST would start another
        // one.
        QCOMPARE(h.requests("POST"), 1);
    }

    // The server's failed render shows an error; a tap asks for a new render, which then finishes
    // and is saved.
    void failedThenTapRendersAgain() {
        VideoHarness h;
        // The first poll still finds the render going on, and the second brings the outcome, so
        // both states can be checked.
        h.video().pollsToFinish = 2;
        h.video().outcome = QStringLiteral("failed");
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("idle"));
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("generating"));
        h.tick(*c);
        QCOMPARE(statusOf(*c), QStringLiteral("generating"));
        h.tick(*c);
        QCOMPARE(statusOf(*c), QStringLiteral("error"));
        QVERIFY(!c->isPolling());
        QVERIFY(VideoHarness::entries().isEmpty());

        // The new outcome has to be set before the tap, since the render it starts is the one that
        // uses it.
        h.video().outcome = QStringLiteral("done");
        h.video().pollsToFinish = 1;
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("generating"));
        QCOMPARE(h.requests("POST"), 2);
        // The answer to this poll leads straight into the download, so the test waits for the
        // final state and not just for the poll to be answered.
        h.timers->advance(MemoryVideoCubit::kPollMs);
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        QCOMPARE(VideoHarness::entries(), QStringList{h.clipName()});
    }

    // Stale answers: on the render request the feeds re-read and the screen is signalled; while
    // polling the clip only goes back to idle. A 410 with another code is an ordinary failure.
    void staleAnswers_data() {
        // `signal` is the expected number of both screen signals and feed refreshes. A stale
        // answer raises them on the render request, where the user has just tapped, and not during
        // polling.
        QTest::addColumn<bool>("whilePolling");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("log");
        QTest::newRow("request 410 stale") << false << 410 << "MEMORY_STALE" << "idle" << 1 << "memory video request stale: 410";
        QTest::newRow("request 404") << false << 404 << "NOT_FOUND" << "idle" << 1 << "memory video request stale: 404";
        // The same 410 counts as stale or as a failure depending on its error code.
        QTest::newRow("request 410 other") << false << 410 << "GONE" << "error" << 0 << "memory video request failed: ";
        QTest::newRow("poll 410 stale") << true << 410 << "MEMORY_STALE" << "idle" << 0 << "memory video poll stale: 410";
        QTest::newRow("poll 404") << true << 404 << "NOT_FOUND" << "idle" << 0 << "memory video poll stale: 404";
    }
    void staleAnswers() {
        QFETCH(bool, whilePolling);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QFETCH(int, signal);
        QFETCH(QString, log);
        VideoHarness h;
        QSignalSpy refreshes(h.bus.get(), &MemoryFeedRefreshBus::refreshRequested);
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("idle"));
        StandinFault fault;
        fault.status = status;
        fault.body = QJsonDocument(QJsonObject{{QStringLiteral("error_code"), code},
                                               {QStringLiteral("message"), QStringLiteral("gone")}})
                         .toJson(QJsonDocument::Compact);
        // Reads and render requests share the address, so the method decides which of them meets
        // the fault.
        fault.method = whilePolling ? "GET" : "POST";
        // Set after the opening read has been answered; earlier, a fault on GET would hit that
        // read instead of the poll.
        h.server->setFault(h.statusPath(), fault);
        c->generateOrDownload();
        if (whilePolling) {
            QTRY_COMPARE(statusOf(*c), QStringLiteral("generating"));
            h.tick(*c);
        }
        QTRY_COMPARE(statusOf(*c), expected);
        QCOMPARE(c->staleSignal(), signal);
        QCOMPARE(int(refreshes.size()), signal);
        QVERIFY(!c->isPolling());
        const QList<LogEntry> entries = h.logger->entries();
        // The beginning of the message is compared, because the text after "failed: " depends on
        // the failure.
        QVERIFY2(std::any_of(entries.cbegin(), entries.cend(),
                             [&](const LogEntry& e) { return e.message.trimmed().startsWith(log); }),
                 qPrintable(log));
    }

    // Two stale render requests in a row raise the signal twice.
    void twoStaleRequestsSignalTwice() {
        VideoHarness h;
        h.video().stale = true;
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("idle"));
        c->generateOrDownload();
        QTRY_COMPARE(c->staleSignal(), 1);
        // A stale answer goes back to "idle", from where the button accepts another tap without
        // the player being reopened.
        c->generateOrDownload();
        QTRY_COMPARE(c->staleSignal(), 2);
        QCOMPARE(statusOf(*c), QStringLiteral("idle"));
    }

    // The download's failures end in error with the address kept, are logged, and leave no file and
    // no hidden part in Videos.
    void downloadFailures_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("empty body") << 0;
        QTest::newRow("connection cut") << 1;
        QTest::newRow("short body") << 2;
    }
    void downloadFailures() {
        QFETCH(int, fault);
        VideoHarness h;
        h.video().status = QStringLiteral("done");
        if (fault == 0) {
            h.video().emptyDownload = true;
        } else {
            StandinFault f;
            if (fault == 1)
                f.cutAfterBytes = 2000;
            else
                f.contentLengthDelta = 500;
            // The fault sits on the file's address alone, so the status is still read and the clip
            // first shows as ready.
            h.server->setFault(h.filePath(), f);
        }
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("error"));
        QVERIFY(c->state().downloadUrl.has_value());
        QVERIFY(logged(h.logger->entries(), LogEntry::Level::Exception, QStringLiteral("memory video download failed")));
        QCOMPARE(VideoHarness::entries(), QStringList{});
        // A tap on the error renders again.
        c->generateOrDownload();
        // Although the address is kept, the tap does not repeat the download: it starts with a new
        // render request.
        QCOMPARE(statusOf(*c), QStringLiteral("requesting"));
    }

    // Beside a file of the user's with the clip's name, the clip takes the next numbered name.
    void besideAUsersFile() {
        VideoHarness h;
        h.video().status = QStringLiteral("done");
        // The folder may not exist yet, because the previous harness removed it; opening the file
        // below would then fail.
        QDir().mkpath(VideoHarness::videos());
        QFile mine(VideoHarness::videos() + QLatin1Char('/') + h.clipName());
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        mine.close();
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        QCOMPARE(VideoHarness::entries(), (QStringList{h.clipName(), h.clipName("_1")}));
        // The user's file must be neither overwritten nor renamed, so its content is compared as
        // well as its name.
        QCOMPARE(readAll(mine.fileName()), QByteArray("mine"));
        QCOMPARE(readAll(VideoHarness::videos() + QLatin1Char('/') + h.clipName("_1")), h.poolClip());
    }

    // A download address on another origin is fetched without the sign-in token.
    void anotherOriginGetsNoToken() {
        VideoHarness h;
        RawHttpServer other;
        other.script = [](const QByteArray&) { return RawHttpReply::ok(QByteArray(4096, 'c')); };
        h.video().status = QStringLiteral("done");
        h.video().downloadUrl = other.url(QStringLiteral("/clip.mp4")).toString();
        // A different port makes a different origin. This guards the test itself: on the same port
        // the missing token would prove nothing.
        QVERIFY(QUrl(h.video().downloadUrl).port() != h.server->baseUrl().port());
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        QTRY_COMPARE(VideoHarness::entries(), QStringList{h.clipName()});
        QCOMPARE(other.requestHeads.size(), 1);
        // Header names may be written in either case, so the head is lowered before the search.
        QVERIFY(!other.requestHeads.first().toLower().contains("authorization"));
        // The server's own requests carry it.
        QVERIFY(!h.server->requestsTo(h.statusPath()).first().bearerToken().isEmpty());
    }

    // Videos cannot be written (a file stands there): error, and nothing is downloaded.
    void unwritableVideos() {
        VideoHarness h;
        h.video().status = QStringLiteral("done");
        QDir(VideoHarness::videos()).removeRecursively();
        // A plain file now stands at the folder's path, so the folder can be neither opened nor
        // created.
        QFile blocker(VideoHarness::videos());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("error"));
        QVERIFY(logged(h.logger->entries(), LogEntry::Level::Warning,
                       QStringLiteral("memory video save failed: permissionDenied")));
        // The folder is checked before the download, so a clip that could not be stored costs no
        // transfer.
        QVERIFY(h.server->requestsTo(h.filePath()).isEmpty());
        // The harness's destructor removes a folder, not a file, and this one would block saving
        // in the tests that follow.
        QFile::remove(VideoHarness::videos());
    }

    // Slow poll answers: a tick while one waits is skipped, so the finished clip is saved once.
    void overlappingSlowPollsSaveOnce() {
        VideoHarness h;
        h.video().pollsToFinish = 1;
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("idle"));
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("generating"));
        StandinFault slow;
        slow.method = "GET";
        // The delay is real time while the clock below is virtual, so the three further ticks fire
        // long before the answer arrives.
        slow.delayMs = 400;
        h.server->setFault(h.statusPath(), slow);
        h.timers->advance(MemoryVideoCubit::kPollMs);
        QVERIFY(c->isPollInFlight());
        for (int i = 0; i < 3; ++i)
            h.timers->advance(MemoryVideoCubit::kPollMs);
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        h.server->clearFaults();
        h.timers->advance(3 * MemoryVideoCubit::kPollMs);
        // One opening read and one poll: the ticks during the wait were skipped, and those after
        // the clip was ready found no timer running.
        QCOMPARE(h.reads(), 2);
        QCOMPARE(h.server->requestsTo(h.filePath()).size(), 1);
        QCOMPARE(VideoHarness::entries(), QStringList{h.clipName()});
    }

    // The first status answer arriving after a tap changes nothing: the render keeps being followed.
    void lateFirstAnswerKeepsPolling() {
        VideoHarness h;
        StandinFault slow;
        slow.method = "GET";
        slow.delayMs = 400;
        // Slows the opening read alone, so the later polls would be answered normally.
        slow.times = 1;
        h.server->setFault(h.statusPath(), slow);
        auto c = h.cubit();
        // Waits until the server has received the opening read, so the tap falls between that
        // request and its answer.
        QTRY_COMPARE(h.reads(), 1);
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("generating"));
        // Marks the moment the late answer has been handled; before that, the checks below would
        // pass without testing anything.
        QTRY_VERIFY(!c->isInitPending());
        QCOMPARE(statusOf(*c), QStringLiteral("generating"));
        QVERIFY(c->isPolling());
    }

    // A family's memory is rendered and downloaded through the family's own addresses.
    void aFamilysClip() {
        VideoHarness h;
        const qint64 space = h.joinFamily(7, QStringLiteral("owner"));
        // Replacing memoryId turns statusPath(), filePath() and clipName() to the family's memory.
        h.memoryId = h.addMemory(space, MemoriesStandinHarness::memory("trip", "Harbour"));
        h.memories().video(space, h.memoryId).pollsToFinish = 1;
        auto c = h.cubit(true, 7);
        QTRY_COMPARE(statusOf(*c), QStringLiteral("idle"));
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("generating"));
        h.timers->advance(MemoryVideoCubit::kPollMs);
        QTRY_COMPARE(statusOf(*c), QStringLiteral("ready"));
        const QString family = QStringLiteral("/families/7") + h.statusPath();
        // The three are the opening read, the render request and the one poll that found the clip
        // finished.
        QCOMPARE(h.server->requestsTo(family).size(), 3);
        QCOMPARE(h.server->requestsTo(family + QStringLiteral("/file")).size(), 1);
        QCOMPARE(readAll(VideoHarness::videos() + QLatin1Char('/') + h.clipName()), h.poolClip());
    }

    // Closing stops the polls and drops the answers still on their way.
    void closeStopsPolling() {
        VideoHarness h;
        auto c = h.cubit();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("idle"));
        c->generateOrDownload();
        QTRY_COMPARE(statusOf(*c), QStringLiteral("generating"));
        c->close();
        // Checked directly on the scheduler, so a timer left running is noticed even if it would
        // send nothing.
        QCOMPARE(h.timers->activeCount(), 0);
        h.timers->advance(60000);
        // Just the opening read was made: a minute after closing, no poll has been added.
        QCOMPARE(h.reads(), 1);
    }

    // A tapped "ready" push: saved with its notice, not ready, a failed status, and no navigator
    // (saved, but nothing to show the notice in).
    void downloadReady_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<bool>("navigator");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << "done" << false << true << "Clip saved" << true;
        QTest::newRow("not ready") << "processing" << false << true << "The clip isn't ready yet" << false;
        // Here the memory itself is taken away, so the status read fails although the clip had
        // been set to "done".
        QTest::newRow("status failure") << "done" << true << true << "Couldn't download the clip" << false;
        // An empty notice stands for no message at all, while the clip is still expected in
        // Videos.
        QTest::newRow("no navigator") << "done" << false << false << "" << true;
    }
    void downloadReady() {
        QFETCH(QString, status);
        QFETCH(bool, gone);
        QFETCH(bool, navigator);
        QFETCH(QString, notice);
        QFETCH(bool, saved);
        VideoHarness h;
        h.video().status = status;
        if (gone)
            h.memories().spaces[h.personalSpace()].memories.clear();
        auto snackbar = std::make_shared<RecordingSnackbar>();
        MemoryVideoAutoDownloader::Dependencies deps;
        deps.status = h.status;
        deps.downloader = h.downloader;
        deps.downloads = h.downloads;
        deps.snackbar = snackbar;
        deps.logger = h.logger;
        // Null texts are how the saver learns that there is no navigator: it saves the clip and
        // leaves the notice out.
        deps.texts = [navigator]() -> std::shared_ptr<AppLocalizations> {
            return navigator ? currentLocalizationsOrEnglish() : nullptr;
        };
        MemoryVideoAutoDownloader saver(deps);
        auto running = saver.downloadReady(int(h.memoryId));
        await(std::move(running));
        // The whole list is compared, so a second notice for the same push fails as well.
        QCOMPARE(snackbar->shown, notice.isEmpty() ? QStringList{} : QStringList{notice});
        QCOMPARE(VideoHarness::entries(), saved ? QStringList{h.clipName()} : QStringList{});
        if (gone) {
            const QList<LogEntry> entries = h.logger->entries();
            QVERIFY(std::any_of(entries.cbegin(), entries.cend(), [](const LogEntry& e) {
                return e.level == LogEntry::Level::Warning &&
                       e.message.startsWith(QStringLiteral("memory video status failed: "));
            }));
        }
    }
};

// Requests and waits need an event loop but no window is opened, so the application without GUI is
// enough.
QTEST_GUILESS_MAIN(TestMemoryVideo)
#include "tst_memory_video.moc"
