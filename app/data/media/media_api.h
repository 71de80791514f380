#pragma once

#include "core/network/api_base.h"
#include "data/media/media_exif_models.h"

#include <QCoroTask>

// The typed client of the per-file "/media/{id}/…" endpoints. Throws TransportError and DecodeError.
class MediaApi : public ApiBase {
public:
    using ApiBase::ApiBase;
    virtual ~MediaApi() = default;

    QCoro::Task<MediaExifResponse> getExif(qint64 mediaId);
};
