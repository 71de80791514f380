#pragma once

#include <QString>

// Where the sync database is opened: the application's data folder. Builds before this one kept it
// in the user's Documents folder, which holds the user's documents, not ours; the first start finds
// it there and moves it once.
struct SyncDatabasePlacement {
    QString path; // the database to open
    QString note; // what was done or refused, for the log; empty when there is nothing to say
};

namespace SyncDatabaseLocation {

// The data folder and the Documents folder of this user.
SyncDatabasePlacement resolve();

// The database in dataFolder. When only legacyFolder has one, and no process has it open, it is
// moved into dataFolder first: its write-ahead log is folded into the file, which then moves in one
// step without replacing anything. Whatever fails leaves the old database where it was, and then
// that one is used.
SyncDatabasePlacement resolve(const QString& dataFolder, const QString& legacyFolder);

} // namespace SyncDatabaseLocation
