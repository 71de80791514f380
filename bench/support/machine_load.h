#pragma once

#include <QString>

#include <memory>
#include <vector>

// The load averages of the machine over 1, 5 and 15 minutes, as /proc/loadavg gives them ("" when
// unreadable): benchmarks print them beside their figures, since the machine is shared.
QString loadAverage();

// Keeps the machine busy: one spinning child process per core (or as many as asked) from start()
// to stop() or destruction, so that a figure can be taken under load on both sides alike.
class BusyMachine {
public:
    ~BusyMachine();
    void start(int processes = 0); // 0: as many as the machine has cores
    void stop();
    int size() const { return int(m_pids.size()); }

private:
    std::vector<long> m_pids;
};
