#include "async_test.h"
#include "test_api_client.h"

#include "core/di/service_locator.h"
#include "core/platform/linux/xdg_photo_library.h"
#include "data/media_download/media_download_registrations.h"
#include "data/media_download/media_original_downloader.h"
#include "domain/media/media_viewer_file_usecases.h"
#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {
// The ids turn up both in the request path and in the saved name, as in media_101.jpg.
constexpr qint64 kPhotoId = 101;
constexpr qint64 kVideoId = 102;

QByteArray sha256Of(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A file that cannot be opened reads as empty, which fails a comparison with the non-empty
// originals.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A signed-in client against a fresh stand-in holding a photo (101) and a video (102) of the caller,
// each with an original of known bytes, and the real photo library over this run's own Pictures
// and Videos folders.
struct DownloadHarness : TestApiClient {
    std::unique_ptr<StandinServer> server = std::make_unique<StandinServer>();
    std::shared_ptr<ApiHttpClient> client;
    QTemporaryDir originals;
    QByteArray photoBytes;
    QByteArray videoBytes;

    DownloadHarness() {
        registerAllStandinRoutes(*server);
        // Ends the whole run, since without the server no test here could give a meaningful
        // result.
        if (!server->start(0))
            qFatal("stand-in did not start");
        auto& auth = server->state<StandinAuthStore>();
        StandinAccount& me = auth.addAccount(QStringLiteral("ana"), QStringLiteral("ana@example.com"),
                                             QStringLiteral("correct horse"));
        // The token is stored before the client is made and before any request goes out.
        await(tokens->setAuthToken(auth.issueToken(me.id)));
        auto& store = server->state<StandinMediaStore>();
        photoBytes.resize(300 * 1024);
        // Multiplying by 7 alone would repeat every 256 bytes. The slow i / 251 term shifts the
        // pattern, so byte 256 is 1792 + 1, stored as 1, where byte 0 is 0. A lost or swapped
        // block therefore changes the hash.
        for (qsizetype i = 0; i < photoBytes.size(); ++i)
            photoBytes[i] = char(i * 7 + i / 251);
        videoBytes = QByteArray(64 * 1024, 'v');
        for (const auto& [id, video, bytes] :
             {std::tuple{kPhotoId, false, photoBytes}, std::tuple{kVideoId, true, videoBytes}}) {
            StandinMediaRecord record;
            record.id = id;
            record.video = video;
            record.shotAtSecs = 1700000000;
            store.addMedia(store.personalSpace(me.id), record);
            setOriginal(id, bytes);
        }

        // HTTP log lines go to a callback that drops them.
        client = makeClient(server->baseUrl(), InterceptorLogger([](QtMsgType, const QString&) {}));
        // The locator is global to the process, so anything left in it is cleared before this
        // harness registers its own client, logger and library.
        sl().reset();
        sl().registerSingleton<IHttpClient>(client);
        sl().registerSingleton<IAppLogger>(logger);
        sl().registerSingleton<IPhotoLibrary>(std::make_shared<XdgPhotoLibrary>());
        registerMediaDownloadServices(sl());
        registerMediaDownloadUsecases(sl());
        // From here on the recorded requests are those of the test alone, which noAccess needs to
        // show that none was sent.
        server->clearRequests();
    }
    // Pictures can be a folder or, after noAccess, a regular file, and each needs its own way of
    // removal. Left in place, that file would block saving in the tests that follow.
    ~DownloadHarness() {
        sl().reset();
        for (const QString& folder : {pictures(), videos()})
            if (QFileInfo(folder).isDir())
                QDir(folder).removeRecursively();
            else
                QFile::remove(folder);
    }

    // Writes the bytes to a file named after the id and points the server at it. A second call for
    // the same id truncates the file and replaces the content type, so a test can change an
    // original after the harness is built.
    void setOriginal(qint64 id, const QByteArray& bytes, const QByteArray& contentType = {}) {
        const QString path = originals.filePath(QString::number(id));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        auto& extra = server->state<StandinMediaStore>().extra(id);
        extra.originalPath = path;
        extra.originalContentType = contentType;
    }

    static QString pictures() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }
    static QString videos() { return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation); }
    // Every entry of a folder, hidden ones too.
    static QStringList entries(const QString& folder) {
        // Hidden entries count so that a partial file under a dotted name is noticed. Folders are
        // not listed, and a folder that does not exist gives an empty list, so "nothing saved"
        // holds either way.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // The query is appended as it stands, so it has to bring its own question mark.
    MediaFilePtr fileOf(qint64 id, const QString& query = {}) {
        auto file = std::make_shared<MediaFileEntity>();
        file->id = id;
        file->fileType = id == kVideoId ? QStringLiteral("video") : QStringLiteral("image");
        file->fileUrl = server->baseUrl().toString() + QStringLiteral("/media/%1/original").arg(id) + query;
        return file;
    }

    // The use case stays in a local until the task has finished, since the task may still refer to
    // it while it is being awaited.
    Result<void> save(MediaFilePtr file) {
        auto usecase = sl().get<IDownloadOriginalUsecase>();
        auto task = (*usecase)(std::move(file));
        return await(std::move(task));
    }
};
} // namespace

