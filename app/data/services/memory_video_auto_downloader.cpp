/*
 * Asks for a memory's video status and, once the clip is downloadable, has the download service
 * save it, handing over the actual fetch as a callback. Success, a clip that is not ready and
 * failure each end in a notice of their own, shown only when texts are available.
 */
#include "data/services/memory_video_auto_downloader.h"

#include "core/services/app_logger.h"
#include "core/services/snackbar_service.h"
#include "data/services/memory_video_downloader.h"
#include "domain/media_download/media_download_service.h"
#include "domain/timeline/timeline_usecases.h"
#include "l10n/app_localizations.h"

QCoro::Task<void> MemoryVideoAutoDownloader::downloadReady(int memoryId) {
    // A copy in the coroutine's frame, so the run does not depend on this object living through
    // the waits.
    const Dependencies deps = m_deps;
    // Looked up once, so all notices of one run come from the same catalogue even if the window
    // changes meanwhile.
    const std::shared_ptr<AppLocalizations> texts = deps.texts ? deps.texts() : nullptr;
    const auto notice = [&deps](const QString& text) {
        if (!text.isEmpty())
            deps.snackbar->showSnackbar(text);
    };
    const QString downloadError = texts ? texts->memoryVideoDownloadError() : QString();

    // The push names no family: the memory is the personal store's.
    const MemoryVideoParams params{memoryId, std::nullopt};
    auto asking = (*deps.status)(params);
    const Result<MemoryVideoStatusEntity> status = co_await asking;
    if (!status.ok()) {
        deps.logger->warning(QStringLiteral("memory video status failed: ") + status.failure().message);
        notice(downloadError);
        co_return;
    }
    if (!status.value().isDownloadable()) {
        notice(texts ? texts->memoryVideoNotReady() : QString());
        co_return;
    }
    const QString url = *status.value().downloadUrl;
    VideoDownload fetch = [downloader = deps.downloader, url](QString target) {
        return downloader->download(url, std::move(target));
    };
    auto saving = deps.downloads->saveVideoToGallery(std::move(fetch), QStringLiteral("memory_%1.mp4").arg(memoryId));
    const Result<MediaDownloadOutcome> saved = co_await saving;
    // An outcome that tests false means the clip was saved; one that tests true is a refusal and
    // is logged below like a failure.
    if (saved.ok() && !saved.value()) {
        notice(texts ? texts->memoryVideoSaved() : QString());
        co_return;
    }
    const QString error = !saved.ok() ? saved.failure().cause.value_or(saved.failure().message)
                                      : QStringLiteral("the photo library refused the clip");
    deps.logger->exception(error, {}, QStringLiteral("memory video save failed"));
    notice(downloadError);
}
