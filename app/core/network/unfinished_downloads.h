#pragma once

#include <QString>

// A record of the hidden temporary files of downloads under way, so that a crash leaves nothing
// behind for long: the next start removes every temporary an earlier run left.
namespace UnfinishedDownloads {

// Notes a temporary; answers the entry to forget once the temporary is gone or has its final name.
QString remember(const QString& temporaryPath);
void forget(const QString& entry);

// Removes the temporaries of earlier runs that are no longer running; answers how many it removed.
int removeLeftovers();

// The folder of the entries (under the application's local data).
QString folder();

} // namespace UnfinishedDownloads
