/*
 * Lists the media files of a folder, renders thumbnails and previews, and saves edited images next
 * to their source. Scanning, rendering and writing run on worker threads through QtConcurrent; the
 * coroutine resumes with the outcome and logs failures, which callers see as an empty listing or
 * optional. Because the logger member is used after resuming, the service must outlive its running
 * tasks. Albums, recent media, permission and settings have fixed answers here and touch no files.
 */
#include "data/local_gallery/desktop_file_gallery_service.h"

#include "core/files/file_placement.h"
#include "core/media/heif_decoder.h"
#include "core/services/app_logger.h"
#include "data/local_gallery/media_metadata_reader.h"
#include "domain/local_gallery/media_extensions.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtConcurrent>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Qt's PNG writer maps a quality of 80 to zlib's level 1; the default is level 6.
constexpr int kPngQualityFastest = 80;

// Carries an error back as text so that fetchMediaFiles can log it after the worker is done.
struct ScanOutcome {
    LocalMediaListing listing;
    QString error; // a file-system error of the listing; the listing is then empty
};

// Empty when the name has no media extension. Only the file name is passed on, so dots in folder
// names play no part.
std::optional<QString> mediaExtensionOf(const fs::directory_entry& entry) {
    return MediaExtensions::normalized(QString::fromStdString(entry.path().filename().string()));
}

// Runs on a worker in two passes: the first walks the folder's direct entries, counting and
// collecting, and the second reads metadata for the files kept. Subfolders are not entered.
ScanOutcome scanFolder(const QString& folderPath) {
    ScanOutcome outcome;
    std::error_code ec;
    const fs::path folder(folderPath.toStdString());
    // A folder that is missing or is no directory gives an empty listing without an error, so
    // nothing is logged for it.
    if (!fs::is_directory(fs::status(folder, ec)))
        return outcome;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        outcome.error = QString::fromStdString(ec.message());
        return outcome;
    }
    struct Kept {
        QString path;
        qint64 size;
    };
    QList<Kept> kept;
    qint64 mediaCount = 0;
    qint64 mediaBytes = 0;
    // The overload with an error code reports failures instead of throwing. A failed increment
    // also turns the iterator into the end iterator, so the loop may stop before the check inside
    // it runs; that is why ec is tested again afterwards.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        // Links are reported as links and skipped, like anything but a regular file.
        std::error_code typeError;
        // is_regular_file follows links, so a link to a picture would pass without the second
        // test. An entry whose type cannot be read is skipped.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        if (!mediaExtensionOf(*it))
            continue;
        // Counts files past the cap too, so mediaCount can be larger than the number of files
        // listed.
        ++mediaCount;
        std::error_code sizeError;
        const auto rawSize = it->file_size(sizeError);
        // A file whose size cannot be read stays in the listing with size 0; the error value of
        // file_size must not enter the sum.
        const qint64 size = sizeError ? 0 : static_cast<qint64>(rawSize);
        mediaBytes += size;
        // Beyond the cap only names and sizes are looked at, to count what the listing leaves out.
        if (kept.size() < IDeviceGalleryService::kScanLimit)
            kept.append({QString::fromStdString(it->path().string()), size});
    }
    // An error midway drops the partial result, so a listing is either complete up to the cap or
    // empty.
    if (ec) {
        outcome.error = QString::fromStdString(ec.message());
        return outcome;
    }
    outcome.listing.mediaCount = mediaCount;
    outcome.listing.mediaBytes = mediaBytes;
    outcome.listing.files.reserve(kept.size());
    // Opening files for metadata is the expensive part and is limited to the kept ones. Sorting
    // follows because it needs their capture times.
    for (const auto& file : kept)
        outcome.listing.files.append(DesktopFileGalleryServiceImpl::parseFile(file.path, file.size));
    DesktopFileGalleryServiceImpl::sortNewestFirst(outcome.listing.files);
    return outcome;
}

// toStdString encodes UTF-8, and the catch blocks below decode e.what() as UTF-8, so non-ASCII
// paths survive in the log.
[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

} // namespace

DesktopFileGalleryServiceImpl::DesktopFileGalleryServiceImpl(
    std::shared_ptr<IAppLogger> logger, std::shared_ptr<IVideoFrameExtractor> videoFrames)
    : m_logger(std::move(logger))
    , m_videoFrames(std::move(videoFrames)) {}

