#pragma once

#include "core/error/result.h"

#include <QCoroTask>
#include <QString>

enum class PhotoLibraryPermission { granted, denied };
enum class PhotoLibraryKind { image, video };

// Where media saved for the user goes: images to the user's Pictures folder, videos to the Videos
// folder. Nothing is ever replaced: a taken name gets "_1", "_2" … before its extension.
class IPhotoLibrary {
public:
    virtual ~IPhotoLibrary() = default;
    // Granted when the folder exists (or can be made) and is writable, otherwise denied.
    virtual PhotoLibraryPermission permission(PhotoLibraryKind kind) = 0;
    virtual QString folder(PhotoLibraryKind kind) const = 0;
    // Saves the file at `sourcePath` under `fileName` (or its first free numbered form); the path it
    // took, or the failure saying why. With `moveSource` the source (a finished download) is moved
    // when it can be, and otherwise copied and removed.
    virtual QCoro::Task<Result<QString>> save(PhotoLibraryKind kind, QString sourcePath, QString fileName,
                                              bool moveSource) = 0;
};
