// The local viewer over real files: its position and edit button, the zoom that blocks paging, the
// video page on real libmpv (no picture output), and editing a photo into new files beside its source
// with the desktop file service writing them.
#include "async_test.h"
#include "heic_fixture.h"

#include "core/services/app_logger.h"
#include "core/services/snackbar_service.h"
#include "data/local_gallery/desktop_file_gallery_service.h"
#include "data/local_gallery/video_frame_extractor.h"
#include "presentation/local_gallery/local_viewer_controller.h"
#include "presentation/local_gallery/local_viewer_video_state.h"
#include "presentation/photo_editor/photo_editor_launcher.h"

#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

namespace {
// True only when the program ended by itself with code 0 within 120 seconds. A program that can't
// be started also gives false, since waitForFinished() then fails, so QVERIFY(run(...)) covers a
// fixture that was not made.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};

// Holds a step until opened.
class Gate : public QObject {
    Q_OBJECT
public:
    // While false, pass() returns at once, so a gate costs nothing in tests that never set it.
    // init() clears it on the two gates of the test class.
    bool held = false;
    void open() {
        // Cleared before the signal, so that code resumed by the signal can pass the gate again
        // without being stopped.
        held = false;
        emit opened();
    }
    QCoro::Task<void> pass() {
        if (!held)
            co_return;
        // The signal is not remembered: a wait that begins after open() would miss it. The check
        // of held above covers that case, because open() has already cleared it.
        auto opened = qCoro(this, &Gate::opened);
        co_await std::move(opened);
    }
signals:
    void opened();
};

// Stands in for the image editor: answers every edit with fixed JPEG bytes, once its gate opens.
class FixedEditor : public PhotoEditorLauncher {
public:
    QByteArray answer;
    QList<QByteArray> given;
    Gate open;
    QCoro::Task<std::optional<QByteArray>> edit(QObject*, QByteArray bytes) override {
        // Recorded before the gate, so a test can see that the editor was opened while its answer
        // is still held back. oneEditAtATime waits on exactly this.
        given << bytes;
        auto passing = open.pass();
        co_await std::move(passing);
        co_return std::optional<QByteArray>(answer);
    }
};

// Builds the entity from the path alone: "clip.mp4" gives the name "clip" and the extension "MP4",
// which is why the titles expected below read "clip.MP4". The file need not exist; a missing one
// has size 0, and editErrors uses that.
LocalMediaFileEntity fileAt(const QString& path, bool video = false) {
    const QFileInfo info(path);
    LocalMediaFileEntity f;
    f.path = path;
    f.name = info.completeBaseName();
    f.extension = info.suffix().toUpper();
    f.isVideo = video;
    f.size = info.size();
    return f;
}

QByteArray digest(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

// The fixtures in m_dir are made once and shared by the tests, so a test must not alter the source
// photos. init() runs before each test and each data row and puts back the rest: a new snackbar
// and editor, open gates, failure switches off, and no edited files left over.
class TestLocalViewer : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::shared_ptr<DesktopFileGalleryServiceImpl> m_service;
    std::shared_ptr<RecordingSnackbar> m_snackbar;
    std::shared_ptr<FixedEditor> m_editor;
    // m_saveGate stops an edit just before its file is written, m_readGate just before its source
    // is looked up. Set held before calling edit() to catch the viewer in that step.
    Gate m_saveGate;
    Gate m_readGate;
    // The callbacks from deps() read both switches when they are called, not when they are made,
    // so a test may set them before or after it builds the viewer.
    bool m_previewFails = false;
    bool m_saveFails = false;
    QString m_photo;
    QString m_clip;

    // Wires the viewer to the real file service, with the gates and failure switches in front of
    // it. The editor and snackbar are taken as they are now, and init() replaces them, so call
    // this anew in each test. The callbacks use the members of this object.
    LocalViewerDeps deps() {
        LocalViewerDeps d;
        auto service = m_service;
        d.getFile = [this, service](QString path) -> QCoro::Task<Result<std::optional<QFileInfo>>> {
            auto reading = m_readGate.pass();
            co_await std::move(reading);
            auto task = service->loadFile(path);
            const auto file = co_await std::move(task);
            co_return Result<std::optional<QFileInfo>>(file);
        };
        d.getPreview = [this, service](QString path) -> QCoro::Task<Result<std::optional<QByteArray>>> {
            if (m_previewFails)
                co_return Result<std::optional<QByteArray>>(Failure{});
            auto task = service->loadPreview(path);
            const auto bytes = co_await std::move(task);
            co_return Result<std::optional<QByteArray>>(bytes);
        };
        d.saveEdited =
            [this, service](SaveEditedLocalPhotoParams p) -> QCoro::Task<Result<std::optional<QString>>> {
            auto saving = m_saveGate.pass();
            co_await std::move(saving);
            // Checked after the gate and before the service is called, so a failing save leaves no
            // file behind.
            if (m_saveFails)
                co_return Result<std::optional<QString>>(Failure{});
            auto task = service->saveEditedImage(p.bytes, p.sourcePath, p.fileName);
            const auto written = co_await std::move(task);
            co_return Result<std::optional<QString>>(written);
        };
        d.editor = m_editor;
        d.snackbar = m_snackbar;
        return d;
    }

    // The tests rely on this order: index 0 is the large photo, 1 the video, 2 the second photo.
    QList<LocalMediaFileEntity> files() {
        return {fileAt(m_photo), fileAt(m_clip, true), fileAt(m_dir.filePath("second.jpg"))};
    }

    // With the null outputs libmpv still opens the file and runs its clock, but needs neither a
    // window nor a sound device. That lets position, duration and pausing be tested on a machine
    // without them.
    static std::unique_ptr<AppVideoController> nullPlayer(QString path) {
        VideoPlayerOptions options;
        options.videoOutput = QStringLiteral("null");
        options.audioOutput = QStringLiteral("null");
        return AppVideoController::file(path, options);
    }
    // The video page finds its file through the same gated callback as the edit, so a held
    // m_readGate would stop it too.
    LocalViewerVideoState::FileLookup lookup() { return deps().getFile; }

private slots:
    void initTestCase() {
        // libmpv requires the C numeric locale, and the Qt application object may have taken over
        // the locale of the environment. This runs after that object is made and before the first
        // player.
        std::setlocale(LC_NUMERIC, "C");
        // A skip in initTestCase() skips every test of the class, so none of them runs without its
        // fixtures.
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ImageMagick and ffmpeg make the fixtures");
        m_service = std::make_shared<DesktopFileGalleryServiceImpl>(
            std::make_shared<AppLoggerImpl>(), std::make_shared<FfmpegVideoFrameExtractor>());
        m_photo = m_dir.filePath("IMG_0001.jpg");
        QVERIFY(run("convert", {"-size", "1600x1200", "gradient:teal-black", m_photo}));
        QVERIFY(run("convert", {"-size", "800x600", "xc:orange", m_dir.filePath("second.jpg")}));
        m_clip = m_dir.filePath("clip.mp4");
        // Three seconds at 25 frames a second: long enough for the seek to the middle to be told
        // apart from the start and the end.
        QVERIFY(run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=s=320x240:d=3:r=25", "-pix_fmt",
                               "yuv420p", m_clip}));
        QFile garbage(m_dir.filePath("garbage.mp4"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The file exists, so the lookup finds it and the failure has to come from the player.
        // That sets it apart from the missing file.
        garbage.write(QByteArray(4096, 'x'));
    }
    void init() {
        m_snackbar = std::make_shared<RecordingSnackbar>();
        m_editor = std::make_shared<FixedEditor>();
        // The answer is a small red picture, unlike the source photos in size and content. Only
        // its bytes are kept; the file is removed again so that the folder holds just the sources.
        QVERIFY(run("convert", {"-size", "64x64", "xc:red", m_dir.filePath("edited.jpg")}));
        QFile edited(m_dir.filePath("edited.jpg"));
        QVERIFY(edited.open(QIODevice::ReadOnly));
        m_editor->answer = edited.readAll();
        edited.close();
        edited.remove();
        m_previewFails = false;
        m_saveFails = false;
        m_saveGate.held = false;
        m_readGate.held = false;
        // A leftover "IMG_0001_edited.jpg" would push the next result to "IMG_0001_edited_1.jpg",
        // and the tests that look for the first name or count the files would depend on the order
        // they run in.
        for (const auto& name : QDir(m_dir.path()).entryList({"*_edited*"}))
            QFile::remove(m_dir.filePath(name));
    }

    void positionAndEditButton_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<QString>("title");
        QTest::newRow("last of three") << 3 << 2 << "3 / 3" << true << "second.JPG";
        QTest::newRow("a single file") << 1 << 0 << "1 / 1" << true << "IMG_0001.JPG";
        QTest::newRow("a video") << 3 << 1 << "2 / 3" << false << "clip.MP4";
        // The opening index is clamped into the list: 9 of three files becomes the last one, and
        // -4 in the next row becomes the first.
        QTest::newRow("index past the end") << 3 << 9 << "3 / 3" << true << "second.JPG";
        QTest::newRow("negative index") << 3 << -4 << "1 / 3" << true << "IMG_0001.JPG";
    }
    void positionAndEditButton() {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(QString, position);
        QFETCH(bool, canEdit);
        QFETCH(QString, title);
        LocalViewerController viewer(deps());
        viewer.setFiles(files().mid(0, count), index);
        QCOMPARE(viewer.positionText(), position);
        QCOMPARE(viewer.canEdit(), canEdit);
        QCOMPARE(viewer.title(), title);
        QCOMPARE(viewer.pages().size(), count);
        // Paging past the end stays on the last file.
        viewer.setCurrentIndex(count);
        // An index outside the list is ignored here, not clamped as on opening: the video row
        // opened at 1 must still read "2 / 3" after index 3 was asked for.
        QCOMPARE(viewer.positionText(), position);
    }

