/*
 * Checks how the gallery repository turns the device service's answers into results: it groups a
 * folder's files by day, works out what a capped listing leaves out, and converts exceptions into
 * logged failures. A recording fake plays the device service; a test sets its listing or its fail
 * flag, awaits the repository directly or through a use case, then compares results, recorded
 * calls and logged errors. init() renews fake, logger and repository together, so no calls or
 * errors are left over from an earlier test.
 */
#include "async_test.h"
#include "core/services/app_logger.h"
#include "data/local_gallery/local_gallery_repository_impl.h"
#include "domain/local_gallery/local_gallery_usecases.h"
#include "result_await.h"

#include <QtTest>

#include <stdexcept>

namespace {

// Without a time the file lands in the undated group. The path doubles as the name, so one string
// tells files apart in comparisons.
LocalMediaFileEntity file(const QString& path, std::optional<QDateTime> at = std::nullopt, qint64 size = 1) {
    LocalMediaFileEntity f;
    f.path = path;
    f.name = path;
    f.extension = QStringLiteral("JPG");
    f.size = size;
    f.captureTime = at;
    return f;
}

// Overrides that record a call write it down first and throw after that, so a failing call is on
// the list as well. As they are coroutines, the exception is kept in the task and surfaces when
// the task is awaited, not at the call.
class FakeDeviceGallery : public IDeviceGalleryService {
public:
    LocalMediaListing listing;
    bool fail = false;
    QStringList calls;

    QCoro::Task<LocalMediaListing> fetchMediaFiles(QString folderPath) override {
        calls << "fetchMediaFiles:" + folderPath;
        if (fail)
            throw std::runtime_error("disk on fire");
        co_return LocalMediaListing(listing);
    }
    QCoro::Task<std::optional<QByteArray>> loadThumbnail(QString path) override {
        calls << "loadThumbnail:" + path;
        if (fail)
            throw std::runtime_error("thumb");
        co_return std::optional<QByteArray>();
    }
    QCoro::Task<std::optional<QByteArray>> loadPreview(QString path) override {
        calls << "loadPreview:" + path;
        if (fail)
            throw std::runtime_error("preview");
        co_return std::optional<QByteArray>("preview");
    }
    QCoro::Task<std::optional<QFileInfo>> loadFile(QString path) override {
        calls << "loadFile:" + path;
        if (fail)
            throw std::runtime_error("file");
        co_return std::optional<QFileInfo>(QFileInfo(path));
    }
    QCoro::Task<std::optional<QString>> saveEditedImage(QByteArray bytes, QString sourcePath,
                                                        QString fileName) override {
        // Source before file name, the reverse of their order in the use case's argument; a mix-up
        // of the two strings would show in the recorded text.
        calls << "saveEditedImage:" + QString::fromUtf8(bytes) + ":" + sourcePath + ":" + fileName;
        if (fail)
            throw std::runtime_error("save");
        co_return std::optional<QString>("/out/" + fileName);
    }
    QCoro::Task<QList<LocalMediaFileEntity>> fetchMediaCreatedAfter(QDateTime, int) override { co_return {}; }
    QCoro::Task<QList<LocalAlbumEntity>> fetchAlbums() override {
        calls << "fetchAlbums";
        if (fail)
            throw std::runtime_error("albums");
        co_return QList<LocalAlbumEntity>{};
    }
    QCoro::Task<PermissionStatusType> requestPermission() override {
        calls << "requestPermission";
        if (fail)
            throw std::runtime_error("permission");
        co_return PermissionStatusType::granted;
    }
    QCoro::Task<void> openSettings() override {
        calls << "openSettings";
        if (fail)
            throw std::runtime_error("settings");
        co_return;
    }
};

} // namespace

class TestLocalGalleryRepository : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeDeviceGallery> m_gallery;
    std::shared_ptr<AppLoggerImpl> m_logger;
    std::shared_ptr<LocalGalleryRepositoryImpl> m_repo;

    // Messages of error level in the order they were logged; other levels are skipped so that they
    // can't upset an exact comparison.
    QStringList errors() const {
        QStringList out;
        for (const auto& e : m_logger->entries())
            if (e.level == LogEntry::Level::Error)
                out << e.message;
        return out;
    }

