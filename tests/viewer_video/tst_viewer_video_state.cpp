// The viewer's server video against the stand-in: the real HTTP client for the video information
// and the Full HD request, real libmpv players (decoding without a window) for the streams.
#include "async_test.h"
#include "standin_bench.h"
#include "test_api_client.h"

#include "data/global_gallery/gallery_api.h"
#include "data/global_gallery/global_gallery_repository_impl.h"
#include "domain/global_gallery/global_gallery_usecases.h"
#include "presentation/media_viewer/media_viewer_video_controls.h"
#include "presentation/media_viewer/media_viewer_video_state.h"
#include "standin_media.h"
#include "standin_media_pool.h"
#include "standin_media_store.h"
#include "standin_video_script.h"

#include <QtTest>

#include <clocale>

namespace {
// In milliseconds, and a ceiling rather than a delay: the waits that use it poll a condition and
// end as soon as it holds.
constexpr int kWait = 20000;

using Headers = AppVideoController::Headers;

// The heights are fixed at 360 and 720 whatever `tiers` holds, so a height can be on offer while
// its tier URL is empty or absent. That is the case in which the tier's address has to be derived
// from the stream.
VideoInfoEntity infoWith(QMap<qint64, QString> tiers, std::optional<QString> hls) {
    VideoInfoEntity info;
    info.hlsUrl = std::move(hls);
    info.availableHeights = {360, 720};
    info.tierMasterUrls = std::move(tiers);
    return info;
}

// Messages of the application's category, for the diagnostic line.
QStringList g_appLines;
// The handler that was active before `capture`, null until `initTestCase` installs it. Messages
// are passed on to it, so collecting lines does not take them out of the test log.
QtMessageHandler g_previous = nullptr;
// Qt hands over the bare message here, without the prefix of the output pattern, which is why the
// tests can compare whole lines. Other categories are forwarded but not kept.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "quillane.app")
        g_appLines.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

// The stand-in with one signed-in account and one clip, the gallery's use cases over the real HTTP
// client, and players that note what they were given.
struct Fixture {
    // Declared first and so destroyed last: the server is still there while the client and the
    // repository built on it are torn down.
    StandinBench bench;
    TestApiClient api;
    std::shared_ptr<GlobalGalleryRepositoryImpl> repository;
    qint64 id = 0;
    QString hlsUrl;
    QString fileUrl;
    // One entry for each call of the player factory, in call order and written before the player
    // has opened anything. A candidate that fails is therefore listed too, which is how the tests
    // read the order of the attempts.
    QList<QPair<QUrl, Headers>> opened;

    // With `signedIn` false only the client's token store stays empty; the account, its token and
    // the clip still exist on the server, so a refusal comes from the missing token and not from
    // missing data. `pool` picks the clip and with it the duration.
    explicit Fixture(bool signedIn = true, int pool = 0) {
        if (signedIn)
            await(api.tokens->setAuthToken(bench.token));
        const QUrl base = bench.server.baseUrl();
        auto gallery = std::make_shared<GalleryApi>(api.makeClient(base), base.toString());
        repository = std::make_shared<GlobalGalleryRepositoryImpl>(gallery, nullptr);
        auto& media = bench.server.state<StandinMediaStore>();
        StandinMediaRecord clip;
        clip.video = true;
        clip.pool = quint8(pool);
        clip.durationSec = StandinMediaPool::clipDurationSec(pool);
        clip.shotAtSecs = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC).toSecsSinceEpoch();
        id = media.addMedia(media.personalSpace(bench.accountId), clip);
        // Made before any player's clock starts.
        if (bench.server.state<StandinMediaPool>().hlsFolder(pool).isEmpty())
            qFatal("no clip: is ffmpeg installed?");
        const QJsonObject json = standinMediaJson(media, *media.find(id), base.toString(), {});
        hlsUrl = json.value(QStringLiteral("hls_url")).toString();
        fileUrl = json.value(QStringLiteral("file_url")).toString();
    }

    QString path(const QString& url) const { return QUrl(url).path(); }
    // Only the path, because faults and logged requests are looked up by path. For id 7 and height
    // 720 it gives /video/7/hls/720/master.m3u8.
    QString tierPath(int height) const {
        return QStringLiteral("/video/%1/hls/%2/master.m3u8").arg(id).arg(height);
    }

