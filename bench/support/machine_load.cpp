/*
 * Reads the load averages and loads the machine on purpose. start() forks children that spin until
 * they are killed, and m_pids holds the pids that stop() needs to end them. Both start() and the
 * destructor go through stop(), so a second start() replaces the earlier children instead of
 * adding to them.
 */
#include "machine_load.h"

#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> parts = file.readAll().split(' ');
    return parts.size() >= 3 ? QString::fromLatin1(parts.at(0) + ' ' + parts.at(1) + ' ' + parts.at(2)) : QString();
}

BusyMachine::~BusyMachine() {
    stop();
}

void BusyMachine::start(int processes) {
    stop();
    const int count = processes > 0 ? processes : QThread::idealThreadCount();
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A plain busy loop at normal priority; ends with the signal, or with the benchmark.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        if (pid > 0)
            m_pids.push_back(pid);
    }
}

void BusyMachine::stop() {
    for (const long pid : m_pids)
        ::kill(pid_t(pid), SIGKILL);
    // The signal only ends the children; without this wait they would stay behind as zombies while
    // the benchmark runs.
    for (const long pid : m_pids)
        ::waitpid(pid_t(pid), nullptr, 0);
    m_pids.clear();
}
