/*
 * Declares the gallery repository that stands between the use cases and the device service; the
 * public operations wait for the service and report exceptions through the two private helpers.
 */
#pragma once

#include "domain/local_gallery/device_gallery_service.h"
#include "domain/local_gallery/local_gallery_repository.h"

#include <exception>
#include <memory>

class IAppLogger;

// Turns every operation of the device media source into a Result and groups an album's files by
// day. Keeps no state.
class LocalGalleryRepositoryImpl : public ILocalGalleryRepository {
public:
    LocalGalleryRepositoryImpl(std::shared_ptr<IDeviceGalleryService> service, std::shared_ptr<IAppLogger> logger);

    QCoro::Task<Result<QList<LocalAlbumEntity>>> getAlbums() override;
    // Also reports how many files and bytes of the album were counted but not listed.
    QCoro::Task<Result<LocalAlbumMediaEntity>> getAlbumMedia(LocalAlbumEntity album) override;
    QCoro::Task<Result<PermissionStatusType>> requestPermission() override;
    QCoro::Task<Result<void>> openSettings() override;
    // Success can still hold nullopt, when the service returns nothing; a Failure means that it
    // threw.
    QCoro::Task<Result<std::optional<QByteArray>>> getThumbnail(QString path) override;
    QCoro::Task<Result<std::optional<QByteArray>>> getPreview(QString path) override;
    QCoro::Task<Result<std::optional<QFileInfo>>> getFile(QString path) override;
    QCoro::Task<Result<std::optional<QString>>> saveEditedImage(QByteArray bytes, QString sourcePath,
                                                                QString fileName) override;

private:
    // Defined in the .cpp, so it can only be instantiated there.
    template <typename T> QCoro::Task<Result<T>> guarded(QString operation, QCoro::Task<T> task);
    // Logs the error as well as converting it, so callers should not log it again.
    Failure failed(const QString& operation, const std::exception_ptr& error);

    std::shared_ptr<IDeviceGalleryService> m_service;
    std::shared_ptr<IAppLogger> m_logger;
};
