#pragma once

#include "domain/services/memory_video_auto_downloader.h"

#include <functional>
#include <memory>

class AppLocalizations;
class GetMemoryVideoStatusUsecase;
class IAppLogger;
class IMediaDownloadService;
class ISnackbarService;
class MemoryVideoDownloader;

// Saves the personal memory's finished clip into the Videos folder when the user taps its "ready"
// push, without opening the player, and says how it went.
class MemoryVideoAutoDownloader : public IMemoryVideoAutoDownloader {
public:
    struct Dependencies {
        std::shared_ptr<GetMemoryVideoStatusUsecase> status;
        std::shared_ptr<MemoryVideoDownloader> downloader;
        std::shared_ptr<IMediaDownloadService> downloads;
        std::shared_ptr<ISnackbarService> snackbar;
        std::shared_ptr<IAppLogger> logger;
        // The catalogue of the navigator's window; null while there is none, and then no notice shows.
        std::function<std::shared_ptr<AppLocalizations>()> texts;
    };
    explicit MemoryVideoAutoDownloader(Dependencies deps)
        : m_deps(std::move(deps)) {}

    QCoro::Task<void> downloadReady(int memoryId) override;

private:
    Dependencies m_deps;
};
