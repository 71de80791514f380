#pragma once

#include "data/local_gallery/video_frame_extractor.h"
#include "domain/local_gallery/device_gallery_service.h"

#include <memory>

class IAppLogger;

// The device media source of the desktop: folders of this computer. Keeps no state between calls;
// file contents are only read on short-lived workers.
class DesktopFileGalleryServiceImpl : public IDeviceGalleryService {
public:
    DesktopFileGalleryServiceImpl(std::shared_ptr<IAppLogger> logger,
                                  std::shared_ptr<IVideoFrameExtractor> videoFrames);

    QCoro::Task<LocalMediaListing> fetchMediaFiles(QString folderPath) override;
    QCoro::Task<std::optional<QByteArray>> loadThumbnail(QString path) override;
    QCoro::Task<std::optional<QByteArray>> loadPreview(QString path) override;
    QCoro::Task<std::optional<QFileInfo>> loadFile(QString path) override;
    QCoro::Task<std::optional<QString>> saveEditedImage(QByteArray bytes, QString sourcePath,
                                                        QString fileName) override;
    QCoro::Task<QList<LocalMediaFileEntity>> fetchMediaCreatedAfter(QDateTime after, int maxCount) override;
    QCoro::Task<QList<LocalAlbumEntity>> fetchAlbums() override;
    QCoro::Task<PermissionStatusType> requestPermission() override;
    QCoro::Task<void> openSettings() override;

    // The pieces below run on workers and are public for tests and benchmarks.
    static LocalMediaFileEntity parseFile(const QString& path, qint64 size);
    static void sortNewestFirst(QList<LocalMediaFileEntity>& files);
    // Decodes an image file at the given width (height follows the aspect ratio) and encodes it as PNG.
    // Throws std::runtime_error when the file cannot be read or decoded.
    static QByteArray renderImage(const QString& path, const QString& extension, int width);
    // Writes bytes under the first free name beside the source; never replaces a file and never leaves
    // a partial one. Throws std::runtime_error on failure.
    static QString writeBeside(const QByteArray& bytes, const QString& sourcePath, const QString& fileName);

private:
    QCoro::Task<std::optional<QByteArray>> render(QString path, int size);

    std::shared_ptr<IAppLogger> m_logger;
    std::shared_ptr<IVideoFrameExtractor> m_videoFrames;
};
