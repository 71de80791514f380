/*
 * Keeps one ordered list that tests may fill directly: reads hand out a copy, and adding a path
 * moves it ahead of the other recent folders but behind the leading system ones. Both operations
 * succeed without suspending.
 */
#pragma once

#include "domain/local_gallery/desktop_folders.h"

// Folders held in memory; a picked folder goes to the front of the recent ones.
class FakeFolderRepository : public IDesktopFolderRepository {
public:
    QList<DesktopFolderEntity> folders;
    QCoro::Task<Result<QList<DesktopFolderEntity>>> getFolders() override {
        co_return Result<QList<DesktopFolderEntity>>(QList<DesktopFolderEntity>(folders));
    }
    QCoro::Task<Result<void>> addRecentFolder(QString path) override {
        // Removing the old entry first prevents duplicates. A system folder with the same path
        // stays.
        folders.removeIf([&](const DesktopFolderEntity& f) {
            return f.kind == DesktopFolderKind::recent && f.path == path;
        });
        int firstRecent = 0;
        while (firstRecent < folders.size() && folders.at(firstRecent).kind == DesktopFolderKind::system)
            ++firstRecent;
        // The name is the part after the last slash, so "/home/Trip" gives "Trip" and a path
        // ending in a slash gives an empty name.
        folders.insert(firstRecent, DesktopFolderEntity{path, path.section(QLatin1Char('/'), -1),
                                                        DesktopFolderKind::recent, 0});
        co_return Result<void>();
    }
};
