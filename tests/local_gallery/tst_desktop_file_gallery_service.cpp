/*
 * Runs the desktop gallery service on real files in a temporary folder: listing, thumbnails,
 * previews, saving edited copies and a few fixed answers. init() runs before each test function
 * and each data row, so the folder, the log and the recorded extractor calls start out empty.
 * Where a listing needs just metadata, files come from the header fixtures; where pixels are
 * decoded, a real image is encoded first. An empty result may mean plain absence or a failure, so
 * many tests also count logged errors to tell the two apart.
 */
#include "async_test.h"
#include "core/services/app_logger.h"
#include "data/local_gallery/desktop_file_gallery_service.h"
#include "data/local_gallery/media_metadata_reader.h"
#include "media_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace fixtures;

namespace {
// Records the requested path and box and answers with bytes that are no image, so a test can see
// that the service hands them on unchanged.
class FakeVideoFrames : public IVideoFrameExtractor {
public:
    QList<std::tuple<QString, int, int>> calls;
    std::optional<QByteArray> answer = QByteArray("jpeg-bytes");
    std::optional<QByteArray> jpegFrame(const QString& path, int width, int height) override {
        calls.append({path, width, height});
        return answer;
    }
};

// Sets the original date alone; the picture is 640 x 480 by the fixture's defaults.
QByteArray dated(const char* date) {
    return exifJpeg(true, {QByteArray(date), {}, {}, true});
}
// MP4 counts seconds from 1904, so the offset is added to the Unix time; the sum must fit the 32
// bits of a version 0 header. The defaults give 6000 / 600 = 10 seconds.
QByteArray mp4At(const QDateTime& when, quint32 scale = 600, quint32 duration = 6000) {
    return mp4(
        mvhd0(quint32(media_header::kIsoEpochOffset + quint64(when.toSecsSinceEpoch())), scale, duration));
}
} // namespace

class TestDesktopFileGalleryService : public QObject {
    Q_OBJECT

    std::shared_ptr<AppLoggerImpl> m_logger;
    std::shared_ptr<FakeVideoFrames> m_frames;
    std::unique_ptr<DesktopFileGalleryServiceImpl> m_service;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Creates missing parent folders, so a name may contain a subfolder such as "sub/inner.jpg".
    // An existing file of that name is replaced.
    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, bytes);
        return path;
    }
    QStringList names(const QList<LocalMediaFileEntity>& files) {
        QStringList out;
        for (const auto& f : files)
            out.append(QFileInfo(f.path).fileName());
        return out;
    }
    // Counts Error entries whose message starts with the prefix. The log is not cleared within a
    // test, so counts there add up from step to step.
    int errorsLogged(const QString& prefix) {
        int n = 0;
        for (const auto& e : m_logger->entries())
            if (e.level == LogEntry::Level::Error && e.message.startsWith(prefix))
                ++n;
        return n;
    }