// Fills what the file's kind offers: duration and creation date for a video, dimensions and
// capture date for an image. Missing metadata leaves a field unset and does not fail the file.
LocalMediaFileEntity DesktopFileGalleryServiceImpl::parseFile(const QString& path, qint64 size) {
    LocalMediaFileEntity file;
    file.path = path;
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is the name.
    const QString base = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // Cuts at the last dot only: "trip.day1.jpg" becomes "trip.day1". A name whose only dot is its
    // first character is kept whole.
    file.name = dot > 0 ? base.left(dot) : base;
    const QString extension = MediaExtensions::normalized(path).value_or(QString());
    file.extension = extension.toUpper();
    file.size = size;
    file.isVideo = MediaExtensions::isVideo(extension);
    if (file.isVideo) {
        file.durationSeconds = MediaMetadataReader::videoDurationSeconds(path);
        file.captureTime = MediaMetadataReader::videoCreationDate(path);
    } else {
        // Dimensions that do not fit an int are left unset as a pair instead of being narrowed to
        // wrong numbers.
        if (const auto d = MediaMetadataReader::imageDimensions(path);
            d && d->width <= INT_MAX && d->height <= INT_MAX) {
            file.width = static_cast<int>(d->width);
            file.height = static_cast<int>(d->height);
        }
        file.captureTime = MediaMetadataReader::imageCaptureDate(path);
    }
    return file;
}

// Files without a capture time go last, and the stable sort keeps the existing order among equals:
// none, 2020, 2023 becomes 2023, 2020, none.
void DesktopFileGalleryServiceImpl::sortNewestFirst(QList<LocalMediaFileEntity>& files) {
    std::stable_sort(files.begin(), files.end(),
                     [](const LocalMediaFileEntity& a, const LocalMediaFileEntity& b) {
                         // With both times missing this gives false in either direction, as a
                         // strict ordering requires; with one missing, the dated file comes first.
                         if (!a.captureTime || !b.captureTime)
                             return a.captureTime.has_value() && !b.captureTime.has_value();
                         return *a.captureTime > *b.captureTime;
                     });
}

QCoro::Task<LocalMediaListing> DesktopFileGalleryServiceImpl::fetchMediaFiles(QString folderPath) {
    auto scan = QtConcurrent::run(scanFolder, folderPath);
    const ScanOutcome outcome = co_await scan;
    if (!outcome.error.isEmpty()) {
        m_logger->error(QStringLiteral("fetchMediaFiles failed for ") + folderPath, outcome.error);
        co_return LocalMediaListing{};
    }
    co_return LocalMediaListing(outcome.listing);
}

// Returns PNG bytes of the image scaled to the given width, or throws with a readable reason. It
// is called on a worker and uses no member of the service. Images narrower than the width are
// enlarged.
QByteArray DesktopFileGalleryServiceImpl::renderImage(const QString& path, const QString& extension,
                                                      int width) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();
    QImage frame;
    // QImageReader is not used for these two; HeifDecoder gives a full-size frame that is scaled
    // afterwards. The comparison relies on the normalized extension that render passes in.
    if (extension == QLatin1String("heic") || extension == QLatin1String("heif")) {
        frame = HeifDecoder::decode(bytes);
        if (frame.isNull())
            fail(QStringLiteral("HEIF decoding failed"));
        frame = frame.scaledToWidth(width, Qt::SmoothTransformation);
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Asks for the size before decoding, so that the target size can be set on the reader;
        // some formats cannot tell and give an invalid size.
        const QSize original = reader.size();
        if (original.isValid() && original.width() > 0) {
            // Keeps the aspect ratio, rounding to the nearest pixel by adding half the divisor:
            // 300x200 at width 100 gives (20000 + 150) / 300 = 67. A very flat image, 10000x10 at
            // width 100, would come to 0 and is raised to 1. The product is 64-bit so that it
            // cannot overflow an int.
            const qint64 height = qMax<qint64>(1, (qint64(original.height()) * width + original.width() / 2) /
                                                      original.width());
            // Stops before any pixels are decoded: a 1x1000 strip at width 100 would need a height
            // of 100000.
            if (height > 65535)
                fail(QStringLiteral("image too tall"));
            reader.setScaledSize(QSize(width, static_cast<int>(height)));
        }
        frame = reader.read();
        if (frame.isNull())
            fail(reader.errorString());
        // Only needed when the size was unknown above; otherwise the reader has already scaled the
        // frame.
        if (!original.isValid())
            frame = frame.scaledToWidth(width, Qt::SmoothTransformation);
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    // The fastest deflate level: a screen of thumbnails is encoded while the grid scrolls, and the
    // bytes only live in the thumbnail cache, where a little more size costs less than the time.
    if (!frame.save(&out, "PNG", kPngQualityFastest) || png.isEmpty())
        fail(QStringLiteral("PNG encoding failed"));
    return png;
}

