#pragma once

#include "core/error/result.h"
#include "domain/media/media_viewer_file_usecases.h"

#include <QCoroTask>
#include <QString>

// Sends an edited photo to the server as a new version of the media item it edits.
class IPhotoEditRepository {
public:
    virtual ~IPhotoEditRepository() = default;
    // The file is neither moved nor deleted: the caller owns it.
    virtual QCoro::Task<Result<PhotoEditResultEntity>> uploadEdit(qint64 mediaId, QString filePath) = 0;
};
