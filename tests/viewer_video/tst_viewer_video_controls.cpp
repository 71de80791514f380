// The video controls' behaviour on a virtual clock, over a real libmpv player of a local clip.
#include "async_test.h"
#include "fake_timer_scheduler.h"

#include "presentation/media_viewer/media_viewer_video_controls.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>

namespace {
// Tests the controls in two kinds of time: hiding follows a fake clock moved by hand, while
// playback runs in real time and is polled for up to kWait milliseconds. A wrapper around the real
// player passes each call on and notes seeks and volumes, so a test can tell what was asked for
// from what the player has reached. Most tests start with controlsOverPlayer(), which opens the
// generated clip and attaches new controls. Clock and scheduler are made anew for each test, and
// the player is disposed of after it.
constexpr int kWait = 15000;

// The real player, noting the seeks and volumes it is asked for.
class NotingPlayer : public AppVideoController {
public:
    explicit NotingPlayer(std::unique_ptr<AppVideoController> inner)
        : m_inner(std::move(inner)) {
        // The wrapper sends the inner player's change signal on as its own; without this, controls
        // listening to the wrapper would not hear of progress, pauses or the end.
        connect(m_inner.get(), &AppVideoController::valueChanged, this, &AppVideoController::valueChanged);
    }
    AppVideoValue value() const override { return m_inner->value(); }
    QCoro::Task<Result<void>> initialize() override { return m_inner->initialize(); }
    void play() override { m_inner->play(); }
    void pause() override { m_inner->pause(); }
    void seekTo(qint64 positionMs) override {
        // Noted before it is passed on, exactly as requested, whatever position the player then
        // settles on.
        seeks.append(positionMs);
        m_inner->seekTo(positionMs);
    }
    void setVolume(double volume) override {
        volumes.append(volume);
        m_inner->setVolume(volume);
    }
    void dispose() override { m_inner->dispose(); }

    QList<qint64> seeks;
    QList<double> volumes;

private:
    std::unique_ptr<AppVideoController> m_inner;
};
} // namespace

class TestViewerVideoControls : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_clip;
    std::shared_ptr<FakeClock> m_clock;
    std::shared_ptr<FakeTimerScheduler> m_timers;
    // The controls get a plain pointer to this player, so it must outlive them. It does: each
    // test's controls are local and are destroyed before cleanup() releases the player.
    std::unique_ptr<NotingPlayer> m_player;

    std::unique_ptr<MediaViewerVideoControls> controlsOverPlayer() {
        VideoPlayerOptions options;
        // Null outputs let the clip play without a window or a sound device.
        options.videoOutput = QStringLiteral("null");
        options.audioOutput = QStringLiteral("null");
        m_player = std::make_unique<NotingPlayer>(AppVideoController::file(m_clip, options));
        const Result<void> ready = await(m_player->initialize());
        if (!ready.ok())
            qFatal("the clip does not open: %s", qPrintable(ready.failure().message));
        // Sliders work in fractions of the duration, so the controls are attached only after it
        // has been waited for.
        QTest::qWaitFor([&] { return m_player->value().durationMs() > 0; }, kWait);
        auto controls = std::make_unique<MediaViewerVideoControls>(m_timers);
        controls->setController(m_player.get());
        return controls;
    }