// Shared by thumbnails and previews, which differ only in size. An unknown extension, a missing
// extractor or a path that is no file gives an empty result without logging; a failed image render
// is logged as well.
QCoro::Task<std::optional<QByteArray>> DesktopFileGalleryServiceImpl::render(QString path, int size) {
    const auto extension = MediaExtensions::normalized(path);
    if (!extension)
        co_return std::nullopt;
    if (MediaExtensions::isVideo(*extension)) {
        // The worker gets its own reference, which keeps the extractor alive while the frame is
        // being made.
        auto extractor = m_videoFrames;
        if (!extractor)
            co_return std::nullopt;
        // Futures are named: GCC 12 destroys temporaries of a co_await expression twice.
        auto frame =
            QtConcurrent::run([extractor, path, size] { return extractor->jpegFrame(path, size, size); });
        // Video frames come back as jpegFrame delivers them, so callers must not assume PNG for
        // each path.
        co_return co_await frame;
    }
    if (!QFileInfo(path).isFile())
        co_return std::nullopt;
    struct Outcome {
        std::optional<QByteArray> png;
        QString error;
    };
    const QString ext = *extension;
    auto rendering = QtConcurrent::run([path, ext, size] {
        // Exceptions are turned into text on the worker, so that none travels through the future
        // and the message can be logged after resuming.
        try {
            return Outcome{renderImage(path, ext, size), {}};
        } catch (const std::exception& e) {
            return Outcome{std::nullopt, QString::fromUtf8(e.what())};
        }
    });
    const Outcome outcome = co_await rendering;
    if (!outcome.png)
        m_logger->error(QStringLiteral("thumbnail render failed for ") + path, outcome.error);
    co_return std::optional<QByteArray>(outcome.png);
}

QCoro::Task<std::optional<QByteArray>> DesktopFileGalleryServiceImpl::loadThumbnail(QString path) {
    return render(std::move(path), kThumbnailSize);
}

QCoro::Task<std::optional<QByteArray>> DesktopFileGalleryServiceImpl::loadPreview(QString path) {
    return render(std::move(path), kPreviewSize);
}

// Awaits nothing and reads no content; it only confirms that the path is a file, so a folder gives
// an empty result.
QCoro::Task<std::optional<QFileInfo>> DesktopFileGalleryServiceImpl::loadFile(QString path) {
    const QFileInfo info(path);
    if (!info.isFile())
        co_return std::nullopt;
    co_return std::optional<QFileInfo>(info);
}

// The folder must already exist, as it is not created here. Callers should use the returned path,
// which is the one FilePlacement reports, and not rebuild it from fileName.
QString DesktopFileGalleryServiceImpl::writeBeside(const QByteArray& bytes, const QString& sourcePath,
                                                   const QString& fileName) {
    const QString folder = QFileInfo(sourcePath).absolutePath();
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("folder does not exist: ") + folder);
    QString error;
    const std::optional<QString> placed = FilePlacement::writeToFreeName(bytes, folder, fileName, &error);
    if (!placed)
        fail(error);
    return *placed;
}

QCoro::Task<std::optional<QString>>
DesktopFileGalleryServiceImpl::saveEditedImage(QByteArray bytes, QString sourcePath, QString fileName) {
    // Without a source there is no folder to save into; this is an empty result and not a logged
    // failure.
    if (sourcePath.isEmpty())
        co_return std::nullopt;
    struct Outcome {
        std::optional<QString> path;
        QString error;
    };
    // The bytes and both strings are captured by value because the worker runs apart from this
    // coroutine's frame. QByteArray is implicitly shared, so the image data itself is not
    // duplicated.
    auto writing = QtConcurrent::run([bytes, sourcePath, fileName] {
        try {
            return Outcome{writeBeside(bytes, sourcePath, fileName), {}};
        } catch (const std::exception& e) {
            return Outcome{std::nullopt, QString::fromUtf8(e.what())};
        }
    });
    const Outcome outcome = co_await writing;
    if (!outcome.path)
        m_logger->error(QStringLiteral("saveEditedImage failed"), outcome.error);
    co_return std::optional<QString>(outcome.path);
}

// Ignores the date and the limit; an empty list here does not mean that no newer media exist.
QCoro::Task<QList<LocalMediaFileEntity>> DesktopFileGalleryServiceImpl::fetchMediaCreatedAfter(QDateTime,
                                                                                               int) {
    co_return QList<LocalMediaFileEntity>{};
}

QCoro::Task<QList<LocalAlbumEntity>> DesktopFileGalleryServiceImpl::fetchAlbums() {
    co_return QList<LocalAlbumEntity>{};
}

// No prompt is shown and no access is tested, so a folder can still turn out to be unreadable when
// it is scanned.
QCoro::Task<PermissionStatusType> DesktopFileGalleryServiceImpl::requestPermission() {
    co_return PermissionStatusType::granted;
}

QCoro::Task<void> DesktopFileGalleryServiceImpl::openSettings() {
    co_return;
}