private slots:
    void init() {
        m_logger = std::make_shared<AppLoggerImpl>();
        m_frames = std::make_shared<FakeVideoFrames>();
        m_service = std::make_unique<DesktopFileGalleryServiceImpl>(m_logger, m_frames);
        // Replacing the pointer destroys the previous QTemporaryDir, which removes the last test's
        // folder.
        m_dir = std::make_unique<QTemporaryDir>();
    }

    // Each extra entry tests one reason to be left out: a foreign extension, a dot file with
    // nothing before the extension, no extension, a folder named like a video, a file one level
    // down and a symbolic link. The upper-case "JPG" must still be recognised and is reported as
    // written.
    void listsOnlyDirectMediaFiles() {
        put("a.JPG", dated("2023:07:15 18:30:05"));
        put("b.txt", "text");
        put(".jpg", dated("2023:07:15 18:30:05"));
        put("noext", "x");
        QDir(m_dir->path()).mkpath("c.mp4");
        put("sub/inner.jpg", dated("2023:07:15 18:30:05"));
        QVERIFY(QFile::link(m_dir->filePath("a.JPG"), m_dir->filePath("link.jpg")));
        const auto listing = await(m_service->fetchMediaFiles(m_dir->path()));
        QCOMPARE(names(listing.files), QStringList{"a.JPG"});
        QCOMPARE(listing.mediaCount, 1);
        const auto& a = listing.files.first();
        QCOMPARE(a.name, "a");
        QCOMPARE(a.extension, "JPG");
        QCOMPARE(a.path, m_dir->filePath("a.JPG"));
        QCOMPARE(a.size, QFileInfo(a.path).size());
        QCOMPARE(a.width, 640);
        QCOMPARE(a.height, 480);
        QCOMPARE(a.durationSeconds, 0);
        QVERIFY(!a.isVideo);
        // The Exif date carries no zone and is expected as local time.
        QCOMPARE(a.captureTime, QDateTime(QDate(2023, 7, 15), QTime(18, 30, 5)));
    }

    void videoFieldsAndOrder() {
        const QDateTime noon(QDate(2023, 5, 3), QTime(12, 0));
        put("early.jpg", dated("2023:05:03 08:00:00"));
        put("late.jpg", dated("2023:05:03 16:00:00"));
        put("middle.MOV", mp4At(noon, 600, 3599));
        put("undated.png", png(20, 10));
        put("broken.mp4", "not a video");
        const auto listing = await(m_service->fetchMediaFiles(m_dir->path()));
        const QStringList order = names(listing.files);
        // Newest first, photos and videos mixed by capture time: 16:00, 12:00, 08:00. Files
        // without a date come last.
        QCOMPARE(order.mid(0, 3), (QStringList{"late.jpg", "middle.MOV", "early.jpg"}));
        // The two undated files may come in either order, so they are compared as a set.
        QCOMPARE(QSet<QString>(order.begin() + 3, order.end()), (QSet<QString>{"undated.png", "broken.mp4"}));
        const auto& video = listing.files[1];
        QVERIFY(video.isVideo);
        QCOMPARE(video.extension, "MOV");
        // 3599 / 600 is just under 6, and the part of a second is dropped.
        QCOMPARE(video.durationSeconds, 5);
        QCOMPARE(video.width, 0);
        QCOMPARE(video.captureTime, noon);
        // One of the last two is the PNG of width 20 and the other the unreadable video of width
        // 0, so the sum holds in either order.
        QCOMPARE(listing.files[3].width + listing.files[4].width, 20);
    }

    // The list stops at 1000 entries while the totals go on: 1500 files of 33 bytes make 49500
    // bytes.
    void capsTheListingButCountsEveryFile() {
        const QByteArray photo = png(2, 2);
        for (int i = 0; i < 1500; ++i)
            put(QStringLiteral("p%1.png").arg(i), photo);
        const auto listing = await(m_service->fetchMediaFiles(m_dir->path()));
        QCOMPARE(listing.files.size(), 1000);
        QCOMPARE(listing.mediaCount, 1500);
        // The folder's bytes count every file, the unlisted ones too.
        QCOMPARE(listing.mediaBytes, 1500 * qint64(photo.size()));
    }

    // A path that does not exist and a path that is a file are ordinary answers here: empty and
    // without a logged error.
    void missingFolderOrFileIsEmpty() {
        QVERIFY(await(m_service->fetchMediaFiles(m_dir->filePath("nope"))).files.isEmpty());
        const QString file = put("x.jpg", dated("2023:01:01 00:00:00"));
        QVERIFY(await(m_service->fetchMediaFiles(file)).files.isEmpty());
        QCOMPARE(errorsLogged("fetchMediaFiles failed"), 0);
    }

    void unreadableFolderLogsAndIsEmpty() {
        // Root can read the folder whatever its mode, so the failure could not be provoked.
        if (::geteuid() == 0)
            QSKIP("permissions do not apply to root");
        const QString locked = m_dir->filePath("locked");
        QDir().mkpath(locked);
        put("locked/a.jpg", dated("2023:01:01 00:00:00"));
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        const auto listing = await(m_service->fetchMediaFiles(locked));
        // Restored before the checks, because a failing check leaves the function at once and
        // QTemporaryDir could then not clear the folder.
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(listing.files.isEmpty());
        QCOMPARE(errorsLogged("fetchMediaFiles failed for " + locked), 1);
    }

    // Images are fitted into a square with their proportions kept: 600 x 300 becomes 300 x 150 for
    // the 300 thumbnail and 1200 x 600 for the 1200 preview.
    void thumbnails() {
        QImage image(600, 300, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray jpg;
        QBuffer buffer(&jpg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        const QString photo = put("photo.jpg", jpg);
        const auto thumb = await(m_service->loadThumbnail(photo));
        QVERIFY(thumb);
        const QImage decoded = QImage::fromData(*thumb, "PNG");
        QCOMPARE(decoded.size(), QSize(300, 150));
        const auto preview = await(m_service->loadPreview(photo));
        QVERIFY(preview);
        QCOMPARE(QImage::fromData(*preview, "PNG").size(), QSize(1200, 600)); // smaller images are scaled up

        // The content is no video at all: the name alone sends the file to the extractor, which is
        // asked once for a 300 x 300 box.
        const QString video = put("clip.mp4", "anything");
        QCOMPARE(await(m_service->loadThumbnail(video)), std::optional<QByteArray>("jpeg-bytes"));
        QCOMPARE(m_frames->calls.size(), 1);
        QCOMPARE(m_frames->calls.first(), std::make_tuple(video, 300, 300));

        // A file that is not media and one that is gone give nothing silently. A file that exists
        // but cannot be decoded gives nothing and logs one error.
        QVERIFY(!await(m_service->loadThumbnail(put("notes.txt", "x"))));
        QVERIFY(!await(m_service->loadThumbnail(m_dir->filePath("deleted.jpg"))));
        QCOMPARE(errorsLogged("thumbnail render failed"), 0);
        const QString broken = put("broken.png", "garbage");
        QVERIFY(!await(m_service->loadThumbnail(broken)));
        QCOMPARE(errorsLogged("thumbnail render failed for " + broken), 1);
    }

    void heifThumbnailOfGarbageIsNothing() {
        const QString heic = put("x.heic", "garbage");
        QVERIFY(!await(m_service->loadThumbnail(heic)));
        QCOMPARE(errorsLogged("thumbnail render failed for " + heic), 1);
    }

    // Real files through the real decoders: HEIC through libheif, a video frame through libffmpegthumbnailer.
    void realHeicAndVideoThumbnails() {
        // Both tools are needed to make the input files, so the test is skipped if either is
        // missing.
        if (QStandardPaths::findExecutable("convert").isEmpty() ||
            QStandardPaths::findExecutable("ffmpeg").isEmpty())
            QSKIP("ImageMagick or ffmpeg is not installed");
        const QString heic = m_dir->filePath("h.heic");
        QVERIFY(QProcess::execute("convert", {"-size", "640x480", "xc:blue", heic}) == 0);
        const auto heicThumb = await(m_service->loadThumbnail(heic));
        QVERIFY(heicThumb);
        // 640 x 480 scaled to a width of 300 gives 300 * 480 / 640 = 225.
        QCOMPARE(QImage::fromData(*heicThumb, "PNG").size(), QSize(300, 225));
        QVERIFY(!MediaMetadataReader::imageDimensions(heic)); // no size from the header reader

        const QString video = m_dir->filePath("v.mp4");
        QVERIFY(QProcess::execute("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i",
                                             "testsrc=size=640x360:rate=10", "-t", "2", video}) == 0);
        // A second service is needed because m_service holds the fake extractor.
        DesktopFileGalleryServiceImpl real(m_logger, std::make_shared<FfmpegVideoFrameExtractor>());
        const auto frame = await(real.loadThumbnail(video));
        QVERIFY(frame);
        const QImage image = QImage::fromData(*frame, "JPEG");
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), 300);
        QVERIFY(!await(real.loadThumbnail(put("bad.mp4", "garbage"))));
    }

    // The number goes before the last dot and starts at 1, rising until the name is free. A dot at
    // the very start does not begin an extension, so ".hidden" becomes ".hidden_1".
    void saveEditedImageNames_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("free") << QStringList{} << "x_edited.jpg"
                              << "x_edited.jpg";
        QTest::newRow("two taken") << QStringList{"x_edited.jpg", "x_edited_1.jpg"} << "x_edited.jpg"
                                   << "x_edited_2.jpg";
        QTest::newRow("no dot") << QStringList{"edited"} << "edited"
                                << "edited_1";
        QTest::newRow("leading dot") << QStringList{".hidden"} << ".hidden"
                                     << ".hidden_1";
        QTest::newRow("two dots") << QStringList{"a.b.jpg"} << "a.b.jpg"
                                  << "a.b_1.jpg";
    }
    void saveEditedImageNames() {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, written);
        // The source decides the folder: the edited copy is expected beside it, under the given
        // name.
        const QString source = put("x.jpg", "source");
        for (const auto& e : existing)
            put(e, "old");
        const auto path = await(m_service->saveEditedImage("new bytes", source, name));
        QCOMPARE(path, std::optional<QString>(m_dir->filePath(written)));
        QFile f(*path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new bytes"));
        for (const auto& e : existing) {
            QFile old(m_dir->filePath(e));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old")); // never overwritten
        }
        // No temporary file is left behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), existing.size() + 2);
    }

    // An empty source path gives nothing and logs nothing, while a folder that is missing or not
    // writable logs one error each; the count therefore goes 0, 1, 2.
    void saveEditedImageFailures() {
        QCOMPARE(await(m_service->saveEditedImage("b", QString(), "x_edited.jpg")), std::nullopt);
        QCOMPARE(errorsLogged("saveEditedImage failed"), 0);
        QCOMPARE(await(m_service->saveEditedImage("b", m_dir->filePath("gone/x.jpg"), "x_edited.jpg")),
                 std::nullopt);
        QCOMPARE(errorsLogged("saveEditedImage failed"), 1);
        if (::geteuid() != 0) {
            const QString ro = m_dir->filePath("ro");
            QDir().mkpath(ro);
            // Read and execute stay on so that the folder can still be listed below; without write
            // permission no file can be created in it.
            QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QCOMPARE(await(m_service->saveEditedImage("b", ro + "/x.jpg", "x_edited.jpg")), std::nullopt);
            QFile::setPermissions(ro,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QCOMPARE(errorsLogged("saveEditedImage failed"), 2);
            QVERIFY(QDir(ro).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
    }

    // These calls take no folder: recent media and albums come back empty, and permission is
    // granted. loadFile() gives a value for an existing regular file and nothing for a missing
    // path or a folder.
    void fixedAnswers() {
        QVERIFY(await(m_service->fetchMediaCreatedAfter(QDateTime::currentDateTime().addYears(-10), 100))
                    .isEmpty());
        QVERIFY(await(m_service->fetchAlbums()).isEmpty());
        QCOMPARE(await(m_service->requestPermission()), PermissionStatusType::granted);
        await(m_service->openSettings());
        const QString file = put("f.jpg", "x");
        QCOMPARE(await(m_service->loadFile(file))->absoluteFilePath(), file);
        QVERIFY(!await(m_service->loadFile(m_dir->filePath("none.jpg"))));
        QVERIFY(!await(m_service->loadFile(m_dir->path())));
    }
};

QTEST_MAIN(TestDesktopFileGalleryService)
#include "tst_desktop_file_gallery_service.moc"
