/*
 * Times a QML scene in a child process of the same program. measurePictureScene() writes the
 * properties to a temporary JSON file and starts the program again with kServeScene, the scene's
 * path and that file. servePictureSceneIfAsked() recognises these arguments and hands over to
 * serveScene(), which times the gaps between frame swaps and prints them as tagged lines for the
 * parent to parse.
 */
#include "picture_scene.h"

#include "event_wait.h"
#include "process_memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryFile>

#include <cstdio>

namespace {
const char kServeScene[] = "--serve-picture-scene";
constexpr int kSceneTimeoutMs = 1800000;

int serveScene(const QString& qmlPath, const QString& propertiesPath) {
    QFile file(propertiesPath);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QVariantMap properties = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(qmlPath));
    QObject* root = component.createWithInitialProperties(properties);
    auto* window = qobject_cast<QQuickWindow*>(root);
    if (!window) {
        std::fprintf(stderr, "picture scene: %s\n", qPrintable(component.errorString()));
        delete root;
        return 1;
    }
    // Shown, painted and (when the scene says so) its first pictures decoded before anything is timed.
    waitFor([window] { return window->isExposed(); }, 10000);
    // A scene without the property gives an invalid QVariant here, and the next wait then has
    // nothing to wait for.
    const bool hasReady = window->property("ready").isValid();
    waitFor([window, hasReady] { return !hasReady || window->property("ready").toBool(); }, 60000);
    waitFor([] { return false; }, 300);

    QList<double> frames;
    QElapsedTimer clock;
    // -1 means no frame has been swapped yet: the first swap only sets the starting point, so four
    // timed swaps give three frame times.
    qint64 last = -1;
    bool done = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (done)
            return;
        // Checked before the gap is recorded, so the frame at which the scene reports its end is
        // not counted.
        if (window->property("done").toBool()) {
            done = true;
            return;
        }
        if (last >= 0)
            frames.append((now - last) / 1e6);
        last = now;
        QMetaObject::invokeMethod(window, "frame", Qt::QueuedConnection);
        window->update();
    });
    clock.start();
    window->update();
    waitFor([&] { return done; }, kSceneTimeoutMs);
    QByteArray line = "PICTURE_FRAMES";
    for (double f : frames)
        line += ' ' + QByteArray::number(f, 'f', 3);
    std::printf("PICTURE_RSS %.1f\n%s\n", residentMegabytes(), line.constData());
    std::fflush(stdout);
    delete window;
    return frames.isEmpty() ? 1 : 0;
}
} // namespace

std::optional<int> servePictureSceneIfAsked(int argc, char** argv) {
    if (argc < 4 || QByteArray(argv[1]) != kServeScene)
        return std::nullopt;
    // Set before QGuiApplication is made, so that Qt sees them when it starts. The basic render
    // loop draws on the GUI thread, which lets the frameSwapped handler run directly at the swap.
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    return serveScene(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
}

PictureSceneRun measurePictureScene(const QString& qmlPath, const QVariantMap& properties) {
    PictureSceneRun run;
    QTemporaryFile propertiesFile;
    if (!propertiesFile.open())
        return run;
    propertiesFile.write(QJsonDocument(QJsonObject::fromVariantMap(properties)).toJson(QJsonDocument::Compact));
    // The child opens the file by name and would miss anything still buffered here. The file lasts
    // until propertiesFile goes out of scope, after the wait for the child.
    propertiesFile.flush();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kServeScene), qmlPath, propertiesFile.fileName()});
    // The benchmark's own window keeps still meanwhile: only the child's frames are asked for.
    if (!child.waitForStarted() || !child.waitForFinished(kSceneTimeoutMs) || child.exitCode() != 0) {
        std::fprintf(stderr, "the picture scene did not report\n");
        child.kill();
        child.waitForFinished(5000);
        return run;
    }
    // The offsets 12 and 14 below are the lengths of the two tags; lines with neither tag are
    // ignored.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("PICTURE_RSS "))
            run.rssMb = line.mid(12).toDouble();
        else if (line.startsWith("PICTURE_FRAMES"))
            for (const QByteArray& value : line.mid(14).simplified().split(' '))
                if (!value.isEmpty())
                    run.frameTimes.append(value.toDouble());
    }
    run.frames = FrameStats::of(run.frameTimes);
    return run;
}

PictureSceneRun pooledPictureRuns(const QList<PictureSceneRun>& runs) {
    PictureSceneRun pooled;
    for (const PictureSceneRun& run : runs)
        pooled.frameTimes += run.frameTimes;
    // Summarised afresh from all the frame times, since percentiles of single runs cannot be
    // combined into those of the pool. The memory figure comes from the first run alone.
    pooled.frames = FrameStats::of(pooled.frameTimes);
    pooled.rssMb = runs.isEmpty() ? 0 : runs.first().rssMb;
    return pooled;
}
