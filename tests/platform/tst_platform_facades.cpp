// The platform facades this desktop serves without a bus: which addresses the URL opener hands on,
// how the photo library names what it saves, and sharing where there is no share sheet.
#include "async_test.h"
#include "await_result.h"
#include "fake_platform_services.h"

#include "core/platform/linux/desktop_url_opener.h"
#include "core/platform/linux/xdg_photo_library.h"
#include "core/services/share_service.h"
#include "core/services/snackbar_service.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Stands in for xdg-open: QDesktopServices hands every address of a registered scheme to it.
class BrowserSpy : public QObject {
    Q_OBJECT
public:
    // Starts empty for each row, since the test makes a new spy every time, so its size is the
    // number of addresses handed on for that row.
    QList<QUrl> received;
public slots:
    // Has to stay a slot with exactly this name: setUrlHandler is given "openUrl" as text and
    // looks it up at run time, so a rename would still compile.
    void openUrl(const QUrl& url) { received.append(url); }
};

// Keeps the messages in order instead of showing them, so a test can check both the text and that
// no further notice came.
class RecordingNotices : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};

// The file is flushed and closed when it goes out of scope at the return, so the caller can read
// the bytes at once. The path holds only as long as dir lives, and a second call with the same dir
// overwrites the first source.
QString writeSource(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("source.bin"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}
} // namespace

