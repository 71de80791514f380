/*
 * Measures what a bare Qt Quick window costs by scrolling it in a child process and reading back
 * its frame times and resident memory. The parent side turns size, viewport and script into
 * positional arguments, starts this same program with a serving flag and parses two report lines
 * from its standard output. The child side recognises the flag, makes its own QGuiApplication,
 * rebuilds the script, runs it on a BareWindow and prints the report. The order of the arguments
 * and the prefix of the report lines must therefore agree on both sides.
 */
#include "bare_window.h"

#include "child_process.h"
#include "event_wait.h"
#include "process_memory.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>

namespace {
// Rows of coloured squares as tall as the timeline's tiles; the rows in view are drawn at the
// scrolled place, each in the colour of the row it stands for, so every move repaints them.
const char kBareQml[] = R"(
import QtQuick
import QtQuick.Window
Window {
    id: window
    required property real areaX
    required property real areaY
    required property real areaWidth
    required property real areaHeight
    required property real totalHeight
    visible: true
    color: "#16140f"
    Flickable {
        id: flick
        objectName: "bareFlickable"
        x: window.areaX
        y: window.areaY
        width: window.areaWidth
        height: window.areaHeight
        contentHeight: window.totalHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        readonly property int columns: 8
        readonly property real side: (width - 4 - 2 * (columns - 1)) / columns
        readonly property int firstRow: Math.floor(contentY / (side + 2))
        readonly property bool jumping: jump.running
        function jumpTo(target) {
            jump.stop()
            jump.from = contentY
            jump.to = Math.max(0, Math.min(target, contentHeight - height))
            jump.start()
        }
        NumberAnimation {
            id: jump
            target: flick
            property: "contentY"
            duration: 240
            easing.type: Easing.InOutQuad
        }
        Grid {
            x: 2
            y: flick.firstRow * (flick.side + 2)
            columns: flick.columns
            spacing: 2
            Repeater {
                model: flick.side > 0 ? flick.columns * (Math.ceil(flick.height / (flick.side + 2)) + 1) : 0
                Rectangle {
                    required property int index
                    width: flick.side
                    height: flick.side
                    radius: 4
                    color: Qt.hsla(((flick.firstRow * flick.columns + index) % 29) / 29, 0.35, 0.42, 1)
                }
            }
        }
    }
}
)";
} // namespace

// Creation can fail; m_window then stays null, isReady() answers false and run() gives an empty
// list.
BareWindow::BareWindow(QSize windowSize, QRectF viewport, double contentHeight)
    : m_engine(std::make_unique<QQmlEngine>()) {
    QQmlComponent component(m_engine.get());
    component.setData(kBareQml, QUrl(QStringLiteral("qrc:/bench/BareWindow.qml")));
    // The required properties must be given at creation, or the component refuses to make the
    // object. The content is at least four viewports tall so there is a distance to scroll: a
    // viewport of 800 with content of 1000 gets 3200, which leaves 2400.
    QObject* root = component.createWithInitialProperties(
        {{QStringLiteral("width"), windowSize.width()},
         {QStringLiteral("height"), windowSize.height()},
         {QStringLiteral("areaX"), viewport.x()},
         {QStringLiteral("areaY"), viewport.y()},
         {QStringLiteral("areaWidth"), viewport.width()},
         {QStringLiteral("areaHeight"), viewport.height()},
         {QStringLiteral("totalHeight"), std::max(contentHeight, viewport.height() * 4)}});
    m_window = qobject_cast<QQuickWindow*>(root);
    if (!m_window) {
        std::fprintf(stderr, "bare window: %s\n", qPrintable(component.errorString()));
        // root is null when creation failed, and deleting null does nothing; an object that is not
        // a window is freed here.
        delete root;
        return;
    }
    m_flickable = m_window->findChild<QQuickItem*>(QStringLiteral("bareFlickable"));
    // Shown and painted once before anything is timed.
    waitFor([this] { return m_window->isExposed(); }, 10000);
    // The condition never holds, so this just turns the event loop for about 300 ms: being exposed
    // does not yet mean that a frame was drawn.
    waitFor([] { return false; }, 300);
}

BareWindow::~BareWindow() {
    // The window is held by a raw pointer and must go before the engine, which its bindings and
    // animation still use.
    delete m_window;
    m_engine.reset();
}

QList<double> BareWindow::run(const QList<ScrollMove>& moves, int marks) {
    if (!m_window || !m_flickable)
        return {};
    QQuickItem* flick = m_flickable;
    ScrollTarget target;
    // With content of 12000 and 10 marks, mark 3 goes to 3600. The max avoids dividing by zero for
    // a steady script, whose marks are 0; the QML jumpTo() keeps the target within the content.
    target.jumpTo = [flick, marks](int mark) {
        const double total = flick->property("contentHeight").toDouble();
        QMetaObject::invokeMethod(flick, "jumpTo", Q_ARG(QVariant, total * mark / std::max(1, marks)));
    };
    target.isJumping = [flick] { return flick->property("jumping").toBool(); };
    target.scrollBy = [flick](double dy) {
        // Setting contentY from code is not held back by boundsBehavior, so the clamp is needed:
        // with content of 3200 and a height of 800, 2390 + 24 stops at 2400. The limit cannot fall
        // below 0 because of the four viewports set in the constructor.
        const double limit = flick->property("contentHeight").toDouble() - flick->height();
        flick->setProperty("contentY", std::clamp(flick->property("contentY").toDouble() + dy, 0.0, limit));
    };
    return runScrollScript(m_window, moves, target);
}

