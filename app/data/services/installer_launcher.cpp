#include "data/services/installer_launcher.h"

#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QtConcurrent>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
enum class Launch { taken, refused, notStarted };

// Starts the program with the path as its only argument (no shell), in a session of its own with
// nothing on its standard streams, and waits up to the grace time for it to exit. Blocks: runs on
// a worker. A program still running after the grace time is left to run past the application.
Launch spawnAndWait(const QByteArray& program, const QByteArray& path, int graceMs) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    QByteArray programArg = program;
    QByteArray pathArg = path;
    char* argv[] = {programArg.data(), pathArg.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.constData(), &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return Launch::notStarted;
    const QDeadlineTimer deadline(graceMs);
    while (!deadline.hasExpired()) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Launch::taken : Launch::refused;
        if (done < 0)
            return Launch::refused;
        QThread::msleep(20);
    }
    return Launch::taken;
}
} // namespace

XdgOpenInstallerLauncher::XdgOpenInstallerLauncher(QString program)
    : m_program(std::move(program)) {}

QCoro::Task<bool> XdgOpenInstallerLauncher::launch(QString packagePath) {
    auto starting = QtConcurrent::run([program = QFile::encodeName(m_program), path = QFile::encodeName(packagePath)] {
        return spawnAndWait(program, path, kGraceMs);
    });
    const Launch outcome = co_await starting;
    if (outcome == Launch::notStarted)
        throw std::runtime_error("xdg-open could not be started");
    co_return outcome == Launch::taken;
}
