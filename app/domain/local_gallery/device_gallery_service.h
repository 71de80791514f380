#pragma once

#include "domain/local_gallery/local_gallery_entities.h"
#include "domain/local_gallery/permission_status_type.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFileInfo>

#include <optional>

// The device media source: the photos and videos of folders of this computer. Operations report
// errors by throwing; the repository turns them into failures.
class IDeviceGalleryService {
public:
    static constexpr int kThumbnailSize = 300;
    static constexpr int kPreviewSize = 1200;
    static constexpr int kScanLimit = 1000;

    virtual ~IDeviceGalleryService() = default;
    // The media files directly in the folder, newest first, at most kScanLimit of them.
    virtual QCoro::Task<LocalMediaListing> fetchMediaFiles(QString folderPath) = 0;
    virtual QCoro::Task<std::optional<QByteArray>> loadThumbnail(QString path) = 0;
    virtual QCoro::Task<std::optional<QByteArray>> loadPreview(QString path) = 0;
    virtual QCoro::Task<std::optional<QFileInfo>> loadFile(QString path) = 0;
    // Writes beside the source without ever replacing a file; answers the written path.
    virtual QCoro::Task<std::optional<QString>> saveEditedImage(QByteArray bytes, QString sourcePath,
                                                                QString fileName) = 0;
    virtual QCoro::Task<QList<LocalMediaFileEntity>> fetchMediaCreatedAfter(QDateTime after,
                                                                            int maxCount) = 0;
    virtual QCoro::Task<QList<LocalAlbumEntity>> fetchAlbums() = 0;
    virtual QCoro::Task<PermissionStatusType> requestPermission() = 0;
    virtual QCoro::Task<void> openSettings() = 0;
};
