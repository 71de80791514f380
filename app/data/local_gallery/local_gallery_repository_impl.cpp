/*
 * Passes gallery requests on to the device service and turns what it throws into a logged Failure.
 * Operations that return a value unchanged go through guarded; getAlbumMedia does its own handling
 * because it reshapes the listing, and openSettings because it has no value. All of them build
 * their Failure with failed.
 */
#include "data/local_gallery/local_gallery_repository_impl.h"

#include "core/services/app_logger.h"

LocalGalleryRepositoryImpl::LocalGalleryRepositoryImpl(std::shared_ptr<IDeviceGalleryService> service,
                                                       std::shared_ptr<IAppLogger> logger)
    : m_service(std::move(service))
    , m_logger(std::move(logger)) {}

// The operation name appears only in the log; the Failure carries just the cause text.
Failure LocalGalleryRepositoryImpl::failed(const QString& operation, const std::exception_ptr& error) {
    const QString cause = describeException(error);
    m_logger->error(operation + QStringLiteral(" failed"), cause);
    Failure failure;
    failure.cause = cause;
    return failure;
}

template <typename T>
QCoro::Task<Result<T>> LocalGalleryRepositoryImpl::guarded(QString operation, QCoro::Task<T> task) {
    std::exception_ptr error;
    try {
        // An exception stored in the service's task is rethrown by this co_await, which is why it
        // must stay inside the try.
        co_return Result<T>(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    co_return Result<T>(failed(operation, error));
}

QCoro::Task<Result<QList<LocalAlbumEntity>>> LocalGalleryRepositoryImpl::getAlbums() {
    return guarded(QStringLiteral("getAlbums"), m_service->fetchAlbums());
}

QCoro::Task<Result<LocalAlbumMediaEntity>> LocalGalleryRepositoryImpl::getAlbumMedia(LocalAlbumEntity album) {
    std::exception_ptr error;
    try {
        // Read before the wait, so a listing that finishes after midnight is still grouped by the
        // day it was requested.
        const QDate today = QDate::currentDate();
        LocalMediaListing listing = co_await m_service->fetchMediaFiles(album.id);
        LocalAlbumMediaEntity media;
        media.album = album;
        // The listing may count more media than it returns: 12000 counted and 10000 returned gives
        // 2000 unlisted. The clamp keeps the result from going negative.
        media.unlistedCount = qMax<qint64>(0, listing.mediaCount - listing.files.size());
        qint64 listedBytes = 0;
        for (const auto& file : listing.files)
            listedBytes += file.size;
        media.unlistedBytes = qMax<qint64>(0, listing.mediaBytes - listedBytes);
        // Grouping has to come before the move below, which empties listing.files.
        media.dayGroups = groupByDay(listing.files, today);
        media.files = std::move(listing.files);
        co_return Result<LocalAlbumMediaEntity>(std::move(media));
    } catch (...) {
        error = std::current_exception();
    }
    co_return Result<LocalAlbumMediaEntity>(failed(QStringLiteral("getAlbumMedia"), error));
}

QCoro::Task<Result<PermissionStatusType>> LocalGalleryRepositoryImpl::requestPermission() {
    return guarded(QStringLiteral("requestPermission"), m_service->requestPermission());
}

// Handled apart from guarded, which needs a value to put into its Result.
QCoro::Task<Result<void>> LocalGalleryRepositoryImpl::openSettings() {
    std::exception_ptr error;
    try {
        co_await m_service->openSettings();
        co_return Result<void>();
    } catch (...) {
        error = std::current_exception();
    }
    co_return Result<void>(failed(QStringLiteral("openSettings"), error));
}

QCoro::Task<Result<std::optional<QByteArray>>> LocalGalleryRepositoryImpl::getThumbnail(QString path) {
    return guarded(QStringLiteral("getThumbnail"), m_service->loadThumbnail(std::move(path)));
}

QCoro::Task<Result<std::optional<QByteArray>>> LocalGalleryRepositoryImpl::getPreview(QString path) {
    return guarded(QStringLiteral("getPreview"), m_service->loadPreview(std::move(path)));
}

QCoro::Task<Result<std::optional<QFileInfo>>> LocalGalleryRepositoryImpl::getFile(QString path) {
    return guarded(QStringLiteral("getFile"), m_service->loadFile(std::move(path)));
}

QCoro::Task<Result<std::optional<QString>>>
LocalGalleryRepositoryImpl::saveEditedImage(QByteArray bytes, QString sourcePath, QString fileName) {
    return guarded(QStringLiteral("saveEditedImage"),
                   m_service->saveEditedImage(std::move(bytes), std::move(sourcePath), std::move(fileName)));
}
