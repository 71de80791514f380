#pragma once

#include "domain/media_download/media_download_service.h"

#include <memory>

class IAppLogger;
class IPhotoLibrary;
class MediaOriginalDownloader;
enum class PhotoLibraryKind;

// The original streams into a hidden file inside the library folder itself (Pictures or Videos), so
// even a video of several gigabytes is written once; it takes its visible name only when complete,
// through the photo library's no-replace placement, and is removed on any failure. A crash leaves
// only the hidden file, which the next start removes with the other unfinished downloads.
class MediaDownloadServiceImpl : public IMediaDownloadService {
public:
    MediaDownloadServiceImpl(std::shared_ptr<MediaOriginalDownloader> downloader,
                             std::shared_ptr<IPhotoLibrary> library, std::shared_ptr<IAppLogger> logger)
        : m_downloader(std::move(downloader))
        , m_library(std::move(library))
        , m_logger(std::move(logger)) {}

    QCoro::Task<MediaDownloadOutcome> saveOriginalToGallery(MediaFilePtr file) override;
    QCoro::Task<Result<MediaDownloadOutcome>> saveVideoToGallery(VideoDownload download, QString fileName) override;

    // The hidden name a download into `folder` is written under before it is placed.
    static QString partialPathIn(const QString& folder, const QString& label);

private:
    // Gives a finished file in the library folder its title (numbered when taken); removes it when
    // that fails. Shared by every entry that saves into the library.
    QCoro::Task<MediaDownloadOutcome> placeInLibrary(PhotoLibraryKind kind, QString path, QString title,
                                                     QString operation);
    void logFailure(const QString& operation, const QString& error);

    std::shared_ptr<MediaOriginalDownloader> m_downloader;
    std::shared_ptr<IPhotoLibrary> m_library;
    std::shared_ptr<IAppLogger> m_logger;
};