class TestPlatformFacades : public QObject {
    Q_OBJECT

private slots:
    void urlOpenerHandsOnOnlyWebAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://example.org/page" << true;
        QTest::newRow("https") << "https://example.org/share/abc?x=1" << true;
        // QUrl lower-cases the scheme while parsing, so this address has to be treated like any
        // other https one.
        QTest::newRow("https, capital scheme") << "HTTPS://example.org/" << true;
        // Three slashes leave the host empty and make /etc/passwd the path, so a check of the
        // scheme alone would let this through.
        QTest::newRow("https without a host") << "https:///etc/passwd" << false;
        // Without "//" everything after the colon is path, so here too the scheme is right but
        // there is no host.
        QTest::newRow("http, path only") << "http:relative/path" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "quillane://open/album/1" << false;
        QTest::newRow("no scheme") << "example.org/page" << false;
        QTest::newRow("empty") << "" << false;
    }
    void urlOpenerHandsOnOnlyWebAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        BrowserSpy browser;
        // The schemes to be refused are registered as well: if the opener handed one on, it would
        // land in the spy and fail the count instead of starting a program on the desktop.
        const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                  QStringLiteral("javascript"), QStringLiteral("quillane")};
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &browser, "openUrl");
        DesktopUrlOpener opener;
        const QUrl url(address);
        // The answer and the spy are checked separately, so an opener that returns false but still
        // hands the address on fails too. The handler runs within the call, so no waiting is
        // needed.
        QCOMPARE(opener.open(url), opened);
        QCOMPARE(browser.received.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(browser.received.first(), url);
        // Handlers are registered for the whole process while browser is local to this row, so
        // they are taken down before it goes out of scope.
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Each row gives the wanted name, the names already in the folder and the name the file must
    // end up with. The number starts at 1 and rises until a name is free.
    void photoLibraryNeverReplaces_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << "IMG_0001.jpg" << QStringList() << "IMG_0001.jpg";
        QTest::newRow("taken") << "IMG_0001.jpg" << QStringList{"IMG_0001.jpg"} << "IMG_0001_1.jpg";
        QTest::newRow("taken twice") << "IMG_0001.jpg" << QStringList{"IMG_0001.jpg", "IMG_0001_1.jpg"}
                                     << "IMG_0001_2.jpg";
        // With no dot to put the number in front of, it goes at the end.
        QTest::newRow("no extension") << "scan" << QStringList{"scan"} << "scan_1";
        // Only the last dot starts the extension: "trip.2024" + "_1" + ".heic".
        QTest::newRow("two dots") << "trip.2024.heic" << QStringList{"trip.2024.heic"} << "trip.2024_1.heic";
        // The directory part is dropped; if it were kept, the file would land two levels above the
        // pictures folder.
        QTest::newRow("a path is only a name") << "../../escape.jpg" << QStringList() << "escape.jpg";
    }
    void photoLibraryNeverReplaces() {
        QFETCH(QString, fileName);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        XdgPhotoLibrary library;
        const QString pictures = library.folder(PhotoLibraryKind::image);
        QVERIFY(pictures.startsWith(QDir::homePath())); // the suite's own home, never the developer's
        // Clears what earlier rows left, so that only the names in taken are occupied. The home
        // check above has to come first, because this deletes the whole folder.
        QDir(pictures).removeRecursively();
        // Asked while the folder is gone: the answer is still granted, and the folder exists
        // afterwards, which the loop below needs to create its files in it.
        QCOMPARE(library.permission(PhotoLibraryKind::image), PhotoLibraryPermission::granted);
        for (const QString& name : taken) {
            QFile file(pictures + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Differs from the new picture's bytes, so a replaced file shows up when the contents
            // are read back below.
            file.write("kept");
        }
        QTemporaryDir dir;
        const QString source = writeSource(dir, "new picture");
        const Result<QString> saved =
            awaitResult(library.save(PhotoLibraryKind::image, source, fileName, false));
        // The conditional asks for failure() only when the save has failed.
        QVERIFY2(saved.ok(), saved.ok() ? "" : qPrintable(saved.failure().message));
        QCOMPARE(saved.value(), pictures + QLatin1Char('/') + expected);
        QFile result(saved.value());
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), QByteArray("new picture"));
        for (const QString& name : taken) {
            QFile kept(pictures + QLatin1Char('/') + name);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("kept"));
        }
        QVERIFY(QFile::exists(source)); // copied, not moved
        // Nothing but the named files: no temporary stays behind.
        QCOMPARE(QDir(pictures).entryList(QDir::Files | QDir::Hidden).size(), taken.size() + 1);
    }

    void videosGoToVideosAndAMovedSourceIsGone() {
        XdgPhotoLibrary library;
        QVERIFY(library.folder(PhotoLibraryKind::video) != library.folder(PhotoLibraryKind::image));
        QTemporaryDir dir;
        const QString source = writeSource(dir, "frames");
        // The last argument is true here, which moves the source; the picture test passes false
        // and still finds its source afterwards.
        const Result<QString> saved =
            awaitResult(library.save(PhotoLibraryKind::video, source, QStringLiteral("clip.mp4"), true));
        QVERIFY(saved.ok());
        QCOMPARE(saved.value(), library.folder(PhotoLibraryKind::video) + QStringLiteral("/clip.mp4"));
        QVERIFY(!QFile::exists(source));
    }

    // A folder that cannot be made (a file has its name) is denied, and saving there fails.
    void unusableFolderIsDenied() {
        XdgPhotoLibrary library;
        const QString videos = library.folder(PhotoLibraryKind::video);
        // The folder has to go first, or a plain file could not take its path.
        QDir(videos).removeRecursively();
        QFile blocker(videos);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(library.permission(PhotoLibraryKind::video), PhotoLibraryPermission::denied);
        QTemporaryDir dir;
        const Result<QString> saved = awaitResult(
            library.save(PhotoLibraryKind::video, writeSource(dir, "x"), QStringLiteral("clip.mp4"), false));
        QVERIFY(!saved.ok());
        // Removes the blocking file, so that the folder can be made again by whatever uses it
        // next.
        QFile::remove(videos);
    }

    // No share sheet on this desktop: the link is copied and the caller's notice shows.
    void sharingWithoutASheetCopiesTheLink() {
        // The first half relies on the fake sheet starting out unavailable.
        auto sheet = std::make_shared<FakeShareSheet>();
        auto clipboard = std::make_shared<FakeClipboard>();
        auto notices = std::make_shared<RecordingNotices>();
        ShareService share(sheet, clipboard, notices);
        share.share(QStringLiteral("Join my clan in Quillane: https://example.org/i/1"),
                    QStringLiteral("https://example.org/i/1"), QStringLiteral("Link copied"));
        // The link alone is copied, not the message around it.
        QCOMPARE(clipboard->content, QStringLiteral("https://example.org/i/1"));
        QCOMPARE(notices->shown, QStringList{QStringLiteral("Link copied")});

        // The service already exists when this changes, so it has to ask the sheet on every share
        // rather than once at construction.
        sheet->available = true;
        share.share(QStringLiteral("message"), QStringLiteral("https://example.org/i/2"),
                    QStringLiteral("Link copied"));
        QCOMPARE(sheet->shared, QStringList{QStringLiteral("message")});
        // Still the first link: with a sheet at hand the second share touches neither the
        // clipboard nor the notices.
        QCOMPARE(clipboard->content, QStringLiteral("https://example.org/i/1"));
        QCOMPARE(notices->shown.size(), 1);
    }
};

// A plain QCoreApplication would not do, since QDesktopServices belongs to Qt Gui; this macro
// makes the GUI kind of application.
QTEST_MAIN(TestPlatformFacades)
#include "tst_platform_facades.moc"
