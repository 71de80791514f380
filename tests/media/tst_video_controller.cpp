/*
 * Runs the video controller and its loopback stream relay against real media: a one-second clip
 * made once with ffmpeg, then played from disk or served by a local HTTP server that records the
 * requests it gets. Playback tests take a controller from a factory, await initialize(), drive it
 * and poll its value, because the player reports its state asynchronously. Relay tests leave the
 * player out: they open a stream on the StreamProxy, fetch the returned address and compare the
 * answer with what the server saw. That proxy is one instance for the whole process, so the relay
 * tests close their streams and the seek test counts from a starting figure.
 */
#include "async_test.h"
#include "media_test_server.h"

#include "core/video_controller/app_video_controller.h"
#include "core/video_controller/stream_proxy.h"
#include "core/video_controller/video_player_app_video_controller.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

namespace {
// Null outputs let the player decode and keep time without a display or sound device. The origin
// is handed over as a callback that captures a copy, so it stays valid after this function
// returns; with no origin given the callback keeps its default.
VideoPlayerOptions headless(QUrl origin = {}) {
    VideoPlayerOptions options;
    options.videoOutput = QStringLiteral("null");
    options.audioOutput = QStringLiteral("null");
    if (!origin.isEmpty())
        options.trustedOrigin = [origin] { return origin; };
    return options;
}

// Headers are kept as raw bytes so tests can compare them exactly. A status of 0 means no HTTP
// response came back.
struct Fetched {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray contentLength;
    QByteArray contentRange;
    QByteArray acceptRanges;
};

// One GET as the player would send it, redirects left to the relay.
Fetched fetch(const QUrl& url, const QByteArray& range = {}) {
    // Declared before the reply so that it is destroyed after it: the manager is the reply's
    // parent and would otherwise delete it first, leaving the unique_ptr to delete it again.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // If Qt followed redirects itself, a 302 handed on by the relay would look like a final
    // answer. With the manual policy it shows up as the status.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A marker that relayPassesRangesOn looks for at the server, to show that request headers
    // besides Range get through the relay.
    request.setRawHeader("X-Probe", "kept");
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    // A reply that has already finished does not signal again, so waiting on it would use up the
    // full 15 s. The outcome of the wait is not checked here: without a response the status reads
    // 0, which matches none of the callers' expected codes.
    if (!reply->isFinished())
        done.wait(15000);
    Fetched out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.contentType = reply->rawHeader("Content-Type");
    out.contentLength = reply->rawHeader("Content-Length");
    out.contentRange = reply->rawHeader("Content-Range");
    out.acceptRanges = reply->rawHeader("Accept-Ranges");
    return out;
}

// Asks the mpv core itself, so a test sees what reached the player and not just what the
// controller remembers. The cast is unchecked and relies on the factories creating a
// VideoPlayerAppVideoController. Call it between initialize() and dispose(), as core() is null
// after the latter.
double mpvVolume(AppVideoController& controller) {
    auto* player = static_cast<VideoPlayerAppVideoController*>(&controller);
    // Outside the expected range of 0 to 100, so a failed read cannot pass for a muted player.
    double volume = -1;
    mpv_get_property(player->core()->handle(), "volume", MPV_FORMAT_DOUBLE, &volume);
    return volume;
}
} // namespace

// Qt Test calls initTestCase first and then the other private slots in turn. A slot with a _data
// twin runs once per row, and each run builds its own controller or servers, so the clip and the
// process-wide relay are what the runs share.
class VideoControllerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Written once by initTestCase and just read afterwards. It lies inside m_tmp, so it is
    // deleted together with the test object.
    QString m_clip;

