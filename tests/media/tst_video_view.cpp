/*
 * Checks on screen what the player tests cannot: that decoded frames reach a Qt Quick window, and
 * that they are the right way up. Each test shows a 160x120 window holding one view, attaches an
 * initialised controller to it, plays, and grabs the window again and again until the picture
 * appears. The OpenGL backend must be chosen in main before a window exists, and at the end the
 * view lets go of the controller before the controller is disposed.
 */
#include "media_test_server.h"

#include "core/video_controller/app_video_controller.h"
#include "core/video_controller/app_video_view.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

// Draws a clip through libmpv's render interface into the OpenGL scene graph.
class VideoViewTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_clip;

    // Takes every fourth pixel in both directions, so a 160x120 grab gives 40 × 30 = 1200 samples,
    // cheap enough to repeat while polling. A null image has no rows and counts as 0.
    static int distinctColours(const QImage& image) {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y));
        return int(colours.size());
    }

private slots:
    void initTestCase() {
        std::setlocale(LC_NUMERIC, "C");
        m_clip = m_tmp.path() + QStringLiteral("/clip.mp4");
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=2:size=160x120:rate=25"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), QStringLiteral("-y"), m_clip});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
    }

    void drawsTheVideo() {
        QQuickWindow window;
        window.resize(160, 120);
        auto* view = new AppVideoView(window.contentItem());
        view->setSize(QSizeF(160, 120));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
        // The baseline: an empty window has hardly any colours, so the count above 8 further down
        // can be put down to the video.
        QVERIFY(distinctColours(window.grabWindow()) <= 2);

        // Only the sound is silenced. A null video output would leave the view without frames to
        // draw.
        VideoPlayerOptions options;
        options.audioOutput = QStringLiteral("null");
        auto controller = AppVideoController::file(m_clip, options);
        const Result<void> ready = awaitAny(controller->initialize());
        QVERIFY(ready.ok());
        view->setController(controller.get());
        controller->play();
        // Each attempt grabs the window anew, as the first frame appears some time after play().
        QTRY_VERIFY_WITH_TIMEOUT(distinctColours(window.grabWindow()) > 8, 10000);
        // Set this variable to a file path to keep the picture for a look by eye.
        if (qEnvironmentVariableIsSet("VIDEO_VIEW_SHOT"))
            window.grabWindow().save(qEnvironmentVariable("VIDEO_VIEW_SHOT"));
        // The order matters: libmpv requires its render context to be freed before the player core
        // is destroyed, so the view goes first and dispose() last.
        view->setController(nullptr);
        delete view;
        controller->dispose();
    }

    // A clip white above and black below shows white at the top of the surface.
    void drawsTheRightWayUp() {
        const QString clip = m_tmp.path() + QStringLiteral("/halves.mp4");
        QProcess ffmpeg;
        // White fills rows 0 to 59 and black rows 60 to 119, so rows 20 and 100 sampled below lie
        // well inside each half.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("color=c=black:s=160x120:d=2:r=25,drawbox=x=0:y=0:w=160:h=60:color=white:t=fill"),
                      QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-y"), clip});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        QQuickWindow window;
        window.resize(160, 120);
        auto* view = new AppVideoView(window.contentItem());
        view->setSize(QSizeF(160, 120));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VideoPlayerOptions options;
        options.audioOutput = QStringLiteral("null");
        auto controller = AppVideoController::file(clip, options);
        QVERIFY(awaitAny(controller->initialize()).ok());
        view->setController(controller.get());
        controller->play();
        const auto lightness = [&](int y) { return QColor(window.grabWindow().pixel(80, y)).lightness(); };
        // Waits for either sample to turn bright. An upside-down picture then ends the wait too
        // and fails the next check with both values printed, instead of timing out.
        QTRY_VERIFY_WITH_TIMEOUT(lightness(20) > 200 || lightness(100) > 200, 10000);
        QVERIFY2(lightness(20) > 200 && lightness(100) < 60,
                 qPrintable(QStringLiteral("top %1, bottom %2").arg(lightness(20)).arg(lightness(100))));
        view->setController(nullptr);
        delete view;
        controller->dispose();
    }
};

int main(int argc, char** argv) {
    // Qt Quick reads this choice when the first window is created, so it cannot be made later.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // After the application object, which takes the locale from the environment; libmpv needs "C"
    // here.
    std::setlocale(LC_NUMERIC, "C");
    VideoViewTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_video_view.moc"
