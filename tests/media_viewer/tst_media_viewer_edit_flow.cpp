// The viewer's edit action from the cached file through the editor and the confirmation to the
// upload of "edit_<id>.jpg" as a new version, with real files and a real state holder; the editor,
// the confirmation and the upload are the fakes (a person, and the edit-upload feature).
#include "async_test.h"
#include "viewer_fakes.h"

#include "domain/cache/cache_usecases.h"
#include "presentation/media_viewer/media_viewer_edit_flow.h"
#include "presentation/photo_editor/photo_edit_flow.h"
#include "presentation/photo_editor/photo_editor_launcher.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Stands in for the download cache with a plain folder. An address maps to its last path segment,
// so ".../files/photo5.jpg" is looked up as "photo5.jpg"; a file that is not there is a failure,
// and nothing is fetched.
class FolderCache : public ICacheRepository {
public:
    QString folder;
    QCoro::Task<Result<QString>> getCachedFile(QString url) override {
        const QString path = QDir(folder).filePath(QUrl(url).fileName());
        if (!QFile::exists(path))
            co_return Result<QString>(Failure::withMessage(QStringLiteral("not found")));
        co_return Result<QString>(path);
    }
    QCoro::Task<Result<void>> evictFile(QString) override { co_return Result<void>(); }
    QCoro::Task<Result<qint64>> cacheSizeBytes() override { co_return Result<qint64>(qint64(0)); }
    QCoro::Task<Result<void>> clearCache() override { co_return Result<void>(); }
};

class ScriptedEditor : public PhotoEditorLauncher {
public:
    // Left empty, it means that the user leaves the editor without finishing; bytes mean the
    // finished picture. The photo handed to the editor is ignored, so the upload can be compared
    // with these bytes exactly.
    std::optional<QByteArray> answer;
    int opened = 0;
    QCoro::Task<std::optional<QByteArray>> edit(QObject*, QByteArray) override {
        ++opened;
        co_return std::optional<QByteArray>(answer);
    }
};

class ScriptedConfirmation : public PhotoEditSaveConfirmation {
public:
    bool answer = true;
    QCoro::Task<bool> confirm(QObject*) override { co_return bool(answer); }
};

// The upload the edit-upload feature provides: records what it was given and what the file held.
class RecordingUpload : public IUploadPhotoEditUsecase {
public:
    QList<UploadPhotoEditParams> calls;
    QList<QByteArray> uploadedBytes;
    // The number is what the upload reports back. The outcome test looks for it in the file's
    // address, so changing it here means changing it there.
    Result<PhotoEditResultEntity> answer = PhotoEditResultEntity{777};
    QCoro::Task<Result<PhotoEditResultEntity>> operator()(UploadPhotoEditParams p) override {
        calls.append(p);
        QFile f(p.localFilePath);
        // The content is read during the call because the flow may delete the file later, as it
        // does after a refused upload. A file that can't be opened adds an empty entry, which
        // keeps this list in step with calls.
        uploadedBytes.append(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        co_return Result<PhotoEditResultEntity>(answer);
    }
};

MediaFilePtr photo(qint64 id) {
    auto f = std::make_shared<MediaFileEntity>();
    f->id = id;
    f->fileType = QStringLiteral("image");
    f->canEdit = true;
    // The last segment has to match the name under which init() writes the cached file, or the
    // flow finds nothing to edit.
    f->fileUrl = QStringLiteral("http://127.0.0.1:1/files/photo%1.jpg").arg(id);
    f->thumbUrl = QStringLiteral("http://127.0.0.1:1/thumbs/photo%1.jpg").arg(id);
    return f;
}
} // namespace

class TstMediaViewerEditFlow : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;
    // The cache object is kept for all tests and only its folder is refilled; the editor,
    // confirmation, upload and snackbar are made afresh by init(), so scripted answers and
    // recorded calls do not carry over.
    std::shared_ptr<FolderCache> m_cache = std::make_shared<FolderCache>();
    std::shared_ptr<ScriptedEditor> m_editor;
    std::shared_ptr<ScriptedConfirmation> m_confirm;
    std::shared_ptr<RecordingUpload> m_upload;
    std::shared_ptr<RecordingSnackbar> m_snackbar;
    std::unique_ptr<MediaViewerBloc> m_bloc;
    QString m_private;

    // Builds the flow from the current fakes, so it has to be called after init(). The snackbar is
    // the one the bloc also gets: notices from either end up in one list, and a duplicate would
    // show there.
    PhotoEditFlow flow() {
        PhotoEditFlowDeps deps;
        deps.fileCache = std::make_shared<GetFileCacheUsecase>(m_cache);
        deps.launcher = m_editor;
        deps.snackbar = m_snackbar;
        deps.confirmation = m_confirm;
        deps.folder = m_private;
        return PhotoEditFlow(deps);
    }

