#pragma once

#include <QtGlobal>

// Resident memory read from /proc, in MB (MiB); 0 when it cannot be read.
double residentMegabytes(qint64 pid = 0); // 0: this process
double peakResidentMegabytes(qint64 pid = 0);

// With BENCH_SMAPS_DIR set, this process's memory map (/proc/self/smaps) is copied there as
// <label>.smaps, to see what the resident memory is made of.
void saveMemoryMap(const char* label);
