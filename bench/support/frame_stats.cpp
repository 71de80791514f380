/*
 * Condenses frame times into a few figures by sorting a copy and picking by index.
 */
#include "frame_stats.h"

#include <algorithm>

FrameStats FrameStats::of(QList<double> frames) {
    FrameStats s;
    s.count = frames.size();
    if (frames.isEmpty())
        return s;
    std::sort(frames.begin(), frames.end());
    // For 200 frames the median is index 100, without averaging the middle two.
    const auto at = [&](double q) {
        return frames.at(std::min<qsizetype>(frames.size() - 1, qsizetype(q * double(frames.size()))));
    };
    s.median = at(0.5);
    s.p90 = at(0.9);
    s.p99 = at(0.99);
    s.max = frames.last();
    return s;
}

double ratioTo(double value, double reference) {
    // Without a usable reference the ratio is 0.
    return reference > 0 ? value / reference : 0.0;
}
