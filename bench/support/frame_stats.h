#pragma once

#include <QList>

// Frame times in milliseconds, summarised as the benchmarks print them.
struct FrameStats {
    qsizetype count = 0;
    double median = 0;
    double p90 = 0;
    double p99 = 0;
    double max = 0;

    static FrameStats of(QList<double> frames);
};

// value ÷ reference, or 0 without a reference.
double ratioTo(double value, double reference);