private slots:
    void initTestCase() {
        // libmpv needs the C numeric locale, and Qt's application object, created before this
        // runs, may have set it from the environment.
        std::setlocale(LC_NUMERIC, "C");
        m_clip = m_tmp.filePath(QStringLiteral("clip.mp4"));
        QProcess ffmpeg;
        // Makes a silent clip of 2 s at 25 frames a second, 50 frames in all. The ffmpeg program
        // must be on the path.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=2:size=160x120:rate=25"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), QStringLiteral("-y"), m_clip});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
    }
    void init() {
        m_clock = std::make_shared<FakeClock>();
        m_timers = std::make_shared<FakeTimerScheduler>(m_clock);
    }
    void cleanup() {
        // The duration test opens no player, so there may be nothing to dispose of.
        if (m_player)
            m_player->dispose();
        m_player.reset();
    }

    void hideTimer() {
        auto controls = controlsOverPlayer();
        QVERIFY(controls->shown());
        // Tests both sides of the limit: still shown at 2999 ms, hidden at 3000 ms.
        m_timers->advance(2999);
        QVERIFY(controls->shown());
        m_timers->advance(1);
        QVERIFY(!controls->shown());
        // A pause shows them; they hide 3 s later again.
        m_player->play();
        QTRY_VERIFY_WITH_TIMEOUT(controls->playing(), kWait);
        controls->togglePlayPause();
        QVERIFY(controls->shown());
        QTRY_VERIFY_WITH_TIMEOUT(!controls->playing(), kWait);
        m_timers->advance(3000);
        QVERIFY(!controls->shown());
    }

    void scrubbing() {
        auto controls = controlsOverPlayer();
        const qint64 duration = m_player->value().durationMs();
        QVERIFY(duration > 1500);
        m_timers->advance(3000);
        QVERIFY(!controls->shown());

        controls->seekStart(0.5);
        QVERIFY(controls->shown());
        QVERIFY(controls->scrubbing());
        // Far beyond the 3 s delay, so a hide timer left running would show up here.
        m_timers->advance(10000);
        QVERIFY(controls->shown()); // never hidden while the thumb is held
        controls->seekChanged(0.25);
        QCOMPARE(controls->sliderValue(), 0.25);
        // With a clip of exactly 2000 ms, 0.25 stands for 500 ms. The position shown follows the
        // thumb and not the player, which has not been asked to move.
        QCOMPARE(controls->displayedPositionMs(), qint64(std::llround(duration * 0.25)));
        QCOMPARE(controls->positionText(),
                 MediaViewerVideoControls::formatDuration(std::llround(duration * 0.25)));
        QVERIFY(m_player->seeks.isEmpty()); // nothing sought while dragging

        controls->seekEnd(0.75);
        // Letting go makes the only seek: 0.75 of 2000 ms is 1500 ms.
        QCOMPARE(m_player->seeks, QList<qint64>{qint64(std::llround(duration * 0.75))});
        QVERIFY(!controls->scrubbing());
        // The player may land beside the exact spot, so 150 ms is allowed, a little under four
        // frames of 40 ms.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(m_player->value().positionMs() - duration * 0.75) < 150, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(controls->sliderValue() - 0.75) < 0.08, kWait);
        m_timers->advance(3000);
        QVERIFY(!controls->shown());
    }

    // At the end the controls come back; play starts again from 0:00.
    void endOfVideo() {
        auto controls = controlsOverPlayer();
        m_timers->advance(3000);
        QVERIFY(!controls->shown());
        controls->togglePlayPause();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->value().isCompleted, kWait);
        QVERIFY(controls->shown());
        QCOMPARE(controls->sliderValue(), 1.0);
        controls->togglePlayPause();
        // Exactly one seek, to 0, comes from pressing play at the end; the first press made none.
        QCOMPARE(m_player->seeks, QList<qint64>{0});
        QTRY_VERIFY_WITH_TIMEOUT(controls->playing(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->value().positionMs() < 1000, kWait);
    }

    void formatDuration_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0:00";
        QTest::newRow("65") << qint64(65) << "1:05";
        QTest::newRow("3599") << qint64(3599) << "59:59";
        QTest::newRow("3600") << qint64(3600) << "1:00:00";
        QTest::newRow("3725") << qint64(3725) << "1:02:05";
    }
    void formatDuration() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // The extra 999 ms must be cut off and not rounded up: 3599 s becomes 3599999 ms and still
        // reads 59:59, not 1:00:00.
        QCOMPARE(MediaViewerVideoControls::formatDuration(seconds * 1000 + 999), text);
    }

    void volume_data() {
        QTest::addColumn<QStringList>("steps"); // "mute" or a value for the slider
        QTest::addColumn<double>("volume");
        QTest::addColumn<QString>("icon");
        QTest::newRow("fresh video: full volume") << QStringList{} << 1.0 << "volume_up";
        QTest::newRow("mute") << QStringList{"mute"} << 0.0 << "volume_off";
        // The slider sets 0.4, the first mute gives 0 and the second brings 0.4 back.
        QTest::newRow("mute, unmute: the volume before")
            << QStringList{"0.4", "mute", "mute"} << 0.4 << "volume_down";
        QTest::newRow("slider to 0, unmute: the last audible")
            << QStringList{"0.3", "0", "mute"} << 0.3 << "volume_down";
        QTest::newRow("muted from the start, unmute: full")
            << QStringList{"mute", "mute"} << 1.0 << "volume_up";
        QTest::newRow("clamped") << QStringList{"1.7"} << 1.0 << "volume_up";
        // Marks the border between the icons: 0.5 already counts as high, while 0.4 and 0.3 above
        // give volume_down.
        QTest::newRow("half is high") << QStringList{"0.5"} << 0.5 << "volume_up";
    }
    void volume() {
        QFETCH(QStringList, steps);
        QFETCH(double, volume);
        QFETCH(QString, icon);
        auto controls = controlsOverPlayer();
        // Hides the controls first, so that finding them shown at the end is the work of the
        // volume steps.
        m_timers->advance(3000);
        for (const QString& step : steps) {
            if (step == QLatin1String("mute"))
                controls->toggleMute();
            else
                controls->applyVolume(step.toDouble());
        }
        QCOMPARE(controls->volume(), volume);
        QCOMPARE(controls->volumeIcon(), icon);
        // The row without steps is left out, since last() must not be called on an empty list and
        // nothing was done to show the controls.
        if (!steps.isEmpty()) {
            QCOMPARE(m_player->volumes.last(), volume);
            QVERIFY(controls->shown()); // every change shows the controls
        }
    }

    void hoverOpensTheSlider() {
        auto controls = controlsOverPlayer();
        m_timers->advance(3000);
        controls->volumeHovered(true);
        QVERIFY(controls->volumeExpanded());
        QVERIFY(controls->shown());
        // The slider closes as soon as the pointer leaves; the clock isn't moved in between.
        controls->volumeHovered(false);
        QVERIFY(!controls->volumeExpanded());
    }
};

QTEST_GUILESS_MAIN(TestViewerVideoControls)
#include "tst_viewer_video_controls.moc"