    void editButtonFollowsTheIndex() {
        LocalViewerController viewer(deps());
        viewer.setFiles(files(), 1);
        QVERIFY(!viewer.canEdit());
        // The page key joins the kind and the full path, so a photo and a video can't share a key.
        QCOMPARE(viewer.pages().at(1).toMap().value("key").toString(), "video_" + m_clip);
        QCOMPARE(viewer.pages().at(0).toMap().value("key").toString(), "image_" + m_photo);
        viewer.setCurrentIndex(0);
        QVERIFY(viewer.canEdit());
    }

    void zoomBlocksPaging_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("zoomed");
        QTest::newRow("fitted") << 1.0 << false;
        // The threshold itself still counts as fitted; only a scale above 1.01 blocks paging.
        QTest::newRow("at the threshold") << 1.01 << false;
        QTest::newRow("just above") << 1.0101 << true;
        QTest::newRow("twice") << 2.0 << true;
    }
    void zoomBlocksPaging() {
        QFETCH(double, scale);
        QFETCH(bool, zoomed);
        LocalViewerController viewer(deps());
        viewer.setFiles(files(), 0);
        QSignalSpy changes(&viewer, &LocalViewerController::zoomedChanged);
        viewer.reportScale(scale);
        viewer.reportScale(scale); // the same again is no change
        QCOMPARE(viewer.zoomed(), zoomed);
        // The signal marks a flip of the flag, not each report: 2.0 reported twice gives one, 1.0
        // twice gives none.
        QCOMPARE(changes.size(), zoomed ? 1 : 0);
        viewer.reportScale(1.01);
        QVERIFY(!viewer.zoomed());
        // A swipe always lands unzoomed.
        viewer.reportScale(3.0);
        // The index change alone must clear the flag, since no new scale is reported here.
        viewer.setCurrentIndex(2);
        QVERIFY(!viewer.zoomed());
    }

    void seekRules_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<qint64>("target"); // -1: no seek
        // The strip is 300 wide, so x = 75 is a quarter of it and the target is 0.25 * 3000 = 750.
        // The fraction column is separate: it is the progress shown, 1500 / 3000 = 0.5.
        QTest::newRow("half way") << qint64(1500) << qint64(3000) << 0.5 << 75.0 << 300.0 << qint64(750);
        QTest::newRow("zero duration ignores seeks")
            << qint64(10) << qint64(0) << 0.0 << 75.0 << 300.0 << qint64(-1);
        // Both ends are capped: 4000 / 3000 shows as 1.0, and x = 400 on a strip of 300 seeks to
        // the end, 3000. The next row does the same on the left, where -5 becomes 0.
        QTest::newRow("position past the end")
            << qint64(4000) << qint64(3000) << 1.0 << 400.0 << 300.0 << qint64(3000);
        QTest::newRow("left of the strip") << qint64(0) << qint64(1001) << 0.0 << -5.0 << 300.0 << qint64(0);
        // 1 / 2 of 1001 is 500.5, which is rounded up to 501 and not cut to 500.
        QTest::newRow("rounded") << qint64(0) << qint64(1001) << 0.0 << 1.0 << 2.0 << qint64(501);
        QTest::newRow("no strip width") << qint64(0) << qint64(3000) << 0.0 << 10.0 << 0.0 << qint64(-1);
    }
    void seekRules() {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(double, fraction);
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(qint64, target);
        QCOMPARE(LocalViewerVideoState::progressFraction(position, duration), fraction);
        const auto f = LocalViewerVideoState::fractionAt(x, width);
        // There are two ways to no seek: a strip without width gives no fraction, and a duration
        // of zero gives no target. Both end as -1 below.
        const auto seek = f ? LocalViewerVideoState::seekTarget(duration, *f) : std::nullopt;
        QCOMPARE(seek.value_or(-1), target);
    }

    void videoPlaysOnOpenAndToggles() {
        LocalViewerVideoState video(lookup(), &TestLocalViewer::nullPlayer);
        video.setPath(m_clip);
        QTRY_VERIFY_WITH_TIMEOUT(video.ready(), 20000);
        QVERIFY(!video.failed());
        QTRY_VERIFY(video.playing());
        video.toggle();
        QTRY_VERIFY(!video.playing());
        const qint64 duration = video.controller()->value().durationMs();
        // Guards the next step: with an unknown duration the half way check would be comparing
        // against zero.
        QVERIFY(duration > 2000);
        video.seekAt(150, 300);
        // 150 of 300 is the middle, about 1500 ms. The video was paused first, so the position
        // stays where the seek put it; the 300 ms leave room for where the player lands.
        QTRY_VERIFY(qAbs(video.controller()->value().positionMs() - duration / 2) < 300);
        QTRY_VERIFY(qAbs(video.fraction() - 0.5) < 0.1);
        video.toggle();
        QTRY_VERIFY(video.playing());
    }

    void missingOrUnplayableVideoFails_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "nothing-here.mp4";
        QTest::newRow("unplayable") << "garbage.mp4";
    }
    void missingOrUnplayableVideoFails() {
        QFETCH(QString, name);
        LocalViewerVideoState video(lookup(), &TestLocalViewer::nullPlayer);
        video.setPath(m_dir.filePath(name));
        QTRY_VERIFY_WITH_TIMEOUT(video.failed(), 20000);
        QVERIFY(!video.ready());
        // After a failure there is no controller, so the two calls below must cope with a null
        // one.
        QVERIFY(video.controller() == nullptr);
        video.toggle(); // nothing to toggle
        video.seekAt(10, 100);
    }

    void twoEditsWriteTwoNewFilesBesideTheSource() {
        const QByteArray before = digest(m_photo);
        LocalViewerController viewer(deps());
        viewer.setFiles(files(), 0);
        for (int i = 0; i < 2; ++i) {
            // A new spy for each round, so a size of 1 means that this edit has ended. The second
            // edit starts only then, because one that is running blocks the next.
            QSignalSpy done(&viewer, &LocalViewerController::editFinished);
            viewer.edit();
            QTRY_COMPARE(done.size(), 1);
            QVERIFY(!viewer.saving());
        }
        QCOMPARE(QFile(m_dir.filePath("IMG_0001_edited.jpg")).size(), m_editor->answer.size());
        // The first name was taken by the first round, so the second edit gets a number and
        // doesn't overwrite it.
        QVERIFY(QFile::exists(m_dir.filePath("IMG_0001_edited_1.jpg")));
        QCOMPARE(digest(m_photo), before);
        // The editor got the whole source file.
        QFile source(m_photo);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(m_editor->given.first(), source.readAll());
        QCOMPARE(m_snackbar->shown, QStringList(2, QStringLiteral("Edited photo saved to your gallery")));
        QCOMPARE(viewer.currentIndex(), 0); // still on the unedited photo
    }

    void photoWithAFailingPreviewIsEditedFromItsSource() {
        m_previewFails = true;
        LocalViewerController viewer(deps());
        viewer.setFiles(files(), 0);
        QSignalSpy done(&viewer, &LocalViewerController::editFinished);
        viewer.edit();
        QTRY_COMPARE(done.size(), 1);
        // One call shows that the edit went on without a preview. Had it depended on one, the
        // editor would not have been opened.
        QCOMPARE(m_editor->given.size(), 1);
        QVERIFY(QFile::exists(m_dir.filePath("IMG_0001_edited.jpg")));
    }

    void heicIsEditedFromItsWholeSource() {
        // A phone's HEIC: the editor decodes it at full size and keeps its metadata, so it gets the file.
        const QByteArray bytes = heicWithExif(QImage(1600, 1200, QImage::Format_RGB32));
        if (bytes.isEmpty())
            QSKIP("no HEVC encoder in this machine's libheif");
        const QString heic = m_dir.filePath("IMG_0002.heic");
        QFile out(heic);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closed before the viewer starts, so that the bytes are on disk when the edit reads the
        // file.
        out.close();
        LocalViewerController viewer(deps());
        viewer.setFiles({fileAt(heic)}, 0);
        QSignalSpy done(&viewer, &LocalViewerController::editFinished);
        viewer.edit();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(m_editor->given.size(), 1);
        // The same bytes as on disk, not a picture converted for display, which would have lost
        // the size and the metadata. The result below is a .jpg because the editor answers JPEG.
        QCOMPARE(m_editor->given.first(), bytes);
        QVERIFY(QFile::exists(m_dir.filePath("IMG_0002_edited.jpg")));
    }

    void oneEditAtATime() {
        // Both gates are held, so the edit stops first at reading its source and then in the open
        // editor, and a second tap can be tried in each step.
        m_readGate.held = true;
        m_editor->open.held = true;
        LocalViewerController viewer(deps());
        viewer.setFiles(files(), 0);
        QSignalSpy done(&viewer, &LocalViewerController::editFinished);
        viewer.edit();
        viewer.edit(); // while the source is read
        m_readGate.open();
        // given grows before the editor's gate, so this wait ends with the editor still open.
        QTRY_COMPARE(m_editor->given.size(), 1);
        viewer.edit(); // while the editor is open
        m_editor->open.open();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(m_editor->given.size(), 1);
        // Counts the files too: a second edit that got through would show up as
        // "IMG_0001_edited_1.jpg".
        QCOMPARE(QDir(m_dir.path()).entryList({"IMG_0001_edited*"}).size(), 1);
        // Once it has ended, Edit opens the editor again.
        viewer.edit();
        // The spy is the same as before, so it counts both edits. The gates were left open, and
        // this one runs straight through.
        QTRY_COMPARE(done.size(), 2);
        QCOMPARE(m_editor->given.size(), 2);
    }

    void editErrors_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("previewFails");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("editorCalls");
        // The editor is reached and answers; only the writing fails.
        QTest::newRow("save fails") << "IMG_0001.jpg" << false << true << "Couldn't save the edited photo"
                                    << 1;
        // No such file is ever made, and the preview fails as well, so there is nothing to hand
        // over and the editor must stay closed.
        QTest::newRow("no source at all")
            << "vanished.jpg" << true << false << "Couldn't open the photo for editing" << 0;
    }
    void editErrors() {
        QFETCH(QString, path);
        QFETCH(bool, previewFails);
        QFETCH(bool, saveFails);
        QFETCH(QString, notice);
        QFETCH(int, editorCalls);
        m_previewFails = previewFails;
        m_saveFails = saveFails;
        LocalViewerController viewer(deps());
        viewer.setFiles({fileAt(m_dir.filePath(path))}, 0);
        QSignalSpy done(&viewer, &LocalViewerController::editFinished);
        viewer.edit();
        QTRY_COMPARE(done.size(), 1);
        QVERIFY(!viewer.saving());
        QCOMPARE(m_snackbar->shown, QStringList{notice});
        QCOMPARE(m_editor->given.size(), editorCalls);
        // Neither failure may leave a file behind, not even an empty one.
        QVERIFY(QDir(m_dir.path()).entryList({"*_edited*"}).isEmpty());
    }

    void viewerClosedDuringTheSaveLeavesNoLoader() {
        m_saveGate.held = true;
        auto viewer = std::make_unique<LocalViewerController>(deps());
        viewer->setFiles(files(), 0);
        viewer->edit();
        // The edit is now past the editor and held at m_saveGate, so the viewer is destroyed in
        // the middle of a save.
        QTRY_VERIFY(viewer->saving());
        viewer.reset(); // the page closes, its loader with it
        m_saveGate.open();
        // The edited photo must still be written although the viewer that asked for it is gone.
        QTRY_VERIFY(QFile::exists(m_dir.filePath("IMG_0001_edited.jpg")));
        // One more turn of the event loop, so that a message sent right after the write would have
        // arrived before the check.
        QTest::qWait(0);
        QVERIFY(m_snackbar->shown.isEmpty());
    }
};

QTEST_MAIN(TestLocalViewer)
#include "tst_local_viewer.moc"