private slots:
    void init() {
        m_gallery = std::make_shared<FakeDeviceGallery>();
        m_logger = std::make_shared<AppLoggerImpl>();
        m_repo = std::make_shared<LocalGalleryRepositoryImpl>(m_gallery, m_logger);
    }

    // The date of today is passed in, so the outcome does not depend on the clock. The files a and
    // b share 3 May and keep their input order, c forms its own group, and u, which has no time,
    // comes last in a group without a day.
    void groupsByDay() {
        const QDate today(2024, 5, 10);
        const auto a = file("a", QDateTime(QDate(2024, 5, 3), QTime(10, 0)));
        const auto b = file("b", QDateTime(QDate(2024, 5, 3), QTime(8, 0)));
        const auto c = file("c", QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        const auto u = file("u");
        const auto groups = groupByDay({a, b, c, u}, today);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].day, QDate(2024, 5, 3));
        QCOMPARE(groups[0].files, (QList<LocalMediaFileEntity>{a, b}));
        QCOMPARE(groups[0].itemCount(), 2);
        QCOMPARE(groups[1].day, QDate(2024, 5, 1));
        QVERIFY(!groups[2].day);
        QVERIFY(!groups[2].isToday);
        QCOMPARE(groups[2].files, QList<LocalMediaFileEntity>{u});
        QVERIFY(groupByDay({}, today).isEmpty());
        // Several undated files share one group instead of getting one each.
        QCOMPARE(groupByDay({u, u}, today).size(), 1);
    }

    // The two times lie 31 minutes apart, yet fall in two groups: the calendar day decides, not
    // the time between them.
    void todayAndYesterday() {
        const QDate today(2024, 5, 10);
        const auto early = file("early", QDateTime(today, QTime(0, 30)));
        const auto late = file("late", QDateTime(today.addDays(-1), QTime(23, 59)));
        const auto groups = groupByDay({early, late}, today);
        QCOMPARE(groups.size(), 2);
        QVERIFY(groups[0].isToday);
        QCOMPARE(groups[0].day, today);
        QVERIFY(!groups[1].isToday);
        QCOMPARE(groups[1].day, today.addDays(-1));
    }

    void derivedValues() {
        LocalAlbumMediaEntity media;
        QCOMPARE(media.totalBytes(), 0);
        media.files = {file("a", {}, 1), file("b", {}, 2), file("c", {}, 3)};
        QCOMPARE(media.totalBytes(), 6);
        auto photo = file("p");
        photo.width = 4032;
        photo.height = 3024;
        QCOMPARE(photo.resolution(), QString::fromUtf8("4032 × 3024"));
        auto video = file("v");
        video.isVideo = true;
        QCOMPARE(video.resolution(), QString::fromUtf8("0 × 0"));
        QVERIFY(photo.toneIndex() >= 0 && photo.toneIndex() < 8);
        // The second file has no width or height set, so the tone must not depend on them.
        QCOMPARE(file("p").toneIndex(), photo.toneIndex());
        QCOMPARE(LocalGalleryFormatter::shortDate(QDate(2023, 7, 15)), "15 JUL");
        QCOMPARE(LocalGalleryFormatter::shortDateWithYear(QDate(2023, 7, 15)), "15 JUL 2023");
    }

    // The album's files grouped by day; their upload states are the state holder's to read, so the
    // queue is not asked here.
    void albumMediaGroupsTheFiles() {
        // The use case takes no date, so the files are dated relative to the real clock. /f/a
        // gives today's group, /f/b one three days back, /f/c and /f/d the undated one: three in
        // total.
        const QDateTime now = QDateTime::currentDateTime();
        m_gallery->listing.files = {file("/f/a", now, 10), file("/f/b", now.addDays(-3), 20), file("/f/c", {}, 30),
                                    file("/f/d", {}, 40)};
        // Count and bytes (10 + 20 + 30 + 40 = 100) match the files, so nothing is left unlisted
        // and isFullyListed() holds.
        m_gallery->listing.mediaCount = 4;
        m_gallery->listing.mediaBytes = 100;
        const LocalAlbumEntity album{"/f", "f", 0, {}};
        const auto result = await(GetAlbumMediaUsecase(m_repo)(album));
        QVERIFY(result.ok());
        const auto& media = result.value();
        QCOMPARE(m_gallery->calls, QStringList{"fetchMediaFiles:/f"});
        QCOMPARE(media.album, album);
        QCOMPARE(media.files.size(), 4);
        QCOMPARE(media.dayGroups.size(), 3);
        QVERIFY(media.dayGroups[0].isToday);
        QVERIFY(media.isFullyListed());
        QCOMPARE(media.totalBytes(), 100);
    }

    // A capped listing counts the files and the bytes beyond the cap.
    void cappedFolderCountsWhatIsNotListed() {
        // Three files of 1000 bytes are listed out of 1500, which leaves 1500 - 3 = 1497 files and
        // 1,500,000 - 3,000 = 1,497,000 bytes. totalBytes() covers both parts and gives 1,500,000
        // again.
        for (int i = 0; i < 3; ++i)
            m_gallery->listing.files << file(QString("/big/%1").arg(i), {}, 1000);
        m_gallery->listing.mediaCount = 1500;
        m_gallery->listing.mediaBytes = 1500 * 1000;
        const auto result = await(m_repo->getAlbumMedia({"/big", "big", 0, {}}));
        QVERIFY(result.ok());
        QCOMPARE(result.value().unlistedCount, 1497);
        QCOMPARE(result.value().unlistedBytes, 1497 * 1000);
        QVERIFY(!result.value().isFullyListed());
        QCOMPARE(result.value().totalBytes(), 1500 * 1000);
    }

    void emptyFolder() {
        const auto empty = await(m_repo->getAlbumMedia({"/none", "none", 0, {}}));
        QVERIFY(empty.ok());
        QVERIFY(empty.value().files.isEmpty());
        QVERIFY(empty.value().dayGroups.isEmpty());
        QCOMPARE(empty.value().totalBytes(), 0);
    }

    // The order of these calls matters because the recorded list is compared as a whole: an extra,
    // missing or swapped call breaks it.
    void forwardsEveryOperation() {
        QVERIFY(await(GetDeviceAlbumsUsecase(m_repo)()).value().isEmpty());
        QCOMPARE(await(RequestLocalGalleryPermissionUsecase(m_repo)()).value(),
                 PermissionStatusType::granted);
        QVERIFY(await(OpenGallerySettingsUsecase(m_repo)()).ok());
        QCOMPARE(await(GetLocalThumbnailUsecase(m_repo)("/t")).value(), std::nullopt);
        QCOMPARE(await(GetLocalPreviewUsecase(m_repo)("/p")).value(), std::optional<QByteArray>("preview"));
        QCOMPARE(await(GetLocalFileUsecase(m_repo)("/f")).value()->filePath(), "/f");
        QCOMPARE(await(SaveEditedLocalPhotoUsecase(m_repo)({"img", "x_edited.jpg", "/src/x.jpg"})).value(),
                 std::optional<QString>("/out/x_edited.jpg"));
        QCOMPARE(m_gallery->calls, (QStringList{"fetchAlbums", "requestPermission", "openSettings",
                                                "loadThumbnail:/t", "loadPreview:/p", "loadFile:/f",
                                                "saveEditedImage:img:/src/x.jpg:x_edited.jpg"}));
        QVERIFY(errors().isEmpty());
    }

    void failuresAreLoggedWithEmptyMessage() {
        m_gallery->fail = true;
        QList<Failure> failures;
        // Generic because the result types differ. A failed QVERIFY returns from the lambda and
        // not from the test, and that failure is then missing from the list. The Failure is kept
        // by value since the result is gone after the statement.
        auto keep = [&failures](const auto& result) {
            QVERIFY(!result.ok());
            failures << result.failure();
        };
        keep(await(m_repo->getAlbums()));
        keep(await(m_repo->getAlbumMedia({"/a", "a", 0, {}})));
        keep(await(m_repo->requestPermission()));
        keep(await(m_repo->openSettings()));
        keep(await(m_repo->getThumbnail("/t")));
        keep(await(m_repo->getPreview("/p")));
        keep(await(m_repo->getFile("/f")));
        keep(await(m_repo->saveEditedImage("b", "/s", "n")));
        // One error per operation, in the order of the calls above; a second error entry for the
        // same failure would break the comparison.
        QCOMPARE(errors(),
                 (QStringList{"getAlbums failed", "getAlbumMedia failed", "requestPermission failed",
                              "openSettings failed", "getThumbnail failed", "getPreview failed",
                              "getFile failed", "saveEditedImage failed"}));
        for (const auto& f : failures) {
            QCOMPARE(f.message, QString());
            QVERIFY(f.cause && !f.cause->isEmpty());
        }
        // Index 1 is getAlbumMedia, for which the fake throws this text, so the cause has to carry
        // what the exception said.
        QVERIFY(failures[1].cause->contains("disk on fire"));
    }
};

QTEST_GUILESS_MAIN(TestLocalGalleryRepository)
#include "tst_local_gallery_repository.moc"
