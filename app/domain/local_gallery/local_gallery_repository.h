/*
 * Declares the operations through which the use cases reach albums, files, permission and edited
 * images. Each is a coroutine yielding a Result, so a failure stays distinct from a success whose
 * optional is empty.
 */
#pragma once

#include "core/error/result.h"
#include "domain/local_gallery/local_gallery_entities.h"
#include "domain/local_gallery/permission_status_type.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFileInfo>

#include <optional>

class ILocalGalleryRepository {
public:
    virtual ~ILocalGalleryRepository() = default;
    virtual QCoro::Task<Result<QList<LocalAlbumEntity>>> getAlbums() = 0;
    virtual QCoro::Task<Result<LocalAlbumMediaEntity>> getAlbumMedia(LocalAlbumEntity album) = 0;
    virtual QCoro::Task<Result<PermissionStatusType>> requestPermission() = 0;
    virtual QCoro::Task<Result<void>> openSettings() = 0;
    virtual QCoro::Task<Result<std::optional<QByteArray>>> getThumbnail(QString path) = 0;
    virtual QCoro::Task<Result<std::optional<QByteArray>>> getPreview(QString path) = 0;
    virtual QCoro::Task<Result<std::optional<QFileInfo>>> getFile(QString path) = 0;
    /* sourcePath comes before fileName; both are QString, so swapped arguments would still
       compile. */
    virtual QCoro::Task<Result<std::optional<QString>>> saveEditedImage(QByteArray bytes, QString sourcePath,
                                                                        QString fileName) = 0;
};
