/*
 * Starts a process with a copy of the current environment less two variables; the parent's own
 * environment stays as it was.
 */
#include "child_process.h"

#include <QProcessEnvironment>

void startChild(QProcess& process, const QString& program, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));
    environment.remove(QStringLiteral("DUMP_HEAPTRACK_OUTPUT"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
}