class TestOriginalDownload : public QObject {
    Q_OBJECT
private slots:
    // The original lands in Pictures byte for byte, through the HTTP client's download to a file,
    // and nothing else is left in the folder or the temporary folder.
    void savesThePhoto() {
        DownloadHarness h;
        QVERIFY(h.save(h.fileOf(kPhotoId)).ok());
        // Comparing the whole list shows both that the photo is there and that nothing lies beside
        // it.
        QCOMPARE(DownloadHarness::entries(h.pictures()), QStringList{QStringLiteral("media_101.jpg")});
        // Hashes keep the output short when 300 KiB of content differ.
        QCOMPARE(sha256Of(readAll(h.pictures() + QStringLiteral("/media_101.jpg"))), sha256Of(h.photoBytes));
        // This holds only when the run has a temporary folder to itself. The harness keeps its
        // originals there too, but in a subfolder, which entries() does not list.
        QVERIFY(DownloadHarness::entries(QDir::tempPath()).isEmpty());
        const QList<StandinRequest> sent = h.server->requestsTo(QStringLiteral("/media/101/original"));
        // Exactly one request: the original is fetched once, with no separate probe for its type
        // or size.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("raw")), QStringLiteral("1"));
        // The download path asks for the body as stored, so its length can be checked.
        QCOMPARE(sent.first().header("Accept-Encoding"), QByteArray("identity"));
    }

    void savesTheVideoIntoVideos() {
        DownloadHarness h;
        // The file's type picks the folder, so Pictures must stay empty.
        QVERIFY(h.save(h.fileOf(kVideoId)).ok());
        QCOMPARE(DownloadHarness::entries(h.videos()), QStringList{QStringLiteral("media_102.mp4")});
        QCOMPARE(readAll(h.videos() + QStringLiteral("/media_102.mp4")), h.videoBytes);
        QVERIFY(DownloadHarness::entries(h.pictures()).isEmpty());
    }

    // A URL that already has a query (the version after an edit) keeps it and adds "raw".
    void keepsTheQuery() {
        DownloadHarness h;
        QVERIFY(h.save(h.fileOf(kPhotoId, QStringLiteral("?v=3"))).ok());
        const StandinRequest sent = h.server->requestsTo(QStringLiteral("/media/101/original")).first();
        QCOMPARE(sent.query.queryItemValue(QStringLiteral("v")), QStringLiteral("3"));
        QCOMPARE(sent.query.queryItemValue(QStringLiteral("raw")), QStringLiteral("1"));
    }