private slots:
    void initTestCase() {
        // libmpv refuses to create a player unless the numeric locale is "C". The Qt application
        // object takes the locale from the environment, so this has to come after its
        // construction.
        std::setlocale(LC_NUMERIC, "C");
        m_clip = m_tmp.path() + QStringLiteral("/clip.mp4");
        QProcess ffmpeg;
        // The later checks depend on these numbers: one second gives a duration near 1000 ms, and
        // 160x120 gives an aspect ratio of 4:3. The faststart flag moves the index to the front,
        // so a player reading over HTTP finds it without first fetching the end.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=1:size=160x120:rate=25"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                      QStringLiteral("-y"), m_clip});
        // False also when ffmpeg is not installed. A failure in initTestCase makes Qt Test skip
        // the remaining tests, so they need not check for the clip again.
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        QVERIFY(QFileInfo(m_clip).size() > 0);
    }

    void startsWithTheStartingValue() {
        auto controller = AppVideoController::file(m_clip, headless());
        // Taken before initialize(), so these are the defaults a view would show while loading.
        // The ratio 1.777… is 16/9, a placeholder until the real picture size is known.
        const AppVideoValue value = controller->value();
        QVERIFY(!value.isInitialized);
        QVERIFY(!value.isPlaying);
        QVERIFY(!value.isCompleted);
        QCOMPARE(value.positionMs(), 0);
        QCOMPARE(value.durationMs(), 0);
        QCOMPARE(value.aspectRatio, 1.7777777777777777);
    }

    void playsAClipToItsEnd() {
        auto controller = AppVideoController::file(m_clip, headless());
        // Attached before initialize() so that changes made during it are counted.
        QSignalSpy changes(controller.get(), &AppVideoController::valueChanged);
        const Result<void> ready = awaitAny(controller->initialize());
        // The description may be evaluated even when the check passes, so failure() is read only
        // if there is one.
        QVERIFY2(ready.ok(), qPrintable(ready.ok() ? QString() : ready.failure().message));
        QVERIFY(controller->value().isInitialized);
        QVERIFY(!changes.isEmpty());
        // Polled because the duration may arrive after initialize() has completed. The check after
        // it accepts 900 to 1100 ms, since containers round the length.
        QTRY_VERIFY(controller->value().durationMs() > 0);
        QVERIFY(qAbs(controller->value().durationMs() - 1000) <= 100);
        // The target is 1.3333 and the placeholder 1.7778, so a tolerance of 1e-4 can be met only
        // once the real picture size has come through.
        QTRY_VERIFY(qAbs(controller->value().aspectRatio - 160.0 / 120.0) < 1e-4);
        QVERIFY(!controller->value().isCompleted);
        controller->play();
        QTRY_VERIFY(controller->value().isPlaying);
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().isCompleted, 15000);
        QVERIFY(!controller->value().isPlaying);
        // An exact match, though the last of 25 frames starts at 24 × 40 = 960 ms. Completion
        // therefore has to put the position on the duration and not leave it at the last reported
        // time.
        QCOMPARE(controller->value().positionMs(), controller->value().durationMs());
        controller->dispose();
    }

    void pausedBeforeTheEndIsNotCompleted() {
        auto controller = AppVideoController::file(m_clip, headless());
        QVERIFY(awaitAny(controller->initialize()).ok());
        // At 25 frames a second the frames start at 0, 40, … 960 ms, so this is the last one.
        // Being there while paused must not count as completed. The bound of 900 leaves room for a
        // seek that lands a frame early.
        controller->seekTo(960);
        QTRY_VERIFY(controller->value().positionMs() >= 900);
        QVERIFY(!controller->value().isPlaying);
        QVERIFY(!controller->value().isCompleted);
    }

    void missingFileFailsToInitialise() {
        auto controller = AppVideoController::file(m_tmp.path() + QStringLiteral("/none.mp4"), headless());
        // The failure arrives as a Result from the awaited task, and isInitialized must stay false
        // so a view does not treat the controller as ready.
        QVERIFY(!awaitAny(controller->initialize()).ok());
        QVERIFY(!controller->value().isInitialized);
    }

    void unreadableSourceFailsToInitialise() {
        const QString junk = m_tmp.path() + QStringLiteral("/junk.mp4");
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists and can be read, so the failure has to come from its content, unlike the
        // missing file above.
        file.write(QByteArray(4096, 'j'));
        file.close();
        auto controller = AppVideoController::file(junk, headless());
        QVERIFY(!awaitAny(controller->initialize()).ok());
    }

    void onlyWebAddressesAreOpened_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("player protocol") << "av://lavfi:testsrc";
        QTest::newRow("no host") << "http:///x.m3u8";
    }
    void onlyWebAddressesAreOpened() {
        QFETCH(QString, url);
        auto controller = AppVideoController::network(QUrl(url), {}, headless());
        QVERIFY(!awaitAny(controller->initialize()).ok());
    }

    void volumeIsClamped_data() {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("expected");
        // The controller's scale runs from 0 to 1 and mpv's from 0 to 100: 1.5 is cut to 1.0 and
        // reaches mpv as 100, while 0.25 passes unchanged and arrives as 25.
        QTest::newRow("above") << 1.5 << 1.0;
        QTest::newRow("below") << -1.0 << 0.0;
        QTest::newRow("inside") << 0.25 << 0.25;
    }
    void volumeIsClamped() {
        QFETCH(double, given);
        QFETCH(double, expected);
        auto controller = AppVideoController::file(m_clip, headless());
        QVERIFY(awaitAny(controller->initialize()).ok());
        controller->setVolume(given);
        // The controller's own figure must be right at once, while the one in mpv is polled
        // because it may follow a little later.
        QCOMPARE(static_cast<VideoPlayerAppVideoController*>(controller.get())->volume(), expected);
        QTRY_COMPARE(mpvVolume(*controller), expected * 100);
    }

    void bearerGoesOnlyToTheServer_data() {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("server") << true;
        QTest::newRow("elsewhere") << false;
    }
    void bearerGoesOnlyToTheServer() {
        QFETCH(bool, sameOrigin);
        MediaTestServer server;
        QFile clip(m_clip);
        QVERIFY(clip.open(QIODevice::ReadOnly));
        server.answers.insert(QStringLiteral("/v/clip.mp4"), {200, clip.readAll(), "video/mp4"});
        // The clip comes from the local server in both rows; what changes is the origin the
        // controller is told about. In the second row that is another host, which makes the local
        // server the outsider.
        const QUrl origin = sameOrigin ? server.origin() : QUrl(QStringLiteral("https://photos.example"));
        auto controller = AppVideoController::network(
            QUrl(server.url(QStringLiteral("/v/clip.mp4"))),
            {{"Authorization", "Bearer tok-9"}, {"Accept-Language", "de"}}, headless(origin));
        const Result<void> ready = awaitAny(controller->initialize());
        QVERIFY2(ready.ok(), qPrintable(ready.ok() ? QString() : ready.failure().message));
        QTRY_VERIFY(controller->value().durationMs() > 0);
        // Without a request the loop below would check nothing and still pass.
        QVERIFY(!server.seen.isEmpty());
        for (const auto& request : server.seen) {
            QCOMPARE(request.header("Accept-Language"), QByteArray("de"));
            // Accept-Language must arrive in both rows, so withholding the token must not drop the
            // other headers with it.
            QCOMPARE(request.hasHeader("Authorization"), sameOrigin);
            if (sameOrigin)
                QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
        }
        controller->dispose();
    }

    void streamPartsElsewhereGetNoBearer() {
        // An HLS playlist on the server: its first segment beside it (relative), the others on another
        // origin (absolute).
        QTemporaryDir hls;
        // Segments can be cut only at keyframes. One every 5 frames is one every 0.2 s, so the
        // requested 0.4 s can be met and the one-second clip gives about three segments, enough
        // for one local and at least one remote.
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=1:size=160x120:rate=25"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("5"),
                      QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"),
                      QStringLiteral("0.4"), QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
                      hls.filePath(QStringLiteral("clip.m3u8"))});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        MediaTestServer server;
        // Two servers running at once cannot share an address and port, so they count as different
        // origins.
        MediaTestServer elsewhere;
        QFile playlistFile(hls.filePath(QStringLiteral("clip.m3u8")));
        QVERIFY(playlistFile.open(QIODevice::ReadOnly));
        QByteArray playlist;
        QStringList local;
        QStringList remote;
        // Lines ending in .ts name segments, and the rest pass through unchanged. For example
        // clip0.ts stays relative and is served under /v/, while clip1.ts is served by the other
        // server under /seg/ and its line becomes that absolute address.
        for (QByteArray line : playlistFile.readAll().split('\n')) {
            if (line.endsWith(".ts")) {
                const QString name = QString::fromUtf8(line);
                QFile segment(hls.filePath(name));
                QVERIFY(segment.open(QIODevice::ReadOnly));
                if (local.isEmpty()) {
                    local.append(QStringLiteral("/v/") + name);
                    server.answers.insert(local.last(), {200, segment.readAll(), "video/mp2t"});
                } else {
                    remote.append(QStringLiteral("/seg/") + name);
                    elsewhere.answers.insert(remote.last(), {200, segment.readAll(), "video/mp2t"});
                    line = elsewhere.url(remote.last()).toUtf8();
                }
            }
            // split() removed the newline, so it is put back. The empty piece after the last
            // newline adds a blank line, which playlist readers ignore.
            playlist += line + '\n';
        }
        QVERIFY(!local.isEmpty());
        // With no remote segment the checks on the other server would have nothing to look at.
        QVERIFY(!remote.isEmpty());
        server.answers.insert(QStringLiteral("/v/clip.m3u8"),
                              {200, playlist, "application/vnd.apple.mpegurl"});
        auto controller =
            AppVideoController::network(QUrl(server.url(QStringLiteral("/v/clip.m3u8"))),
                                        {{"Authorization", "Bearer tok-9"}}, headless(server.origin()));
        const Result<void> ready = awaitAny(controller->initialize());
        QVERIFY2(ready.ok(), qPrintable(ready.ok() ? QString() : ready.failure().message));
        // A header set on the player goes out with every part it fetches, those on other origins
        // included. The token therefore has to be missing here and be added by the relay for
        // requests to the origin.
        QVERIFY(!static_cast<VideoPlayerAppVideoController*>(controller.get())
                     ->requestHeaders()
                     .contains(qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-9"))));
        // Playing to the end makes the player fetch all segments, which the counts below depend
        // on.
        controller->play();
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().isCompleted, 15000);
        QVERIFY(server.count(QStringLiteral("/v/clip.m3u8")) > 0);
        QVERIFY(server.count(local.first()) > 0);
        for (const QString& path : remote)
            QVERIFY2(elsewhere.count(path) > 0, qPrintable(path));
        for (const auto& request : server.seen)
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
        for (const auto& request : elsewhere.seen)
            QVERIFY2(!request.hasHeader("Authorization"), qPrintable(request.path));
        controller->dispose();
    }

    void seeksThroughTheRelay() {
        MediaTestServer server;
        // Seeking over HTTP needs a server that answers partial requests.
        server.ranges = true;
        QFile clip(m_clip);
        QVERIFY(clip.open(QIODevice::ReadOnly));
        server.answers.insert(QStringLiteral("/v/clip.mp4"), {200, clip.readAll(), "video/mp4"});
        // The proxy is shared by the whole run, so the test compares with this figure instead of
        // assuming zero.
        const int streamsBefore = StreamProxy::instance().openStreams();
        auto controller =
            AppVideoController::network(QUrl(server.url(QStringLiteral("/v/clip.mp4?size=full"))),
                                        {{"Authorization", "Bearer tok-9"}}, headless(server.origin()));
        QVERIFY(awaitAny(controller->initialize()).ok());
        // One controller holds one stream, and dispose() must give it back, as the last line
        // checks.
        QCOMPARE(StreamProxy::instance().openStreams(), streamsBefore + 1);
        controller->seekTo(800);
        QTRY_VERIFY(controller->value().positionMs() >= 700);
        QVERIFY(!server.seen.isEmpty());
        for (const auto& request : server.seen) {
            // The server must see the address as it was given: its own path without the relay's
            // id, and the query intact.
            QCOMPARE(request.path, QStringLiteral("/v/clip.mp4"));
            QCOMPARE(request.query.queryItemValue(QStringLiteral("size")), QStringLiteral("full"));
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
        }
        controller->dispose();
        QCOMPARE(StreamProxy::instance().openStreams(), streamsBefore);
    }

    void relayPassesRangesOn_data() {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("length");
        // A length of -1 makes mid() run to the end of the clip. Both ends of a byte range are
        // included, so 100-199 is 100 bytes.
        QTest::newRow("whole") << QByteArray() << 200 << qint64(0) << qint64(-1);
        QTest::newRow("part") << QByteArray("bytes=100-199") << 206 << qint64(100) << qint64(100);
        QTest::newRow("tail") << QByteArray("bytes=1000-") << 206 << qint64(1000) << qint64(-1);
    }
    void relayPassesRangesOn() {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, length);
        MediaTestServer server;
        server.ranges = true;
        QFile clip(m_clip);
        QVERIFY(clip.open(QIODevice::ReadOnly));
        const QByteArray bytes = clip.readAll();
        server.answers.insert(QStringLiteral("/v/clip.mp4"), {200, bytes, "video/mp4"});
        const QUrl proxied = StreamProxy::instance().open(QUrl(server.url(QStringLiteral("/v/clip.mp4"))),
                                                          server.origin(), "Bearer tok-9");
        QVERIFY(proxied.isValid());
        const Fetched got = fetch(proxied, range);
        // Closed after the fetch, because a closed stream answers 404. It also comes before the
        // checks, as a failing one returns from the test and would leave the stream open.
        StreamProxy::instance().close(proxied);
        QCOMPARE(got.status, status);
        QCOMPARE(got.body, bytes.mid(first, length));
        QCOMPARE(got.contentType, QByteArray("video/mp4"));
        // Compared with the body received, since for a part the length must be that of the part
        // and not of the clip.
        QCOMPARE(got.contentLength, QByteArray::number(got.body.size()));
        if (status == 206) {
            // For bytes=100-199 the last byte is 100 + 100 - 1 = 199, giving "bytes 100-199/"
            // followed by the clip's full size.
            QCOMPARE(got.contentRange, "bytes " + QByteArray::number(first) + '-' +
                                           QByteArray::number(first + got.body.size() - 1) + '/' +
                                           QByteArray::number(bytes.size()));
            QCOMPARE(got.acceptRanges, QByteArray("bytes"));
        }
        QVERIFY(!server.seen.isEmpty());
        for (const auto& request : server.seen) {
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
            // In the "whole" row the range is empty, so this also fails if the relay adds a Range
            // of its own.
            QCOMPARE(request.header("Range"), range);
            QCOMPARE(request.header("X-Probe"), QByteArray("kept"));
        }
    }

    void relayAnswersOnlyItsStreams_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("unknown id") << "unknown";
        QTest::newRow("closed id") << "closed";
        QTest::newRow("no id") << "none";
    }
    void relayAnswersOnlyItsStreams() {
        QFETCH(QString, which);
        MediaTestServer server;
        server.answers.insert(QStringLiteral("/v/clip.mp4"), {200, "bytes", "video/mp4"});
        StreamProxy& proxy = StreamProxy::instance();
        const QUrl proxied =
            proxy.open(QUrl(server.url(QStringLiteral("/v/clip.mp4"))), server.origin(), "Bearer tok-9");
        QVERIFY(proxied.isValid());
        // The "unknown" row puts an id that was not issued where the real one belongs, "none"
        // leaves it out, and "closed" keeps the real address but closes the stream first.
        QUrl asked = proxied;
        if (which == QLatin1String("unknown"))
            asked.setPath(QStringLiteral("/0123456789abcdef0123456789abcdef/v/clip.mp4"));
        else if (which == QLatin1String("none"))
            asked.setPath(QStringLiteral("/v/clip.mp4"));
        if (which == QLatin1String("closed"))
            proxy.close(proxied);
        QCOMPARE(fetch(asked).status, 404);
        // In the "closed" row this is the second close of the same address.
        proxy.close(proxied);
        // The 404 has to come from the relay itself, without asking the server.
        QVERIFY(server.seen.isEmpty());
    }

    void relayFollowsOnlyRedirectsOnTheOrigin_data() {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin") << true;
        QTest::newRow("other origin") << false;
    }
    void relayFollowsOnlyRedirectsOnTheOrigin() {
        QFETCH(bool, sameOrigin);
        MediaTestServer server;
        MediaTestServer elsewhere;
        // The two bodies differ, so the answer shows which server it came from.
        server.answers.insert(QStringLiteral("/v/clip.mp4"), {200, "server bytes", "video/mp4"});
        elsewhere.answers.insert(QStringLiteral("/v/clip.mp4"), {200, "other bytes", "video/mp4"});
        const QString to = (sameOrigin ? server : elsewhere).url(QStringLiteral("/v/clip.mp4"));
        server.answers.insert(QStringLiteral("/v/old.mp4"), {302, "moved", "text/plain", to.toUtf8()});
        const QUrl proxied = StreamProxy::instance().open(QUrl(server.url(QStringLiteral("/v/old.mp4"))),
                                                          server.origin(), "Bearer tok-9");
        const Fetched got = fetch(proxied);
        StreamProxy::instance().close(proxied);
        // A redirect that leaves the origin is answered with 502 and not followed. The other
        // server must see no request at all, not merely one without the token.
        QCOMPARE(got.status, sameOrigin ? 200 : 502);
        if (sameOrigin)
            QCOMPARE(got.body, QByteArray("server bytes"));
        QVERIFY(elsewhere.seen.isEmpty());
        QVERIFY(server.count(QStringLiteral("/v/old.mp4")) > 0);
        QCOMPARE(server.count(QStringLiteral("/v/clip.mp4")) > 0, sameOrigin);
        for (const auto& request : server.seen)
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
    }

    void relayIsOnLoopbackWithUnguessableIds() {
        MediaTestServer server;
        StreamProxy& proxy = StreamProxy::instance();
        const QUrl source(server.url(QStringLiteral("/v/clip.mp4")));
        const QUrl a = proxy.open(source, server.origin(), "Bearer tok-9");
        const QUrl b = proxy.open(source, server.origin(), "Bearer tok-9");
        QVERIFY(proxy.isListening());
        QCOMPARE(proxy.address(), QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(a.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(a.port(), int(proxy.port()));
        // The path is /id/v/clip.mp4. The leading slash makes section 0 empty, so the id is
        // section 1 and the source's path starts at section 2.
        const QString idA = a.path().section(QLatin1Char('/'), 1, 1);
        const QString idB = b.path().section(QLatin1Char('/'), 1, 1);
        QVERIFY(idA.size() >= 32);
        // The same source opened twice must get two ids, so closing one stream cannot end the
        // other.
        QVERIFY(idA != idB);
        // Keeping the source's path after the id lets relative names in a playlist resolve within
        // the same stream: clip0.ts beside /id/v/clip.m3u8 becomes /id/v/clip0.ts.
        QCOMPARE(a.path().section(QLatin1Char('/'), 2), QStringLiteral("v/clip.mp4"));
        // Only addresses on the origin are relayed.
        QVERIFY(proxy
                    .open(QUrl(QStringLiteral("https://photos.example/v/clip.mp4")), server.origin(),
                          "Bearer tok-9")
                    .isEmpty());
        proxy.close(a);
        proxy.close(b);
    }

    void disposeStopsTheValue() {
        auto controller = AppVideoController::file(m_clip, headless());
        QVERIFY(awaitAny(controller->initialize()).ok());
        // Attached after initialize(), so it counts just what dispose() and the late play() cause.
        QSignalSpy changes(controller.get(), &AppVideoController::valueChanged);
        controller->dispose();
        controller->play();
        // Runs the event loop briefly so that signals still queued would be delivered and counted.
        QTest::qWait(50);
        QCOMPARE(changes.count(), 0);
        // dispose() releases the player while the controller object lives on until the end of the
        // test.
        QVERIFY(!static_cast<VideoPlayerAppVideoController*>(controller.get())->core());
    }
};

// A core application is enough, since the null video output needs no window, and it supplies the
// event loop that the network and the waits use.
QTEST_GUILESS_MAIN(VideoControllerTest)
#include "tst_video_controller.moc"
