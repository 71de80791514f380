#pragma once

#include <QList>

#include <functional>

class QQuickWindow;

// One step of a scripted scroll, taken at one frame: an animated jump to a mark (a year of the
// timeline; the jump's own frames follow until its animation ends), or a move of the content by dy
// pixels.
struct ScrollMove {
    int mark = -1; // a jump when 0 or more
    double dy = 0;
};

// What a script moves: the timeline, or the bare reference window.
struct ScrollTarget {
    std::function<void(int mark)> jumpTo;
    std::function<bool()> isJumping;
    std::function<void(double dy)> scrollBy;
};

// The script of the timeline benchmark over `marks` years: a jump from the years rail to every year,
// each followed by a fling (60 frames slowing down from 300 pixels a frame to a stop), then a jump
// into the middle year and a slow scroll there (8 pixels a frame for 1,000 frames).
QList<ScrollMove> timelineScrollScript(int marks);
// A steady scroll of `frames` frames at `dy` pixels each, reversing at the ends (a reference of the
// same length as a benchmark that does not scroll).
QList<ScrollMove> steadyScrollScript(int frames, double dy);

// Runs the moves one per frame, asking the window for every frame, and answers the time between
// two presented frames (ms) for each frame after the first `warmup` ones. stop, when given, ends the
// script early when it answers true.
QList<double> runScrollScript(QQuickWindow* window, const QList<ScrollMove>& moves, const ScrollTarget& target,
                              int warmup = 5, const std::function<bool()>& stop = {});

// With BENCH_FRAME_LOG set, each measured frame's end (CLOCK_MONOTONIC, ns, as `perf record -k
// CLOCK_MONOTONIC` stamps its samples) and length (ms) are appended to that file, one line each, so
// that a profile can be cut to the slow frames. runScrollScript() logs its frames itself.
bool frameLogWanted();
qint64 monotonicNanoseconds();
void appendFrameLog(const QList<qint64>& ends, const QList<double>& frames);
