#pragma once

#include "core/error/result.h"
#include "domain/global_gallery/media_file_entity.h"

#include <QCoroTask>

#include <functional>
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

// Writes a video into the hidden file it is given (which must not exist yet), leaving no file when it
// fails.
using VideoDownload = std::function<QCoro::Task<Result<void>>(QString partialPath)>;

// Puts media into the user's photo library.
class IMediaDownloadService {
public:
    virtual ~IMediaDownloadService() = default;
    // The full-resolution source of a server file: photos into Pictures, videos into Videos, titled
    // "media_<id>.<extension>" (numbered when the name is taken).
    virtual QCoro::Task<MediaDownloadOutcome> saveOriginalToGallery(MediaFilePtr file) = 0;
    // A video that `download` streams into a hidden file of the Videos folder, then titled `fileName`
    // (numbered when the name is taken). The download's failure (nothing saved, nothing left), else
    // the save's outcome; a folder that cannot be written is refused before anything is downloaded.
    virtual QCoro::Task<Result<MediaDownloadOutcome>> saveVideoToGallery(VideoDownload download,
                                                                         QString fileName) = 0;
};
