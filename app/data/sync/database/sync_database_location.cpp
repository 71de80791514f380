/*
 * Chooses the database file to open and, when only the old folder holds one, brings it into the
 * data folder. resolve looks at both places, then has the old database reduced to a single file
 * and that file moved; both steps answer an empty string for success and an error text otherwise.
 * Folding has to come first, because a write-ahead log left behind would keep committed changes
 * from the moved file. The choice belongs before the database is opened, since an open WAL
 * connection stops the folding.
 */
#include "data/sync/database/sync_database_location.h"

#include "core/files/file_placement.h"
#include "core/platform/app_locations.h"
#include "data/sync/database/app_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace SyncDatabaseLocation {

namespace {

// Reads errno, so it has to follow the failing call directly, before another call overwrites the
// value.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Folds the write-ahead log into the file and leaves rollback journaling on, so that the database is
// one file. SQLite leaves WAL mode only with no other connection open, in any process: a database in
// use stays where it is.
QString foldIntoOneFile(const QString& path) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE is left out: a file that has vanished gives an error instead of a new,
    // empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return error;
    }
    QString mode;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    // The text belongs to the handle and is copied before finalize and close.
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("it is in use (%1)").arg(error);
    // Only the main file is moved, so a journal that remains beside it would be cut off from its
    // database.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            return QStringLiteral("its journal is still there");
    return {};
}

// Puts the file at target only if nothing is there yet: a rename within one file system, else a copy
// that appears under its name only when it is complete.
QString placeWithoutReplacing(const QString& source, const QString& target) {
    if (FilePlacement::moveWithoutReplacing(source, target))
        return {};
    // EXDEV means that the two folders lie on different file systems, where a rename cannot work.
    // Any other error ends the attempt.
    if (errno != EXDEV)
        return systemError();
    const QString partial = target + QStringLiteral(".moving");
    // Clears what an interrupted copy left; otherwise NewOnly below would refuse to open the file.
    QFile::remove(partial);
    QString error;
    {
        // The enclosing block closes both files before the partial one is renamed or removed.
        QFile in(source);
        QFile out(partial);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            error = in.isOpen() ? out.errorString() : in.errorString();
        } else {
            while (error.isEmpty() && !in.atEnd()) {
                const QByteArray block = in.read(1 << 20);
                // An empty block before the end of the file counts as a read error; without this
                // test the loop could run forever.
                if (block.isEmpty() || out.write(block) != block.size())
                    error = QStringLiteral("copy failed");
            }
            // flush empties Qt's buffer and fsync waits for the disk, so the source is not removed
            // while its copy is still only in memory.
            if (error.isEmpty() && (!out.flush() || ::fsync(out.handle()) != 0))
                error = systemError();
        }
    }
    if (error.isEmpty() && !FilePlacement::moveWithoutReplacing(partial, target))
        error = systemError();
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return error;
    }
    // Only now, with the copy in place, is the old file removed.
    QFile::remove(source);
    return {};
}

} // namespace

SyncDatabasePlacement resolve() {
    return resolve(AppLocations::dataFolder(),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

SyncDatabasePlacement resolve(const QString& dataFolder, const QString& legacyFolder) {
    const QString target = QDir(dataFolder).filePath(AppDatabase::kFileName);
    // QDir takes an empty name for the current directory, so an empty folder must not reach it.
    const QString legacy =
        legacyFolder.isEmpty() ? QString() : QDir(legacyFolder).filePath(AppDatabase::kFileName);
    const bool legacyExists = !legacy.isEmpty() && QFileInfo(legacy).isFile();
    const QString folderError = dataFolder.isEmpty() ? QStringLiteral("no data folder")
                                                     : AppLocations::ensurePrivateFolder(dataFolder);

    if (!folderError.isEmpty()) {
        if (legacyExists)
            return {legacy, QStringLiteral("Sync database stays in %1: the data folder %2 cannot be used (%3)")
                                .arg(legacy, dataFolder, folderError)};
        // There is no old database to fall back on, so the target is returned all the same and the
        // note carries the reason.
        return {target, QStringLiteral("Sync database folder %1 cannot be used: %2").arg(dataFolder, folderError)};
    }
    // An existing target wins without any comparison of the two files. Past this block, only the
    // old database exists.
    if (QFileInfo::exists(target) || !legacyExists) {
        if (QFileInfo::exists(target) && legacyExists)
            return {target, QStringLiteral("Sync database %1 is used; the older one in %2 is left alone")
                                .arg(target, legacy)};
        return {target, {}};
    }
    if (const QString error = foldIntoOneFile(legacy); !error.isEmpty())
        return {legacy, QStringLiteral("Sync database stays in %1 this time: %2").arg(legacy, error)};
    if (const QString error = placeWithoutReplacing(legacy, target); !error.isEmpty())
        return {legacy, QStringLiteral("Sync database stays in %1: moving it to %2 failed (%3)")
                            .arg(legacy, target, error)};
    return {target, QStringLiteral("Sync database moved from %1 to %2").arg(legacy, target)};
}

} // namespace SyncDatabaseLocation