    void extensionByContentType_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("saved");
        // The type is matched without regard to case, parameters or surrounding blanks:
        // "Image/HEIF; charset=binary" is taken as image/heif and saved as .heic, and " image/png
        // " as .png.
        QTest::newRow("HEIF with a parameter") << kPhotoId << QByteArray("Image/HEIF; charset=binary")
                                               << QStringLiteral("Pictures/media_101.heic");
        QTest::newRow("png") << kPhotoId << QByteArray(" image/png ")
                             << QStringLiteral("Pictures/media_101.png");
        // A generic binary type says nothing about the format, so the extension falls back on the
        // kind of file: .jpg for a photo and .mp4 for a video.
        QTest::newRow("binary photo")
            << kPhotoId << QByteArray("application/octet-stream") << QStringLiteral("Pictures/media_101.jpg");
        QTest::newRow("binary video")
            << kVideoId << QByteArray("application/octet-stream") << QStringLiteral("Videos/media_102.mp4");
        QTest::newRow("quicktime") << kVideoId << QByteArray("video/quicktime")
                                   << QStringLiteral("Videos/media_102.mov");
    }
    void extensionByContentType() {
        QFETCH(qint64, id);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, saved);
        DownloadHarness h;
        // Stores the same bytes again just to set the content type, and has to come before save().
        h.setOriginal(id, id == kVideoId ? h.videoBytes : h.photoBytes, contentType);
        QVERIFY(h.save(h.fileOf(id)).ok());
        // The expected names are relative to the home folder, so this relies on the standard
        // folders being Pictures and Videos right under it.
        QVERIFY2(QFile::exists(QDir::homePath() + QLatin1Char('/') + saved), qPrintable(saved));
    }

    // A taken name is never replaced: the next free numbered one.
    void nameTaken() {
        DownloadHarness h;
        // The folder may not exist yet, and opening a file does not create it.
        QDir().mkpath(h.pictures());
        QFile taken(h.pictures() + QStringLiteral("/media_101.jpg"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("mine");
        taken.close();
        QVERIFY(h.save(h.fileOf(kPhotoId)).ok());
        QCOMPARE(readAll(taken.fileName()), QByteArray("mine"));
        // The number goes before the extension, so the file keeps its type.
        QCOMPARE(readAll(h.pictures() + QStringLiteral("/media_101_1.jpg")), h.photoBytes);
    }

    // No writable Pictures folder (a regular file stands there): 4031, and nothing is downloaded.
    void noAccess() {
        DownloadHarness h;
        // A folder left there would keep the regular file of the same name from being created.
        QDir(h.pictures()).removeRecursively();
        QFile blocker(h.pictures());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Result<void> result = h.save(h.fileOf(kPhotoId));
        QVERIFY(!result.ok());
        // A failure without a code reads as 0 and fails the comparison.
        QCOMPARE(result.failure().statusCode.value_or(0), IDownloadOriginalUsecase::kPermissionDenied);
        QVERIFY(result.failure().message.isEmpty());
        // Access has to be checked before the download starts, so a user without it spends no
        // traffic.
        QVERIFY(h.server->requests().isEmpty());
    }

    // A failed download is `failed` (no code), is logged, and leaves nothing under any name.
    void failures_data() {
        QTest::addColumn<bool>("emptyBody");
        QTest::newRow("empty body") << true;
        QTest::newRow("connection dropped mid-body") << false;
    }
    void failures() {
        QFETCH(bool, emptyBody);
        DownloadHarness h;
        if (emptyBody) {
            // The answer succeeds but carries no bytes, and that must not be saved as an empty
            // photo.
            h.setOriginal(kPhotoId, QByteArray());
        } else {
            StandinFault fault;
            // The connection closes after 100 of the 300 KiB, so a partial body has already
            // arrived when the download fails.
            fault.cutAfterBytes = 100 * 1024;
            h.server->setFault(QStringLiteral("/media/101/original"), fault);
        }
        const Result<void> result = h.save(h.fileOf(kPhotoId));
        QVERIFY(!result.ok());
        // The missing code is what tells this failure apart from a denied folder.
        QVERIFY(!result.failure().statusCode);
        QVERIFY(result.failure().message.isEmpty());
        QVERIFY(DownloadHarness::entries(h.pictures()).isEmpty());
        // Part of the body may have been written by then, so the temporary folder is checked as
        // well as Pictures.
        QVERIFY(DownloadHarness::entries(QDir::tempPath()).isEmpty());
        const QList<LogEntry> log = h.logger->entries();
        // Looks for one matching entry, as other lines may be logged beside it.
        QVERIFY(std::any_of(log.cbegin(), log.cend(), [](const LogEntry& e) {
            return e.level == LogEntry::Level::Error &&
                   e.message == QLatin1String("saveOriginalToGallery failed");
        }));
    }
};

// The use case needs an event loop for the network but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestOriginalDownload)
#include "tst_original_download.moc"
