// bench_startup: each measurement is a fresh process of this program started by the benchmark, timed
// from its start until it reports on its standard output.
// - the sign-in page: no stored session; the time to the first frame that shows the sign-in page
//   (median of 5 runs), and the resident memory 5 s after it shows;
// - the gallery: a stored session against the stand-in (a child process, 100,000 media); the time to
//   the first frame painted after the first month arrived (median of 5 runs);
// - the reference: a minimal Qt Quick window (one ApplicationWindow with a button), its resident
//   memory 5 s after its first frame, on the same display.
#include "async_test.h"
#include "bench_standin.h"
#include "process_memory.h"
#include "test_platform.h"

#include "app_entry.h"
#include "core/config/app_environment.h"
#include "presentation/global_gallery/global_gallery_bloc.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {
constexpr int kRuns = 5;
constexpr int kIdleMs = 5000;

QQuickWindow* rootWindow(QQmlApplicationEngine& engine) {
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

// Pages made by loaders and stacks are items of the window without being its QObject children.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

bool showsSignIn(QQuickWindow* window) {
    QQuickItem* button = findItem(window->contentItem(), QStringLiteral("signinButton"));
    return button && button->isVisible();
}

bool hasLoadedMonth(QQuickWindow* window) {
    QQuickItem* timeline = findItem(window->contentItem(), QStringLiteral("desktopTimeline"));
    auto* bloc = timeline ? timeline->property("bloc").value<GlobalGalleryBloc*>() : nullptr;
    if (!bloc || !bloc->state().isLoaded())
        return false;
    for (const GalleryDataEntity& year : bloc->state().loaded.items)
        for (const GalleryMonthEntity& month : year.months)
            for (const GalleryDayEntity& day : month.days)
                if (!day.files.isEmpty())
                    return true;
    return false;
}

void report(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// After `ready` holds at a presented frame: "READY", then the resident memory kIdleMs later.
void reportWhen(QQuickWindow* window, std::function<bool(QQuickWindow*)> ready, bool oneFrameLater) {
    auto armed = std::make_shared<bool>(false);
    auto reported = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [=] {
        if (*reported)
            return;
        if (!*armed) {
            if (!ready(window)) {
                window->requestUpdate();
                return;
            }
            *armed = true;
            if (oneFrameLater) {
                // What arrived before this frame was synchronised is painted by the next one at
                // the latest.
                window->requestUpdate();
                return;
            }
        }
        *reported = true;
        report("READY");
        QTimer::singleShot(kIdleMs, [] {
            report(QByteArray("RSS " + QByteArray::number(residentMegabytes(), 'f', 1)).constData());
            QCoreApplication::exit(0);
        });
    });
}

// argv: the mode, the stand-in's address, and for the gallery the session token.
int runClient(int argc, char** argv, bool signedIn) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // Every build type reaches the stand-in so: a Release build reads no address from outside.
    ApiSettings::overrideBaseUrlForTesting(QUrl(QString::fromLocal8Bit(argv[2])));
    TestPlatform platform;
    platform.completeOnboarding();
    if (signedIn)
        platform.storeToken(QString::fromLocal8Bit(argv[3]));
    const PlatformRegistry registry = platform.registry();
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app, [&](QObject* object) {
        if (auto* window = qobject_cast<QQuickWindow*>(object))
            reportWhen(window, signedIn ? hasLoadedMonth : showsSignIn, signedIn);
    });
    Quillane::appMain(engine, registry);
    // For a look at what a run shows: QUILLANE_BENCH_SCREENSHOT=path saves the window after 3 s.
    const QString shot = qEnvironmentVariable("QUILLANE_BENCH_SCREENSHOT");
    if (!shot.isEmpty())
        QTimer::singleShot(3000, &app, [&engine, shot] {
            if (QQuickWindow* window = rootWindow(engine)) {
                window->grabWindow().save(shot);
                std::fprintf(stderr, "signin button %s, timeline %s\n",
                             findItem(window->contentItem(), QStringLiteral("signinButton")) ? "found" : "absent",
                             findItem(window->contentItem(), QStringLiteral("desktopTimeline")) ? "found"
                                                                                                 : "absent");
            }
        });
    return app.exec();
}

