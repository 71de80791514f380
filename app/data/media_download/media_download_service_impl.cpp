/*
 * Saves a download into the photo library in fixed steps: permission check, hidden path, journal
 * entry, download into that path, placement under the visible title. Both public entries share the
 * cleanup guard and the placement; they differ in who supplies the download and in how its failure
 * is reported.
 */
#include "data/media_download/media_download_service_impl.h"

#include "core/files/file_placement.h"
#include "core/network/unfinished_downloads.h"
#include "core/platform/photo_library.h"
#include "core/services/app_logger.h"
#include "data/media_download/media_original_downloader.h"

#include <QFile>
#include <QUuid>

namespace {
const QString kSaveOriginal = QStringLiteral("saveOriginalToGallery");
const QString kSaveVideo = QStringLiteral("saveVideoToGallery");

// Forgets the journal entry of the hidden file and removes the file if it is still there.
struct PartialFile {
    QString path;
    QString journalEntry;
    // The file goes first and the entry second, so a crash in between still leaves the entry
    // behind. Removing a missing file does no harm. A copy of this struct would clean up at its
    // own end, so keep it a single local.
    ~PartialFile() {
        QFile::remove(path);
        UnfinishedDownloads::forget(journalEntry);
    }
};
} // namespace

// For the label "original-42" the name is the prefix, then "original-42-" and 12 random hex
// digits, so two downloads of the same medium at once do not share a file.
QString MediaDownloadServiceImpl::partialPathIn(const QString& folder, const QString& label) {
    return folder + QLatin1Char('/') + QLatin1String(FilePlacement::kTemporaryPrefix) + label +
           QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

void MediaDownloadServiceImpl::logFailure(const QString& operation, const QString& error) {
    if (m_logger)
        m_logger->error(operation + QStringLiteral(" failed"), error);
}

QCoro::Task<MediaDownloadOutcome> MediaDownloadServiceImpl::saveOriginalToGallery(MediaFilePtr file) {
    if (!file)
        co_return MediaDownloadOutcome(MediaDownloadException{});
    const PhotoLibraryKind kind = file->isVideo() ? PhotoLibraryKind::video : PhotoLibraryKind::image;
    // Access first: a refusal downloads nothing.
    if (m_library->permission(kind) != PhotoLibraryPermission::granted)
        co_return MediaDownloadOutcome(MediaDownloadException{MediaDownloadFailureReason::permissionDenied});

    const QString path = partialPathIn(m_library->folder(kind), QStringLiteral("original-%1").arg(file->id));
    // The path is journaled before any byte is written. Being declared ahead of the download and
    // placement tasks, the guard is destroyed after them, whichever return is taken.
    const PartialFile partial{path, UnfinishedDownloads::remember(path)};
    auto downloader = m_downloader;
    auto downloading = downloader->download(file, path);
    const Result<DownloadedOriginal> downloaded = co_await downloading;
    if (!downloaded.ok()) {
        const Failure& failure = downloaded.failure();
        // The log gets the cause, or the message when there is none; the caller sees only a
        // general download exception.
        logFailure(kSaveOriginal, failure.cause.value_or(failure.message));
        co_return MediaDownloadOutcome(MediaDownloadException{});
    }
    // The extension is known only after the download: id 42 with "jpg" becomes "media_42.jpg".
    const QString title = QStringLiteral("media_%1.%2").arg(file->id).arg(downloaded.value().extension);
    auto placing = placeInLibrary(kind, path, title, kSaveOriginal);
    co_return co_await placing;
}

QCoro::Task<Result<MediaDownloadOutcome>> MediaDownloadServiceImpl::saveVideoToGallery(VideoDownload download,
                                                                                      QString fileName) {
    // Access first: a refusal downloads nothing.
    if (m_library->permission(PhotoLibraryKind::video) != PhotoLibraryPermission::granted)
        co_return Result<MediaDownloadOutcome>(
            MediaDownloadOutcome(MediaDownloadException{MediaDownloadFailureReason::permissionDenied}));
    const QString path = partialPathIn(m_library->folder(PhotoLibraryKind::video), QStringLiteral("video"));
    const PartialFile partial{path, UnfinishedDownloads::remember(path)};
    auto downloading = download(path);
    const Result<void> downloaded = co_await downloading;
    // Only a failed download comes back as a failed Result. A refused permission or a failed
    // placement is a successful Result whose outcome holds the exception, so callers must look at
    // both levels.
    if (!downloaded.ok())
        co_return Result<MediaDownloadOutcome>(downloaded.failure());
    auto placing = placeInLibrary(PhotoLibraryKind::video, path, fileName, kSaveVideo);
    const MediaDownloadOutcome placed = co_await placing;
    co_return Result<MediaDownloadOutcome>(placed);
}

QCoro::Task<MediaDownloadOutcome> MediaDownloadServiceImpl::placeInLibrary(PhotoLibraryKind kind,
                                                                           QString path, QString title,
                                                                           QString operation) {
    auto library = m_library;
    auto saving = library->save(kind, path, title, true);
    const Result<QString> saved = co_await saving;
    // Runs before the result is examined, so the hidden file is gone after success and failure
    // alike; the caller's guard then finds nothing to remove.
    QFile::remove(path);
    if (!saved.ok()) {
        logFailure(operation, saved.failure().message);
        co_return MediaDownloadOutcome(MediaDownloadException{});
    }
    // A save that succeeds but returns an empty string also counts as a failure.
    if (saved.value().isEmpty()) {
        logFailure(operation, QStringLiteral("the photo library saved nothing"));
        co_return MediaDownloadOutcome(MediaDownloadException{});
    }
    co_return MediaDownloadOutcome();
}
