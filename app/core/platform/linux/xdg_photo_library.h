#pragma once

#include "core/platform/photo_library.h"

// The user's XDG Pictures and Videos folders (QStandardPaths).
class XdgPhotoLibrary : public IPhotoLibrary {
public:
    PhotoLibraryPermission permission(PhotoLibraryKind kind) override;
    QString folder(PhotoLibraryKind kind) const override;
    QCoro::Task<Result<QString>> save(PhotoLibraryKind kind, QString sourcePath, QString fileName,
                                      bool moveSource) override;

    // The rule behind permission(): the folder exists or can be made, and is writable.
    static bool isUsableFolder(const QString& folder);
};