    // The use cases and the token store are captured as shared pointers, so the callbacks keep
    // them alive after this method returns. The player factory captures the fixture itself, so a
    // state made from these callbacks must be destroyed before the fixture; the tests ensure this
    // by declaring the state after it.
    MediaViewerVideoState::Deps deps() {
        MediaViewerVideoState::Deps d;
        auto info = std::make_shared<GetVideoInfoUsecase>(repository);
        auto quality = std::make_shared<RequestVideoQualityUsecase>(repository);
        auto tokens = api.tokens;
        d.videoInfo = [info](qint64 fileId) { return (*info)(fileId); };
        d.requestHd = [quality](qint64 fileId) {
            RequestVideoQualityParams params;
            params.fileId = fileId;
            return (*quality)(params);
        };
        d.token = [tokens] { return tokens->getAuthToken(); };
        const QUrl origin = bench.server.baseUrl();
        d.players = [this, origin](QUrl url, Headers headers) {
            // The headers are copied into the record first, because the call that creates the
            // player moves them away.
            opened.append({url, headers});
            VideoPlayerOptions options;
            // The null outputs let libmpv decode and advance its clock without a window or a sound
            // device, so the positions the tests wait for are those of real playback.
            options.videoOutput = QStringLiteral("null");
            options.audioOutput = QStringLiteral("null");
            options.trustedOrigin = [origin] { return origin; };
            return AppVideoController::network(url, std::move(headers), options);
        };
        return d;
    }

    std::unique_ptr<MediaViewerVideoState> start(bool withStream = true) {
        auto state = std::make_unique<MediaViewerVideoState>(deps());
        // The id travels as a double, the number type of QML and JavaScript, and the state has to
        // turn it back into the integer id that appears in the request paths.
        state->setFile(QVariantMap{{QStringLiteral("id"), double(id)},
                                   {QStringLiteral("hlsUrl"), withStream ? hlsUrl : QString()},
                                   {QStringLiteral("fileUrl"), fileUrl}});
        return state;
    }

    // Host and query are dropped, so the result can be compared directly with `path()` and
    // `tierPath()`.
    QStringList openedPaths() const {
        QStringList out;
        for (const auto& [url, headers] : opened)
            out.append(url.path());
        return out;
    }
    // Call this before the path is requested: the fault only affects requests that arrive after it
    // is set.
    void fail(const QString& path) {
        StandinFault fault;
        fault.status = 404;
        bench.server.setFault(path, fault);
    }
};

// A failure ends the wait as well, so a source that cannot be opened gives false at once instead
// of after the full 20 seconds. After a quality switch this works only because the switch clears
// `opened()` before it returns; otherwise the old player's flag would satisfy the wait
// immediately.
bool waitOpened(MediaViewerVideoState& state) {
    return QTest::qWaitFor([&] { return state.opened() || state.failed(); }, kWait) && state.opened();
}
} // namespace

