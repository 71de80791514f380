#include "data/services/installer_launcher.h"

#include <QCoroProcess>
#include <QProcess>

XdgOpenInstallerLauncher::XdgOpenInstallerLauncher(QString program)
    : m_program(std::move(program)) {}

QCoro::Task<bool> XdgOpenInstallerLauncher::launch(QString packagePath) {
    // Not parented and not deleted while it runs: deleting a QProcess kills its child, and the
    // software installer it opened must outlive the application.
    auto* process = new QProcess;
    process->setProgram(m_program);
    process->setArguments({packagePath});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Starting is a fork and an exec; a program that is missing fails at once.
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(kGraceMs)) {
        delete process;
        throw std::runtime_error("xdg-open could not be started");
    }
    if (process->state() != QProcess::NotRunning)
        co_await qCoro(process).waitForFinished(std::chrono::milliseconds(kGraceMs));
    if (process->state() != QProcess::NotRunning)
        co_return true;
    const bool launched = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    co_return launched;
}
