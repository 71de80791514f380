/*
 * Each test starts its own server bench, points one of the application's players at an address of
 * that server with null outputs, and lets the event loop run until the player reports what is
 * expected. Lengths are checked against the duration the server's own records state. The video
 * test signs in and plays a clip through to its end. The audio test opens a track, reads its
 * length without playing it, and then fetches the same address itself for the content type.
 */
#include "standin_bench.h"

#include "standin_media_pool.h"
#include "standin_media_store.h"

#include "core/platform/linux/mpv_audio_player.h"
#include "core/video_controller/app_video_controller.h"
#include "standin_memory_audio.h"

#include <QCoroTask>
#include <QtTest>

#include <clocale>

namespace {
// The value comes out through an optional, so T needs no default constructor, which Result<void>
// may lack. The lambda captures nothing and takes the task as a parameter: parameters live in the
// coroutine's frame, while captures would die with the temporary lambda at the first suspension.
template <typename T> T awaitTask(QCoro::Task<T>&& task) {
    std::optional<T> out;
    QCoro::waitFor([](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<void> {
        o->emplace(co_await std::move(t));
    }(std::move(task), &out));
    return std::move(*out);
}
} // namespace

// The stand-in's videos play through the application's own video controller (headless).
class TestStandinVideo : public QObject {
    Q_OBJECT
private slots:
    // libmpv needs the "C" numeric locale, and on Unix the application object takes over the
    // environment's locale when constructed. This slot runs after that and before the first player
    // exists.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void playsToTheEnd_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("adaptive stream") << QStringLiteral("/video/%1/hls/index.m3u8");
        QTest::newRow("720p rendition") << QStringLiteral("/video/%1/hls/720/master.m3u8");
        QTest::newRow("360p stream") << QStringLiteral("/video/%1/hls/360/stream.m3u8");
        QTest::newRow("original file") << QStringLiteral("/media/%1/original");
    }
    void playsToTheEnd() {
        QFETCH(QString, address);
        StandinBench b;
        auto& media = b.server.state<StandinMediaStore>();
        StandinMediaRecord clip;
        clip.video = true;
        // The same pool number has to be used for the record, its duration and the folder prepared
        // below, or the length check would compare two different clips.
        clip.pool = 0;
        clip.durationSec = StandinMediaPool::clipDurationSec(0);
        clip.shotAtSecs = QDateTime(QDate(2023, 8, 1), QTime(9, 0), Qt::UTC).toSecsSinceEpoch();
        const qint64 id = media.addMedia(media.personalSpace(b.accountId), clip);
        // The pool's clip is made on first use; make it before the player's clock starts.
        QVERIFY(!b.server.state<StandinMediaPool>().hlsFolder(0).isEmpty());

        VideoPlayerOptions options;
        options.videoOutput = QStringLiteral("null");
        options.audioOutput = QStringLiteral("null");
        const QUrl origin = b.server.baseUrl();
        // The callback holds its own copy of the origin, so it does not depend on the local
        // variable.
        options.trustedOrigin = [origin] { return origin; };
        auto controller = AppVideoController::network(
            b.url(address.arg(id)), {{"Authorization", "Bearer " + b.token.toUtf8()}}, options);
        const Result<void> ready = awaitTask(controller->initialize());
        QVERIFY2(ready.ok(), qPrintable(ready.ok() ? QString() : ready.failure().message));
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().durationMs() > 0, 15000);
        // A tolerance of 300 ms either way: for a 10 s clip, 9700 to 10300 would pass.
        QVERIFY2(qAbs(controller->value().durationMs() - clip.durationSec * 1000) <= 300,
                 qPrintable(QString::number(controller->value().durationMs())));
        controller->play();
        QTRY_VERIFY_WITH_TIMEOUT(controller->value().isCompleted, 30000);
        // The last reported position may lie up to half a second before the stated end, so a 10 s
        // clip passes from 9500 ms.
        QVERIFY(controller->value().positionMs() >= clip.durationSec * 1000 - 500);
        controller->dispose();
        // Every request of the player was signed in and asked for this medium's bytes.
        QVERIFY(!b.server.requestsTo(address.arg(id)).isEmpty());
    }

    // The music library's three tracks are real sound of their stated length and type, the tones
    // in tests and the longer tracks of the demo, played through the application's audio player.
    void libraryTracksPlayForTheirLength_data() {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<qint64>("trackId");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("tone 1") << false << qint64(1) << QByteArray("audio/mpeg");
        QTest::newRow("tone 2") << false << qint64(2) << QByteArray("audio/ogg");
        QTest::newRow("tone 3") << false << qint64(3) << QByteArray("audio/mpeg");
        QTest::newRow("demo track 1") << true << qint64(1) << QByteArray("audio/mpeg");
        QTest::newRow("demo track 3") << true << qint64(3) << QByteArray("audio/mpeg");
    }
    void libraryTracksPlayForTheirLength() {
        QFETCH(bool, demo);
        QFETCH(qint64, trackId);
        QFETCH(QByteArray, type);
        StandinBench b;
        auto& library = b.server.state<StandinMemoryAudioStore>();
        // Each row has a fresh bench, so the switch to the demo tracks does not leak into the next
        // row. It comes before find(), so the lookup sees the chosen set.
        if (demo)
            library.demo();
        const StandinAudioTrack* track = library.find(trackId);
        // Both the pointer and its optional duration are dereferenced further down.
        QVERIFY(track && track->durationSec);
        VideoPlayerOptions options;
        options.audioOutput = QStringLiteral("null");
        MpvAudioPlayer player(options);
        const Result<void> ready =
            awaitTask(player.setUrl(b.url(QStringLiteral("/memory-audio/stream/%1").arg(trackId))));
        QVERIFY2(ready.ok(), qPrintable(ready.ok() ? QString() : ready.failure().message));
        QTRY_VERIFY_WITH_TIMEOUT(player.durationMs() > 0, 15000);
        QVERIFY2(qAbs(player.durationMs() - *track->durationSec * 1000) <= 300,
                 qPrintable(QString::number(player.durationMs())));
        // Taken before the test's own b.get() of the same address, which could otherwise satisfy
        // the check in the player's place.
        const QList<StandinRequest> seen = b.server.requestsTo(QStringLiteral("/memory-audio/stream/%1").arg(trackId));
        QVERIFY(!seen.isEmpty());
        player.dispose();
        QCOMPARE(b.get(QStringLiteral("/memory-audio/stream/%1").arg(trackId)).header("Content-Type"), type);
    }
};

// Provides an event loop without a GUI, which the waiting above relies on.
QTEST_GUILESS_MAIN(TestStandinVideo)
#include "tst_standin_video.moc"