int runMinimal(int argc, char** argv) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                    "ApplicationWindow { visible: true; width: 1440; height: 900\n"
                    "    Button { anchors.centerIn: parent; text: \"OK\" } }\n");
    QQuickWindow* window = rootWindow(engine);
    if (!window)
        return 1;
    reportWhen(window, [](QQuickWindow*) { return true; }, false);
    return app.exec();
}

struct Run {
    qint64 readyMs = -1;
    double rss = 0;
};

// One child: the time from its start to "READY", and the memory it reports afterwards.
Run measure(const QStringList& arguments, const QProcessEnvironment& environment) {
    Run run;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray pending;
    while (clock.elapsed() < 120000) {
        if (!child.waitForReadyRead(100) && child.state() == QProcess::NotRunning)
            break;
        pending += child.readAllStandardOutput();
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline).trimmed();
            pending.remove(0, newline + 1);
            if (line == "READY" && run.readyMs < 0)
                run.readyMs = clock.elapsed();
            else if (line.startsWith("RSS "))
                run.rss = line.mid(4).toDouble();
        }
        if (run.rss > 0)
            break;
    }
    child.kill();
    child.waitForFinished(5000);
    return run;
}

qint64 medianMs(QList<Run> runs) {
    QList<qint64> times;
    for (const Run& r : runs)
        times.append(r.readyMs);
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}
} // namespace

int main(int argc, char** argv) {
    if (const auto served = serveStandinIfAsked(argc, argv))
        return *served;
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;qt.*=false;quillane.*=false");
    if (argc >= 3 && QByteArray(argv[1]) == "--signin")
        return runClient(argc, argv, false);
    if (argc >= 4 && QByteArray(argv[1]) == "--gallery")
        return runClient(argc, argv, true);
    if (argc >= 2 && QByteArray(argv[1]) == "--minimal")
        return runMinimal(argc, argv);

    QCoreApplication app(argc, argv);
    BenchStandin server;
    if (!server.start({100000, 20, true}))
        return 1;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString base = server.baseUrl().toString();

    QList<Run> signIn, gallery;
    for (int i = 0; i < kRuns; ++i) {
        signIn.append(measure({QStringLiteral("--signin"), base}, environment));
        gallery.append(measure({QStringLiteral("--gallery"), base, server.token()}, environment));
        std::fprintf(stderr, "run %d: sign-in %lld ms (%.1f MB), gallery %lld ms\n", i + 1,
                     (long long)signIn.last().readyMs, signIn.last().rss, (long long)gallery.last().readyMs);
        if (signIn.last().readyMs < 0 || gallery.last().readyMs < 0) {
            std::fprintf(stderr, "a run did not report\n");
            return 1;
        }
    }
    const Run minimal = measure({QStringLiteral("--minimal")}, environment);
    if (minimal.rss <= 0) {
        std::fprintf(stderr, "the minimal window did not report\n");
        return 1;
    }
    QList<double> idle;
    for (const Run& r : signIn)
        idle.append(r.rss);
    std::sort(idle.begin(), idle.end());
    const double idleRss = idle.at(idle.size() / 2);
    std::printf("RESULT name=startup_first_frame value=%lld unit=ms\n", (long long)medianMs(signIn));
    std::printf("RESULT name=startup_gallery_first_month value=%lld unit=ms\n", (long long)medianMs(gallery));
    std::printf("RESULT name=idle_rss value=%.1f unit=MB reference=%.1f ratio=%.2f\n", idleRss, minimal.rss,
                idleRss / minimal.rss);
    return 0;
}
