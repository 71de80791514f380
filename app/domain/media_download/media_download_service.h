#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QCoroTask>

#include <optional>

// Why media could not be put into the photo library. This desktop reports only permissionDenied and
// failed; the other two exist for the callers' mapping.
enum class MediaDownloadFailureReason { permissionDenied, unsupported, cancelled, failed };

// The one failure the download service reports.
struct MediaDownloadException {
    MediaDownloadFailureReason reason = MediaDownloadFailureReason::failed;
};

// Nothing when the media is in the library, else why not.
using MediaDownloadOutcome = std::optional<MediaDownloadException>;

// Puts media into the user's photo library.
class IMediaDownloadService {
public:
    virtual ~IMediaDownloadService() = default;
    // The full-resolution source of a server file: photos into Pictures, videos into Videos, titled
    // "media_<id>.<extension>" (numbered when the name is taken).
    virtual QCoro::Task<MediaDownloadOutcome> saveOriginalToGallery(MediaFilePtr file) = 0;
};
