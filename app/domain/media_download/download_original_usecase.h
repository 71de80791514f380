#pragma once

#include "domain/media/media_viewer_file_usecases.h"
#include "domain/media_download/media_download_service.h"

#include <memory>

// Saves a file's original into the photo library. A failure has an empty message and, by its reason,
// the status 4031 (permission denied), 4032 (unsupported), 4033 (cancelled) or none.
class DownloadOriginalUsecase : public IDownloadOriginalUsecase {
public:
    explicit DownloadOriginalUsecase(std::shared_ptr<IMediaDownloadService> service)
        : m_service(std::move(service)) {}
    QCoro::Task<Result<void>> operator()(MediaFilePtr file) override;

    static Failure failureFor(MediaDownloadFailureReason reason);

private:
    std::shared_ptr<IMediaDownloadService> m_service;
};
