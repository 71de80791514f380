/*
 * Reads memory figures of a process from /proc and can keep a copy of this process's map. Both
 * figures come from statusMegabytes(), which differs between them only in the key it looks for.
 */
#include "process_memory.h"

#include <QDir>
#include <QFile>

namespace {
double statusMegabytes(qint64 pid, const char* key) {
    QFile file(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // For a line "VmRSS: 20480 kB" the key is cut off, the first word left is 20480, and dividing
    // by 1024 gives 20.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
} // namespace

double residentMegabytes(qint64 pid) {
    return statusMegabytes(pid, "VmRSS:");
}

double peakResidentMegabytes(qint64 pid) {
    return statusMegabytes(pid, "VmHWM:");
}

void saveMemoryMap(const char* label) {
    const QString dir = qEnvironmentVariable("BENCH_SMAPS_DIR");
    if (dir.isEmpty())
        return;
    QFile in(QStringLiteral("/proc/self/smaps"));
    QFile out(QDir(dir).filePath(QString::fromLatin1(label) + QStringLiteral(".smaps")));
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(in.readAll());
}