class TestViewerVideoState : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // libmpv refuses to create a player unless LC_NUMERIC is "C", and on Unix the Qt
        // application object adopts the locale of the environment. This slot runs after that
        // object exists, so the setting is not overwritten.
        std::setlocale(LC_NUMERIC, "C");
        // Category rules are applied before a message reaches the handler, so a disabled debug
        // line would never get to `capture`.
        QLoggingCategory::setFilterRules(QStringLiteral("quillane.app.debug=true"));
        g_previous = qInstallMessageHandler(capture);
    }

    // The expected lists fix the order of the attempts: the chosen tier, then the adaptive stream,
    // then the original file. An entry without an address is left out rather than kept as an empty
    // candidate.
    void candidates_data() {
        QTest::addColumn<int>("height"); // -1: Auto
        QTest::addColumn<bool>("infoLoaded");
        QTest::addColumn<QString>("tier720"); // the server's tier URL for 720 ("" none)
        QTest::addColumn<QString>("hls");
        QTest::addColumn<QStringList>("expected");
        const QString hls = QStringLiteral("http://s/video/7/hls/index.m3u8");
        const QString file = QStringLiteral("http://s/media/7/original");
        QTest::newRow("chosen tier with the information")
            << 720 << true << "http://cdn/t720.m3u8" << hls << QStringList{"http://cdn/t720.m3u8", hls, file};
        // 360 is on offer but its tier URL is empty, so the address is built from the stream's:
        // index.m3u8 gives way to 360/master.m3u8 in the same folder.
        QTest::newRow("tier without a URL: derived from the stream")
            << 360 << true << "http://cdn/t720.m3u8" << hls
            << QStringList{"http://s/video/7/hls/360/master.m3u8", hls, file};
        // The information still carries a stream address in this row, yet only the file is
        // expected: the address passed for the file decides, not the one inside the information.
        QTest::newRow("no stream") << -1 << true << ""
                                   << "" << QStringList{file};
        // Until the information has arrived a chosen height adds no candidate, not even a derived
        // one. `fallbacks` therefore waits for it before switching.
        QTest::newRow("a height but no information")
            << 720 << false << "http://cdn/t720.m3u8" << hls << QStringList{hls, file};
        QTest::newRow("Auto") << -1 << true << "http://cdn/t720.m3u8" << hls << QStringList{hls, file};
    }
    void candidates() {
        QFETCH(int, height);
        QFETCH(bool, infoLoaded);
        QFETCH(QString, tier720);
        QFETCH(QString, hls);
        QFETCH(QStringList, expected);
        QMap<qint64, QString> tiers;
        if (!tier720.isEmpty())
            tiers.insert(720, tier720);
        // Present with an empty value, which differs from an absent key only inside the map; the
        // 360 row expects it to count as having no URL.
        tiers.insert(360, QString());
        const std::optional<VideoInfoEntity> info =
            infoLoaded ? std::optional(infoWith(tiers, QStringLiteral("http://s/video/7/hls/index.m3u8")))
                       : std::nullopt;
        // -1 in the table stands for no chosen height, since the state expresses Auto as an empty
        // optional.
        const auto chosen = height < 0 ? std::nullopt : std::optional<qint64>(height);
        QCOMPARE(MediaViewerVideoState::sourceCandidates(chosen, info, hls,
                                                         QStringLiteral("http://s/media/7/original")),
                 expected);
    }

    // With a token every request of the stream reaches the server signed, through the relay; without
    // one the player gets no header at all (and the guarded routes refuse it).
    void bearerHeader_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("token stored") << true;
        QTest::newRow("no token") << false;
    }
    void bearerHeader() {
        QFETCH(bool, signedIn);
        Fixture f(signedIn);
        // The list is global and still holds lines from fixtures of earlier rows; without clearing
        // it, `last()` could return one of those.
        g_appLines.clear();
        auto state = f.start();
        QVERIFY(QTest::qWaitFor([&] { return state->opened() || state->failed(); }, kWait));
        QVERIFY(!f.opened.isEmpty());
        for (const auto& [url, headers] : f.opened) {
            if (signedIn)
                QCOMPARE(headers, (Headers{{"Authorization", "Bearer " + f.bench.token.toUtf8()}}));
            else
                QVERIFY(headers.isEmpty());
        }
        // No height is chosen, so the attempts are the stream and then the file. The request for
        // the information is refused independently of the players and may be answered after them,
        // hence the separate wait for its log line. Only the start of that line is compared,
        // because the text after the colon depends on the error.
        if (!signedIn) {
            QVERIFY(state->failed());
            QCOMPARE(f.openedPaths(), (QStringList{f.path(f.hlsUrl), f.path(f.fileUrl)}));
            QVERIFY(QTest::qWaitFor([&] { return !g_appLines.isEmpty(); }, kWait));
            QVERIFY(g_appLines.last().startsWith(QStringLiteral("video-info FAILED id=%1: ").arg(f.id)));
            QVERIFY(!state->hasVideoInfo());
            return;
        }
        QVERIFY(state->opened());
        // Playing past half a second ensures that media data has been fetched before the request
        // log is examined; `opened()` alone would not show that.
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().positionMs() > 500, kWait);
        int streamRequests = 0;
        for (const StandinRequest& r : f.bench.server.requests()) {
            // Keeps the playlists and segments below /video/<id>/ and skips the API calls and the
            // original file, which have other paths.
            if (!r.path.startsWith(QStringLiteral("/video/%1/").arg(f.id)))
                continue;
            ++streamRequests;
            QCOMPARE(r.header("Authorization"), "Bearer " + f.bench.token.toUtf8());
        }
        QVERIFY(streamRequests >= 3); // the master, a rendition's playlist, its segments
        // The diagnostic line names the heights, the tiers and both statuses, and no address.
        QTRY_VERIFY_WITH_TIMEOUT(state->hasVideoInfo(), kWait);
        QVERIFY(!g_appLines.isEmpty());
        const QString line = g_appLines.last();
        QCOMPARE(line, QStringLiteral("video-info id=%1 heights=[360,720] tiers=[720] hls_status=ready "
                                      "hd_status=none")
                           .arg(f.id));
    }

    // A failing candidate hands over to the next; the chosen height stays what the user chose.
    void fallbacks_data() {
        QTest::addColumn<QStringList>("failing"); // "tier", "hls", "file"
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("expectedOpen"); // "hls", "file", "" (none)
        QTest::newRow("stream 404 opens the file") << QStringList{"hls"} << -1 << "file";
        QTest::newRow("720 tier 404 opens the stream") << QStringList{"tier"} << 720 << "hls";
        QTest::newRow("all three fail") << QStringList{"tier", "hls", "file"} << 720 << "";
    }
    // Playback starts on Auto first and only then switches, as a user would. In the row where all
    // three fail, the start has already failed through the stream and the file before the 720 tier
    // is chosen.
    void fallbacks() {
        QFETCH(QStringList, failing);
        QFETCH(int, height);
        QFETCH(QString, expectedOpen);
        Fixture f;
        for (const QString& which : failing)
            f.fail(which == QLatin1String("tier")  ? f.tierPath(720)
                   : which == QLatin1String("hls") ? f.path(f.hlsUrl)
                                                   : f.path(f.fileUrl));
        auto state = f.start();
        QVERIFY(QTest::qWaitFor([&] { return state->opened() || state->failed(); }, kWait));
        // A switch made before the information arrives would have no tier to try, and the 720 rows
        // would then start with the stream.
        QTRY_VERIFY_WITH_TIMEOUT(state->hasVideoInfo(), kWait);
        if (height >= 0) {
            // Drops the attempts made on Auto, so the list afterwards holds those of the switch
            // alone: tier, stream, file in the last row.
            f.opened.clear();
            state->switchQuality(height);
        }
        QVERIFY(QTest::qWaitFor([&] { return state->opened() || state->failed(); }, kWait));
        // Falling back changes what is played, not what was chosen: with 720 chosen and the stream
        // playing, this is still 720.
        QCOMPARE(state->selectedHeight(), height < 0 ? std::nullopt : std::optional<qint64>(height));
        if (expectedOpen.isEmpty()) {
            QVERIFY(state->failed());
            QVERIFY(!state->controller());
            QCOMPARE(f.openedPaths(), (QStringList{f.tierPath(720), f.path(f.hlsUrl), f.path(f.fileUrl)}));
            return;
        }
        QVERIFY(state->opened());
        QCOMPARE(f.openedPaths().last(), f.path(expectedOpen == QLatin1String("hls") ? f.hlsUrl : f.fileUrl));
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().positionMs() > 300, kWait);
        // The sheet still marks the chosen row.
        const QVariantList rows =
            state->qualitySheet(QStringLiteral("Auto")).value(QStringLiteral("rows")).toList();
        for (const QVariant& row : rows) {
            const QVariantMap r = row.toMap();
            // The Auto row has to carry -1 as its height for this to hold, so that exactly that
            // row is expected to be marked when nothing was chosen.
            QCOMPARE(r.value("selected").toBool(), qint64(r.value("height").toDouble()) == height);
        }
    }

    void qualitySwitch() {
        Fixture f(true, 3); // the 10 s clip
        auto state = f.start();
        QVERIFY(waitOpened(*state));
        QTRY_VERIFY_WITH_TIMEOUT(state->hasVideoInfo(), kWait);
        QCOMPARE(f.openedPaths(), QStringList{f.path(f.hlsUrl)});

        // Auto while on Auto: nothing reopens.
        AppVideoController* first = state->controller();
        // The same controller pointer and an unchanged number of factory calls show together that
        // the running player was neither replaced nor restarted.
        state->switchQuality(-1);
        QCOMPARE(state->controller(), first);
        QCOMPARE(f.opened.size(), 1);

        // 720 at 0:04: the 720 tier from about 0:04 on.
        QTRY_VERIFY_WITH_TIMEOUT(first->value().positionMs() >= 4000, kWait);
        state->switchQuality(720);
        // The old player is gone as soon as the call returns, not when the new one is ready.
        // Callers must expect a null controller in between.
        QVERIFY(!state->opened());
        QVERIFY(!state->controller());
        QVERIFY(waitOpened(*state));
        QCOMPARE(f.openedPaths().last(), f.tierPath(720));
        QCOMPARE(state->selectedHeight(), std::optional<qint64>(720));
        AppVideoController* tier = state->controller();
        // Collects positions that would betray a start from the beginning. 0 is left out because a
        // player can report it before it has a position, and the limit of 3500 leaves 500 ms below
        // the 4000 reached before the switch for a seek that lands early.
        QList<qint64> early;
        connect(tier, &AppVideoController::valueChanged, this, [&] {
            const qint64 p = tier->value().positionMs();
            if (p > 0 && p < 3500)
                early.append(p);
        });
        // Waiting for 4500 lets the tier play on for a while, so a brief start at 0:00 would have
        // been recorded by the time the list is checked.
        QTRY_VERIFY_WITH_TIMEOUT(tier->value().positionMs() >= 4500, kWait);
        QVERIFY2(early.isEmpty(), qPrintable(QString::number(early.value(0))));
        QVERIFY(!f.bench.server.requestsTo(f.tierPath(720)).isEmpty());

        // Auto afterwards: the stream without a tier.
        state->switchQuality(-1);
        QVERIFY(waitOpened(*state));
        QCOMPARE(f.openedPaths().last(), f.path(f.hlsUrl));
        // Stream, tier, stream: a fallback or a needless reopening on the way would make the count
        // higher.
        QCOMPARE(f.opened.size(), 3);
    }

    // The end is reported once per opened player, however often the video plays again.
    void endOfVideo() {
        Fixture f; // the 4 s clip
        auto state = f.start();
        // Connected before the player opens, so that no report can be missed.
        QSignalSpy ends(state.get(), &MediaViewerVideoState::videoEnded);
        QVERIFY(waitOpened(*state));
        MediaViewerVideoControls controls(QtTimerScheduler::shared());
        controls.setController(state->controller());
        QTRY_VERIFY_WITH_TIMEOUT(ends.size() == 1, kWait);
        QVERIFY(controls.shown()); // back at the end
        // Play again: from 0:00, and no second report.
        controls.togglePlayPause();
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().isPlaying, kWait);
        // In a 4 s clip a position between 0 and 2000 can only come from a restart; a player still
        // standing at the end would report about 4000.
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().positionMs() < 2000 &&
                                     state->controller()->value().positionMs() > 0,
                                 kWait);
        QTRY_VERIFY_WITH_TIMEOUT(state->controller()->value().isCompleted, kWait);
        // Gives a wrong second report time to arrive, since nothing can be polled for a signal
        // that must not come.
        QTest::qWait(100);
        QCOMPARE(ends.size(), 1);
        // A new player (another quality) reports its own end.
        state->switchQuality(720);
        QVERIFY(waitOpened(*state));
        // The limit of one report belongs to the player and not to the file, so the count goes
        // from 1 to 2 here.
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 2, kWait);
    }

    // The server's answer alone decides the control. Text that is not recognised counts as
    // processing, so the button is not offered again, while an HTTP error leaves the button for
    // another try.
    void hdAnswers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("errorStatus");
        QTest::addColumn<int>("hd"); // MediaViewerVideoState::HdControl afterwards
        QTest::newRow("ready") << "ready" << 0 << int(MediaViewerVideoState::HdControl::None);
        QTest::newRow("not needed") << "not_needed" << 0 << int(MediaViewerVideoState::HdControl::None);
        QTest::newRow("processing") << "processing" << 0 << int(MediaViewerVideoState::HdControl::Processing);
        QTest::newRow("unknown text")
            << "queued-somewhere" << 0 << int(MediaViewerVideoState::HdControl::Processing);
        QTest::newRow("error: the button again")
            << "" << 500 << int(MediaViewerVideoState::HdControl::Button);
    }
    void hdAnswers() {
        QFETCH(QString, answer);
        QFETCH(int, errorStatus);
        QFETCH(int, hd);
        Fixture f;
        // The script is set before the state exists, so the answer is in place whenever the
        // request arrives.
        auto& script = f.bench.server.state<StandinVideoScript>();
        script.qualityAnswer = answer;
        script.qualityErrorStatus = errorStatus;
        auto state = f.start();
        QTRY_VERIFY_WITH_TIMEOUT(state->hasVideoInfo(), kWait);
        // The starting point of every row: status none and no 1080 among the heights offers the
        // button, which makes a later None or Processing the effect of the answer.
        QCOMPARE(state->qualitySheet({}).value("hd").toInt(), int(MediaViewerVideoState::HdControl::Button));
        const QList<qint64> heights = state->videoInfo()->availableHeights;
        QSignalSpy changes(state.get(), &MediaViewerVideoState::changed);
        state->requestHd();
        const QString path = QStringLiteral("/video/%1/request-quality").arg(f.id);
        QTRY_VERIFY_WITH_TIMEOUT(!f.bench.server.requestsTo(path).isEmpty(), kWait);
        QCOMPARE(f.bench.server.requestsTo(path).first().json().toObject(), (QJsonObject{{"height", 1080}}));
        // After an error the expected control equals the one shown before, so there is no change
        // to wait for and a fixed pause takes its place.
        if (errorStatus == 0)
            QTRY_VERIFY_WITH_TIMEOUT(changes.size() > 0, kWait);
        else
            QTest::qWait(300);
        QCOMPARE(state->qualitySheet({}).value("hd").toInt(), hd);
        QCOMPARE(state->videoInfo()->availableHeights, heights); // nothing reloaded
        // The one request is the initial load; the answer to the Full HD request is applied to the
        // information already held.
        QCOMPARE(f.bench.server.requestsTo(QStringLiteral("/gallery/video-info/%1").arg(f.id)).size(), 1);
    }

    // Leaving while the player opens: the late player is released and nothing is installed.
    void leavingWhileOpening() {
        Fixture f;
        StandinFault slow;
        slow.delayMs = 600;
        f.bench.server.setFault(f.path(f.hlsUrl), slow);
        auto state = f.start();
        // The factory has been called but the playlist is held back for 600 ms, so the release
        // below falls into the time in which the player is opening.
        QTRY_VERIFY_WITH_TIMEOUT(f.opened.size() == 1, kWait);
        state->release();
        // Well beyond the 600 ms delay, so the late result has arrived by the time the state is
        // checked.
        QTest::qWait(1500);
        QVERIFY(!state->controller());
        QVERIFY(!state->opened());
        QCOMPARE(f.opened.size(), 1); // no later candidate either
    }

    // `selectedRow` counts from the Auto row at 0. In the first row 720 is current and the list
    // reads Auto, 1080p, 720p, 480p, so the mark is at 2.
    void sheetRows_data() {
        QTest::addColumn<QList<qint64>>("heights");
        QTest::addColumn<QString>("hdStatus");
        QTest::addColumn<int>("current"); // -1: Auto
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<int>("hd");
        using H = MediaViewerVideoState::HdControl;
        QTest::newRow("highest first, no Full HD offer beside 1080")
            << QList<qint64>{480, 1080, 720} << "none" << 720 << QStringList{"Auto", "1080p", "720p", "480p"}
            << 2 << int(H::None);
        QTest::newRow("no heights: Auto and the button")
            << QList<qint64>{} << "none" << -1 << QStringList{"Auto"} << 0 << int(H::Button);
        // A ready status removes the offer even though 1080 is not among the heights: the status
        // counts as well as the list.
        QTest::newRow("ready with only 720: no control")
            << QList<qint64>{720} << "ready" << -1 << QStringList{"Auto", "720p"} << 0 << int(H::None);
        QTest::newRow("processing: the processing line")
            << QList<qint64>{720} << "processing" << -1 << QStringList{"Auto", "720p"} << 0
            << int(H::Processing);
        QTest::newRow("not needed: no control")
            << QList<qint64>{360} << "not_needed" << 360 << QStringList{"Auto", "360p"} << 1 << int(H::None);
        // Equal heights are sorted next to each other and not merged, so {720, 360, 720} gives
        // four rows including Auto.
        QTest::newRow("duplicates kept")
            << QList<qint64>{720, 360, 720} << "none" << -1 << QStringList{"Auto", "720p", "720p", "360p"}
            << 0 << int(H::Button);
    }
    // Both functions under test are static and work on a plain entity, so neither server nor
    // player is needed. The status goes through `hdStatusFromText`, so its mapping is checked
    // along with the rows.
    void sheetRows() {
        QFETCH(QList<qint64>, heights);
        QFETCH(QString, hdStatus);
        QFETCH(int, current);
        QFETCH(QStringList, labels);
        QFETCH(int, selectedRow);
        QFETCH(int, hd);
        VideoInfoEntity info;
        info.availableHeights = heights;
        info.hdStatus = hdStatusFromText(hdStatus);
        const auto rows = MediaViewerVideoState::qualityRows(
            info, current < 0 ? std::nullopt : std::optional<qint64>(current), QStringLiteral("Auto"));
        QStringList shown;
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantMap row = rows[i].toMap();
            shown.append(row.value("label").toString());
            QCOMPARE(row.value("selected").toBool(), i == selectedRow);
        }
        QCOMPARE(shown, labels);
        QCOMPARE(int(MediaViewerVideoState::hdControl(info)), hd);
    }
};

// A core application without a GUI is enough, because the players here use null outputs.
QTEST_GUILESS_MAIN(TestViewerVideoState)
#include "tst_viewer_video_state.moc"
