#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Starts a child of a benchmark (the stand-in, a reference window) without the preloaded library of
// a heap profiler the benchmark itself may run under (heaptrack): only the benchmark is profiled.
void startChild(QProcess& process, const QString& program, const QStringList& arguments);
