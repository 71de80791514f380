/*
 * Builds lists of scroll moves and plays them on a window while timing its frames. The
 * frameSwapped handler in runScrollScript() drives the run: it records the gap since the last
 * swap, queues the next move unless a jump is under way, and asks for another frame. It ends when
 * the moves run out or stop() answers true. The actual scrolling is left to the callbacks of the
 * ScrollTarget.
 */
#include "scroll_script.h"

#include "event_wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QQuickWindow>

#include <algorithm>
#include <ctime>

namespace {
constexpr int kFlingFrames = 60;
constexpr double kFlingStart = 300;
constexpr int kSlowFrames = 1000;
constexpr double kSlowStep = 8;
constexpr int kScriptTimeoutMs = 1800000;
} // namespace

bool frameLogWanted() {
    return qEnvironmentVariableIsSet("BENCH_FRAME_LOG");
}

// Unlike a QElapsedTimer, which counts from its own start, this clock is common to the processes
// of the machine, so logged times can be set against theirs.
qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void appendFrameLog(const QList<qint64>& ends, const QList<double>& frames) {
    const QString path = qEnvironmentVariable("BENCH_FRAME_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    for (qsizetype i = 0; i < frames.size() && i < ends.size(); ++i)
        file.write(QByteArray::number(ends.at(i)) + ' ' + QByteArray::number(frames.at(i), 'f', 3) + '\n');
}

QList<ScrollMove> timelineScrollScript(int marks) {
    QList<ScrollMove> moves;
    for (int mark = 0; mark < marks; ++mark) {
        moves.append(ScrollMove{mark, 0});
        // The steps shrink evenly like a fling running out: 300 at first, 150 halfway, 5 at the
        // last, 9150 in all.
        for (int f = 0; f < kFlingFrames; ++f)
            moves.append(ScrollMove{-1, kFlingStart * double(kFlingFrames - f) / kFlingFrames});
    }
    if (marks > 0)
        moves.append(ScrollMove{marks / 2, 0});
    for (int f = 0; f < kSlowFrames; ++f)
        moves.append(ScrollMove{-1, kSlowStep});
    return moves;
}

QList<ScrollMove> steadyScrollScript(int frames, double dy) {
    return QList<ScrollMove>(std::max(0, frames), ScrollMove{-1, dy});
}

QList<double> runScrollScript(QQuickWindow* window, const QList<ScrollMove>& moves, const ScrollTarget& target,
                              int warmup, const std::function<bool()>& stop) {
    QList<double> frames;
    QList<qint64> ends;
    const bool logFrames = frameLogWanted();
    QElapsedTimer clock;
    qint64 last = -1;
    int seen = 0;
    qsizetype next = 0;
    bool done = false;
    const QMetaObject::Connection connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.nsecsElapsed();
        // The first swap has no gap to measure. With a warmup of 2 the next two gaps are dropped
        // and the third is the first recorded.
        if (last >= 0 && ++seen > warmup) {
            frames.append((now - last) / 1e6);
            if (logFrames)
                ends.append(monotonicNanoseconds());
        }
        last = now;
        if (done)
            return;
        if (stop && stop()) {
            done = true;
            return;
        }
        // During a jump no move is used up, but frames are still timed and requested.
        if (!target.isJumping()) {
            if (next >= moves.size()) {
                done = true;
                return;
            }
            const ScrollMove move = moves.at(next++);
            // Applied after this frame's swap, as input arriving between two frames would be.
            QMetaObject::invokeMethod(
                window,
                [&target, move] {
                    if (move.mark >= 0)
                        target.jumpTo(move.mark);
                    else
                        target.scrollBy(move.dy);
                },
                Qt::QueuedConnection);
        }
        window->update();
    });
    clock.start();
    window->update();
    waitFor([&] { return done; }, kScriptTimeoutMs);
    // The handler refers to locals of this function, so it must be gone before they are.
    QObject::disconnect(connection);
    appendFrameLog(ends, frames);
    return frames;
}
