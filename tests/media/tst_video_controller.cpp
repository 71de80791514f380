#include "async_test.h"
#include "media_test_server.h"

#include "core/video_controller/app_video_controller.h"
#include "core/video_controller/video_player_app_video_controller.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

namespace {
VideoPlayerOptions headless(QUrl origin = {}) {
    VideoPlayerOptions options;
    options.videoOutput = QStringLiteral("null");
    options.audioOutput = QStringLiteral("null");
    if (!origin.isEmpty())
        options.trustedOrigin = [origin] { return origin; };
    return options;
}

double mpvVolume(AppVideoController& controller) {
    auto* player = static_cast<VideoPlayerAppVideoController*>(&controller);
    double volume = -1;
    mpv_get_property(player->core()->handle(), "volume", MPV_FORMAT_DOUBLE, &volume);
    return volume;
}
} // namespace

class VideoControllerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_clip;

private slots:
    void initTestCase() {
        std::setlocale(LC_NUMERIC, "C");
        m_clip = m_tmp.path() + QStringLiteral("/clip.mp4");
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=1:size=160x120:rate=25"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                      QStringLiteral("-y"), m_clip});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        QVERIFY(QFileInfo(m_clip).size() > 0);
    }

    void startsWithTheStartingValue() {
        auto controller = AppVideoController::file(m_clip, headless());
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
        QSignalSpy changes(controller.get(), &AppVideoController::valueChanged);
        const Result<void> ready = awaitAny(controller->initialize());
        QVERIFY2(ready.ok(), qPrintable(ready.ok() ? QString() : ready.failure().message));
        QVERIFY(controller->value().isInitialized);
        QVERIFY(!changes.isEmpty());
        QTRY_VERIFY(controller->value().durationMs() > 0);
        QVERIFY(qAbs(controller->value().durationMs() - 1000) <= 100);
        QTRY_VERIFY(qAbs(controller->value().aspectRatio - 160.0 / 120.0) < 1e-4);
        QVERIFY(!controller->value().isCompleted);
        controller->play();
        QTRY_VERIFY(controller->value().isPlaying);
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().isCompleted, 15000);
        QVERIFY(!controller->value().isPlaying);
        QCOMPARE(controller->value().positionMs(), controller->value().durationMs());
        controller->dispose();
    }

    void pausedBeforeTheEndIsNotCompleted() {
        auto controller = AppVideoController::file(m_clip, headless());
        QVERIFY(awaitAny(controller->initialize()).ok());
        controller->seekTo(960);
        QTRY_VERIFY(controller->value().positionMs() >= 900);
        QVERIFY(!controller->value().isPlaying);
        QVERIFY(!controller->value().isCompleted);
    }

    void missingFileFailsToInitialise() {
        auto controller = AppVideoController::file(m_tmp.path() + QStringLiteral("/none.mp4"), headless());
        QVERIFY(!awaitAny(controller->initialize()).ok());
        QVERIFY(!controller->value().isInitialized);
    }

    void unreadableSourceFailsToInitialise() {
        const QString junk = m_tmp.path() + QStringLiteral("/junk.mp4");
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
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
        const QUrl origin = sameOrigin ? server.origin() : QUrl(QStringLiteral("https://photos.example"));
        auto controller = AppVideoController::network(
            QUrl(server.url(QStringLiteral("/v/clip.mp4"))),
            {{"Authorization", "Bearer tok-9"}, {"Accept-Language", "de"}}, headless(origin));
        const Result<void> ready = awaitAny(controller->initialize());
        QVERIFY2(ready.ok(), qPrintable(ready.ok() ? QString() : ready.failure().message));
        QTRY_VERIFY(controller->value().durationMs() > 0);
        QVERIFY(!server.seen.isEmpty());
        for (const auto& request : server.seen) {
            QCOMPARE(request.header("Accept-Language"), QByteArray("de"));
            QCOMPARE(request.hasHeader("Authorization"), sameOrigin);
            if (sameOrigin)
                QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
        }
        controller->dispose();
    }

    void streamPartsElsewhereGetNoBearer() {
        // An HLS playlist on the server whose segments live on another origin.
        QTemporaryDir hls;
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-i"), m_clip, QStringLiteral("-c"), QStringLiteral("copy"),
                      QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"),
                      QStringLiteral("0.5"), QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
                      hls.filePath(QStringLiteral("clip.m3u8"))});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        MediaTestServer server;
        MediaTestServer elsewhere;
        QFile playlistFile(hls.filePath(QStringLiteral("clip.m3u8")));
        QVERIFY(playlistFile.open(QIODevice::ReadOnly));
        QByteArray playlist;
        for (QByteArray line : playlistFile.readAll().split('\n')) {
            if (line.endsWith(".ts")) {
                QFile segment(hls.filePath(QString::fromUtf8(line)));
                QVERIFY(segment.open(QIODevice::ReadOnly));
                elsewhere.answers.insert(QStringLiteral("/seg/") + QString::fromUtf8(line),
                                         {200, segment.readAll(), "video/mp2t"});
                line = elsewhere.url(QStringLiteral("/seg/") + QString::fromUtf8(line)).toUtf8();
            }
            playlist += line + '\n';
        }
        server.answers.insert(QStringLiteral("/v/clip.m3u8"),
                              {200, playlist, "application/vnd.apple.mpegurl"});
        auto controller =
            AppVideoController::network(QUrl(server.url(QStringLiteral("/v/clip.m3u8"))),
                                        {{"Authorization", "Bearer tok-9"}}, headless(server.origin()));
        const Result<void> ready = awaitAny(controller->initialize());
        QVERIFY2(ready.ok(), qPrintable(ready.ok() ? QString() : ready.failure().message));
        QTRY_VERIFY(!elsewhere.seen.isEmpty());
        QCOMPARE(server.seen.first().header("Authorization"), QByteArray("Bearer tok-9"));
        // The player hands the stream's headers to every part it opens, wherever the playlist points.
        QEXPECT_FAIL("", "the player sends the stream's headers to the parts of a playlist on other origins",
                     Continue);
        QVERIFY(std::none_of(
            elsewhere.seen.cbegin(), elsewhere.seen.cend(),
            [](const MediaTestServer::Seen& request) { return request.hasHeader("Authorization"); }));
        controller->dispose();
    }

    void disposeStopsTheValue() {
        auto controller = AppVideoController::file(m_clip, headless());
        QVERIFY(awaitAny(controller->initialize()).ok());
        QSignalSpy changes(controller.get(), &AppVideoController::valueChanged);
        controller->dispose();
        controller->play();
        QTest::qWait(50);
        QCOMPARE(changes.count(), 0);
        QVERIFY(!static_cast<VideoPlayerAppVideoController*>(controller.get())->core());
    }
};

QTEST_GUILESS_MAIN(VideoControllerTest)
#include "tst_video_controller.moc"
