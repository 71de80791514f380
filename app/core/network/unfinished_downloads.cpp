/*
 * Keeps one small file per temporary download, named after the process that wrote it and holding
 * the temporary's path. remember writes such an entry and forget deletes it; removeLeftovers goes
 * through the folder, skips entries whose process is still alive, and deletes the rest along with
 * the temporaries they point to. The entry files are the only shared state, so several processes
 * can use the folder at once.
 */
#include "core/network/unfinished_downloads.h"

#include "core/files/file_placement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace UnfinishedDownloads {

namespace {
// An entry is named "<process id>-<random>" and holds the temporary's path.
qint64 ownerOf(const QString& entryName) {
    // "4182-9f3c" gives 4182. A name that does not start with a number gives 0, which isRunning
    // reports as not running.
    return entryName.section(QLatin1Char('-'), 0, 0).toLongLong();
}

bool isRunning(qint64 pid) {
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists but
    // belongs to another user. The check for a positive number comes first because kill treats 0
    // and negative numbers as process groups.
    return pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}
} // namespace

QString folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/unfinished-downloads");
}

QString remember(const QString& temporaryPath) {
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return {};
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString entry = dir + QLatin1Char('/') + QString::number(::getpid()) + QLatin1Char('-') +
                          QString::number(QRandomGenerator::system()->generate64(), 16);
    QFile file(entry);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QFile::encodeName(temporaryPath));
    return entry;
}

void forget(const QString& entry) {
    // remember answers an empty entry when it could not write one, so its result can be passed
    // here unchecked.
    if (!entry.isEmpty())
        QFile::remove(entry);
}

int removeLeftovers() {
    QDir dir(folder());
    if (!dir.exists())
        return 0;
    int removed = 0;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (isRunning(ownerOf(info.fileName())))
            continue;
        QFile entry(info.filePath());
        QString temporary;
        if (entry.open(QIODevice::ReadOnly))
            temporary = QFile::decodeName(entry.readAll());
        entry.close();
        // Only files this application made: a hidden temporary by its fixed prefix, never another name.
        if (QFileInfo(temporary).fileName().startsWith(QLatin1String(FilePlacement::kTemporaryPrefix)) &&
            QFile::remove(temporary))
            ++removed;
        QFile::remove(info.filePath());
    }
    return removed;
}

} // namespace UnfinishedDownloads
