#pragma once

#include "core/error/result.h"
#include "domain/media/media_exif_entity.h"

#include <QCoroTask>

// The per-file media operations of the server.
class IMediaRepository {
public:
    virtual ~IMediaRepository() = default;
    virtual QCoro::Task<Result<MediaExifEntity>> getExif(qint64 mediaId) = 0;
};