QList<ScrollMove> BareScript::moves() const {
    return marks > 0 ? timelineScrollScript(marks) : steadyScrollScript(frames, dy);
}

namespace {
const char kServeBare[] = "--serve-bare-window";
// 15 minutes for the child's whole run, since it reports only at the end.
constexpr int kReferenceTimeoutMs = 900000;

// Exit codes: 2 for too few arguments, 1 when the window was not made or no frame was measured, 0
// for a full report. The parent drops the output of a child that ends with anything but 0.
int serveBare(const QStringList& a) {
    // width height x y w h contentHeight marks frames dy
    if (a.size() < 10)
        return 2;
    const QSize size(a.at(0).toInt(), a.at(1).toInt());
    const QRectF viewport(a.at(2).toDouble(), a.at(3).toDouble(), a.at(4).toDouble(), a.at(5).toDouble());
    BareScript script;
    script.marks = a.at(7).toInt();
    script.frames = a.at(8).toInt();
    script.dy = a.at(9).toDouble();
    BareWindow bare(size, viewport, a.at(6).toDouble());
    if (!bare.isReady())
        return 1;
    const QList<double> frames = bare.run(script.moves(), script.marks);
    QByteArray line = "BARE_FRAMES";
    for (double f : frames)
        line += ' ' + QByteArray::number(f, 'f', 3);
    saveMemoryMap("bare");
    // `bare` lives until the function returns, so the window still counts in this figure; closing
    // its scope earlier would change what is measured.
    std::printf("BARE_RSS %.1f\n%s\n", residentMegabytes(), line.constData());
    std::fflush(stdout);
    return frames.isEmpty() ? 1 : 0;
}
} // namespace

std::optional<int> serveReferenceIfAsked(int argc, char** argv, const char* flag,
                                         int (*serve)(const QStringList&)) {
    if (argc < 2 || QByteArray(argv[1]) != flag)
        return std::nullopt;
    // The environment has to be set before the application and its first window exist, because Qt
    // reads these variables while starting up.
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false");
    qputenv("QSG_RENDER_LOOP", "basic");
    // The frame log is the benchmark's own.
    qunsetenv("BENCH_FRAME_LOG");
    QGuiApplication app(argc, argv);
    QStringList args;
    // Skips the program name and the flag, so that `serve` finds its first own argument at index
    // 0.
    for (int i = 2; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return serve(args);
}

std::optional<int> serveBareWindowIfAsked(int argc, char** argv) {
    return serveReferenceIfAsked(argc, argv, kServeBare, serveBare);
}

BareReference runReferenceChild(const QStringList& args, const QByteArray& prefix, const char* what) {
    BareReference reference;
    QProcess child;
    // Errors of the child go straight to the benchmark's stderr, while its standard output stays
    // captured for the parsing below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    startChild(child, QCoreApplication::applicationFilePath(), args);
    // The benchmark's own window keeps still meanwhile: only the child's frames are asked for.
    if (!child.waitForStarted() || !child.waitForFinished(kReferenceTimeoutMs) || child.exitCode() != 0) {
        std::fprintf(stderr, "the %s did not report\n", what);
        // After a timeout the child is still running; it is killed and waited for before `child`
        // is destroyed.
        child.kill();
        child.waitForFinished(5000);
        return reference;
    }
    const QByteArray rss = prefix + "_RSS ";
    const QByteArray frames = prefix + "_FRAMES";
    // Lines with neither prefix are skipped. "BARE_FRAMES 16.667 8.300" loses its prefix and
    // leading space and appends 16.667 and 8.3.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith(rss))
            reference.rssMb = line.mid(rss.size()).toDouble();
        else if (line.startsWith(frames))
            for (const QByteArray& value : line.mid(frames.size()).simplified().split(' '))
                if (!value.isEmpty())
                    reference.frameTimes.append(value.toDouble());
    }
    reference.frames = FrameStats::of(reference.frameTimes);
    return reference;
}

BareReference measureBareWindow(QSize windowSize, QRectF viewport, double contentHeight, const BareScript& script) {
    // The flag becomes argv[1] and the ten values after it a.at(0) to a.at(9) in serveBare(). The
    // content height is written in fixed notation, as the default format would turn 1234567 into
    // 1.23457e+06.
    const QStringList args{QString::fromLatin1(kServeBare),
                           QString::number(windowSize.width()),
                           QString::number(windowSize.height()),
                           QString::number(viewport.x()),
                           QString::number(viewport.y()),
                           QString::number(viewport.width()),
                           QString::number(viewport.height()),
                           QString::number(contentHeight, 'f', 0),
                           QString::number(script.marks),
                           QString::number(script.frames),
                           QString::number(script.dy)};
    return runReferenceChild(args, "BARE", "bare window");
}

BareReference pooledReference(const QList<BareReference>& runs) {
    BareReference pooled;
    for (const BareReference& run : runs)
        pooled.frameTimes += run.frameTimes;
    // Computed afresh over all frames rather than averaged from the runs' own figures, so a run of
    // 300 frames weighs three times one of 100.
    pooled.frames = FrameStats::of(pooled.frameTimes);
    pooled.rssMb = runs.isEmpty() ? 0 : runs.first().rssMb;
    return pooled;
}
