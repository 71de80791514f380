#pragma once

#include <QString>

// Where the application keeps its own files on this desktop: the XDG data folder for what must
// last (the sync database), the XDG cache folder for what can be fetched again (the file cache).
// Both are private to the user.
namespace AppLocations {

// The folder name under the XDG data and cache folders; the same as the application's id.
inline const QString kFolderName = QStringLiteral("Quillane");

// ~/.local/share/Quillane (XDG_DATA_HOME), made private when it is made.
QString dataFolder();
// ~/.cache/Quillane (XDG_CACHE_HOME), made private when it is made.
QString cacheFolder();

// Makes path (and its parents) if needed and checks that it is a folder of ours, not a symbolic link,
// readable by nobody else (tightened to 0700 when it is wider). Empty when it is fine, else the reason.
QString ensurePrivateFolder(const QString& path);

} // namespace AppLocations
