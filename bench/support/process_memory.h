#pragma once

#include <QtGlobal>

// Resident memory read from /proc, in MB (MiB); 0 when it cannot be read.
double residentMegabytes(qint64 pid = 0); // 0: this process
double peakResidentMegabytes(qint64 pid = 0);
