#pragma once

#include "frame_stats.h"
#include "scroll_script.h"

#include <QRectF>
#include <QSize>

#include <memory>
#include <optional>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The reference of the windowed benchmarks: a bare Qt Quick window of the benchmark's size whose
// content is a plain Flickable over `viewport` (coloured rectangles in rows, no images, no model),
// scrolled by the same script in the same process run. Under software rendering a bare window
// already takes most of a frame, so the benchmarks' frame and memory figures are set against it.
class BareWindow {
public:
    BareWindow(QSize windowSize, QRectF viewport, double contentHeight);
    ~BareWindow();
    bool isReady() const { return m_window != nullptr; }

    // Runs the script (a jump to mark m of `marks` lands at m ÷ marks of the content).
    QList<double> run(const QList<ScrollMove>& moves, int marks);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QQuickItem* m_flickable = nullptr;
};

// What a reference run measured.
struct BareReference {
    QList<double> frameTimes;
    FrameStats frames;
    double rssMb = 0; // resident after its scroll, with the window still shown
};

// The script a reference runs, by name, so that a child process can be told it.
struct BareScript {
    int marks = 0;        // timelineScrollScript(marks) when above 0
    int frames = 1000;    // otherwise steadyScrollScript(frames, dy)
    double dy = 24;
    QList<ScrollMove> moves() const;
};

// A bare window made in a child process of this program (so that its memory is its own, and the
// benchmark's window is not in it), scrolled by the script; its frames and resident memory.
BareReference measureBareWindow(QSize windowSize, QRectF viewport, double contentHeight, const BareScript& script);

// Pools the frames of several reference runs (before and after the benchmark, so that a load that
// changes meanwhile weighs on both sides); the memory is the first run's.
BareReference pooledReference(const QList<BareReference>& runs);

// Both sides of a reference run in a child process of this program. The parent starts it with
// `args` (the serving flag first) and reads what it printed, "<prefix>_RSS m" and "<prefix>_FRAMES
// t1 t2 …"; a child that does not report gives an empty reference, `what` names it in the message.
BareReference runReferenceChild(const QStringList& args, const QByteArray& prefix, const char* what);
// The child: quiet logs, the basic render loop, no frame log of the benchmark's; `serve` gets the
// arguments after the flag, within the child's application.
std::optional<int> serveReferenceIfAsked(int argc, char** argv, const char* flag, int (*serve)(const QStringList&));

// A benchmark's main() calls this first: started by measureBareWindow() the same program becomes the
// bare window, prints what it measured and answers its exit code.
std::optional<int> serveBareWindowIfAsked(int argc, char** argv);