private slots:
    void init() {
        m_cache->folder = m_root.filePath(QStringLiteral("cache"));
        m_private = m_root.filePath(QStringLiteral("private"));
        // The temporary root lives as long as the test object. Without clearing both folders, an
        // edit_5.jpg left by one row would spoil the existence checks of the next.
        QDir(m_cache->folder).removeRecursively();
        QDir(m_private).removeRecursively();
        QDir().mkpath(m_cache->folder);
        // Only photo 5 is in the cache. It is also the current file, at index 1, so its id can't
        // be mistaken for its index.
        QFile source(QDir(m_cache->folder).filePath(QStringLiteral("photo5.jpg")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("the original bytes");
        source.close();
        m_editor = std::make_shared<ScriptedEditor>();
        m_confirm = std::make_shared<ScriptedConfirmation>();
        m_upload = std::make_shared<RecordingUpload>();
        m_snackbar = std::make_shared<RecordingSnackbar>();
        MediaViewerOpening opening;
        opening.files = {photo(4), photo(5), photo(6)};
        opening.initialIndex = 1;
        MediaViewerBlocDeps deps;
        deps.uploadPhotoEdit = m_upload;
        deps.snackbar = m_snackbar;
        m_bloc = std::make_unique<MediaViewerBloc>(std::move(opening), std::move(deps));
    }
    // aClosedViewerUploadsNothing() has already destroyed the viewer by now; resetting an empty
    // pointer again does nothing.
    void cleanup() { m_bloc.reset(); }

    void outcomes_data() {
        QTest::addColumn<bool>("finished");  // the editor answers bytes
        QTest::addColumn<bool>("confirmed"); // the user saves
        QTest::addColumn<bool>("uploaded");
        QTest::newRow("left without finishing: nothing") << false << true << false;
        QTest::newRow("finished, the confirmation cancelled: nothing") << true << false << false;
        QTest::newRow("confirmed: the file goes up as a new version") << true << true << true;
    }
    void outcomes() {
        QFETCH(bool, finished);
        QFETCH(bool, confirmed);
        QFETCH(bool, uploaded);
        // In the unfinished row the answer stays empty as init() made it. That row has the
        // confirmation set to yes, so it is the missing bytes alone that stop the upload.
        if (finished)
            m_editor->answer = QByteArray("edited jpeg bytes");
        m_confirm->answer = confirmed;
        QObject page;
        await(MediaViewerEditFlow::run(flow(), &page, m_bloc.get(), photo(5)));
        // The id leaves the pending set when the edit is over, whichever way it ended, so the
        // checks below wait for that and not just for run() to return.
        QTRY_VERIFY(m_bloc->state().editingPendingIds->isEmpty());
        const QString path = QDir(m_private).filePath(QStringLiteral("edit_5.jpg"));
        QCOMPARE(m_editor->opened, 1);
        QCOMPARE(m_upload->calls.size(), uploaded ? 1 : 0);
        // The file in the private folder outlives the flow only if it was uploaded, because the
        // viewer then shows it. A cancelled confirmation must leave nothing on disk.
        QCOMPARE(QFile::exists(path), uploaded);
        if (!uploaded) {
            QVERIFY(m_snackbar->messages.isEmpty());
            QVERIFY(m_bloc->state().localEditPaths->isEmpty());
            return;
        }
        QCOMPARE(m_upload->calls.first().mediaId, qint64(5));
        QCOMPARE(m_upload->calls.first().localFilePath, path);
        QCOMPARE(m_upload->uploadedBytes.first(), QByteArray("edited jpeg bytes"));
        // The viewer shows the local file at once, the file's addresses carry the new version.
        QCOMPARE(m_bloc->state().localEditPaths->value(5), path);
        QVERIFY(QString(m_bloc->state().currentFile()->fileUrl).contains(QStringLiteral("777")));
        QCOMPARE(m_snackbar->messages, QStringList{QStringLiteral("Changes saved")});
    }

    // The status code alone selects the text. Each row's failure carries the message "refused",
    // which must not reach the user, and 500 stands for the codes without a text of their own.
    void aRefusedUploadShowsItsTextAndDropsTheFile_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("403") << 403 << "Only the photo's owner can edit it";
        QTest::newRow("404") << 404 << "Original photo was not found";
        QTest::newRow("400") << 400 << "This file can't be edited";
        QTest::newRow("other") << 500 << "Couldn't save the changes";
    }
    void aRefusedUploadShowsItsTextAndDropsTheFile() {
        QFETCH(int, status);
        QFETCH(QString, message);
        m_editor->answer = QByteArray("edited");
        Failure refused = Failure::withMessage(QStringLiteral("refused"));
        refused.statusCode = status;
        m_upload->answer = refused;
        QObject page;
        await(MediaViewerEditFlow::run(flow(), &page, m_bloc.get(), photo(5)));
        QTRY_VERIFY(m_bloc->state().editingPendingIds->isEmpty());
        QCOMPARE(m_snackbar->messages, QStringList{message});
        // The file on disk and the viewer's path to it go together; a path kept after the file was
        // deleted would point at nothing.
        QVERIFY(!QFile::exists(QDir(m_private).filePath(QStringLiteral("edit_5.jpg"))));
        QVERIFY(m_bloc->state().localEditPaths->isEmpty());
    }

    void aClosedViewerUploadsNothing() {
        m_editor->answer = QByteArray("edited");
        QObject page;
        // The page is declared before the task and so outlives it, while the viewer goes first:
        // run() holds a plain pointer to it and must notice that it is gone before handing over
        // the edit.
        auto task = MediaViewerEditFlow::run(flow(), &page, m_bloc.get(), photo(5));
        m_bloc.reset(); // the viewer closes while the editor is open
        await(std::move(task));
        QVERIFY(m_upload->calls.isEmpty());
    }
};

QTEST_MAIN(TstMediaViewerEditFlow)
#include "tst_media_viewer_edit_flow.moc"
