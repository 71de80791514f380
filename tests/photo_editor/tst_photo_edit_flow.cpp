// The edit flow from the cached file to "edit_<id>.jpg", with a real file cache folder, real files
// and stand-ins only for the editor window and the confirmation (which need a person).
#include "async_test.h"

#include "core/services/snackbar_service.h"
#include "domain/cache/cache_usecases.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/photo_editor/photo_edit_flow.h"
#include "presentation/photo_editor/photo_editor_launcher.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Answers from files already in the folder and never downloads. Just the last part of the address
// counts: ".../files/photo42.jpg" becomes "photo42.jpg" in the folder, and a name that is not
// there is a failure.
class FolderCache : public ICacheRepository {
public:
    QString folder;
    QCoro::Task<Result<QString>> getCachedFile(QString url) override {
        const QString path = QDir(folder).filePath(QUrl(url).fileName());
        if (!QFile::exists(path))
            co_return Result<QString>(Failure::withMessage(QStringLiteral("not found")));
        co_return Result<QString>(path);
    }
    // This and the next two satisfy the interface with a plain success and touch no file.
    QCoro::Task<Result<void>> evictFile(QString) override { co_return Result<void>(); }
    QCoro::Task<Result<qint64>> cacheSizeBytes() override { co_return Result<qint64>(qint64(0)); }
    QCoro::Task<Result<void>> clearCache() override { co_return Result<void>(); }
};

class ScriptedEditor : public PhotoEditorLauncher {
public:
    // Empty means the person left the editor without finishing; a value is the finished picture.
    std::optional<QByteArray> answer;
    QList<QByteArray> opened;
    // Called while the editor counts as open, after the input was recorded and before the answer
    // is given. goneViewStopsSilently() uses it to destroy the page at exactly that point.
    std::function<void()> whileOpen;
    QCoro::Task<std::optional<QByteArray>> edit(QObject*, QByteArray bytes) override {
        opened << bytes;
        if (whileOpen)
            whileOpen();
        co_return std::optional<QByteArray>(answer);
    }
};

class ScriptedConfirmation : public PhotoEditSaveConfirmation {
public:
    // Agrees unless a case says otherwise; the counter below tells "declined" apart from "was not
    // asked".
    bool answer = true;
    int asked = 0;
    QCoro::Task<bool> confirm(QObject*) override {
        ++asked;
        co_return bool(answer);
    }
};

class RecordingSnackbar : public ISnackbarService {
public:
    QStringList shown;
    void showSnackbar(const QString& message) override { shown << message; }
};
} // namespace

// Each case fills the cache, scripts the editor and the confirmation, runs a flow and then looks
// at the saved paths, the notices and the disk. init() replaces the scripted objects before every
// case and data row, so nothing recorded carries over.
class TstPhotoEditFlow : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_cache;
    QString m_temp;
    std::shared_ptr<FolderCache> m_repo = std::make_shared<FolderCache>();
    std::shared_ptr<ScriptedEditor> m_editor;
    std::shared_ptr<ScriptedConfirmation> m_confirm;
    std::shared_ptr<RecordingSnackbar> m_snackbar;
    // Empty in most cases; a case sets it to make the write fail.
    PhotoEditFileWriter m_writer;

    // Built from the members as they are at the call, so a writer must be set beforehand. The
    // editor and the confirmation are shared pointers and can still be scripted afterwards.
    PhotoEditFlow flow() {
        PhotoEditFlowDeps deps;
        deps.fileCache = std::make_shared<GetFileCacheUsecase>(m_repo);
        deps.launcher = m_editor;
        deps.snackbar = m_snackbar;
        deps.confirmation = m_confirm;
        deps.folder = m_temp;
        // An empty function is not passed on, since it would overwrite whatever writer the deps
        // start with.
        if (m_writer)
            deps.writer = m_writer;
        return PhotoEditFlow(deps);
    }
    static MediaFileEntity photo(qint64 id = 42) {
        MediaFileEntity f;
        f.id = id;
        // The file name has to match the one cache() writes, because FolderCache looks it up by
        // that name. The host plays no part.
        f.fileUrl = QStringLiteral("http://127.0.0.1:1/files/photo%1.jpg").arg(id);
        return f;
    }
    void cache(qint64 id, const QByteArray& bytes) {
        QFile f(QDir(m_cache).filePath(QStringLiteral("photo%1.jpg").arg(id)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The view lives until await() returns, so the flow sees a living page throughout. The result
    // lists the paths handed to the callback and is empty when nothing was saved.
    QStringList run(qint64 id = 42) {
        QStringList saved;
        QObject view;
        auto f = flow();
        await(f.run(&view, photo(id), [&](const QString& path) { saved << path; }));
        return saved;
    }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void init() {
        m_cache = m_root.filePath(QStringLiteral("cache"));
        m_temp = m_root.filePath(QStringLiteral("private"));
        QDir(m_cache).removeRecursively();
        // A case may have left the private folder as a link; the link goes, not what it points at.
        if (QFileInfo(m_temp).isSymLink())
            QFile::remove(m_temp);
        // The private folder is removed and not created again: the flow has to make it, and the
        // symbolic link case needs the name to be free.
        QDir(m_temp).removeRecursively();
        QDir().mkpath(m_cache);
        m_repo->folder = m_cache;
        m_editor = std::make_shared<ScriptedEditor>();
        m_confirm = std::make_shared<ScriptedConfirmation>();
        m_snackbar = std::make_shared<RecordingSnackbar>();
        m_writer = nullptr;
    }

    void outcomes_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        // The confirmation would say yes here, so zero questions show that it was skipped, not
        // that it was declined.
        QTest::newRow("left without finishing") << false << true << false << false;
        QTest::newRow("finished, confirmation cancelled") << true << false << true << false;
        QTest::newRow("finished and confirmed") << true << true << true << true;
    }
    void outcomes() {
        QFETCH(bool, edited);
        QFETCH(bool, confirmed);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        cache(42, "original bytes");
        // The space after \xD8 ends the escape; an "e" directly behind it would be read as another
        // hex digit.
        m_editor->answer = edited ? std::optional<QByteArray>("\xFF\xD8 edited jpeg") : std::nullopt;
        m_confirm->answer = confirmed;
        const QStringList saved = run();
        QCOMPARE(m_editor->opened, QList<QByteArray>{"original bytes"});
        QCOMPARE(m_confirm->asked, asked ? 1 : 0);
        QVERIFY(m_snackbar->shown.isEmpty());
        const QString expected = QDir(m_temp).filePath(QStringLiteral("edit_42.jpg"));
        QCOMPARE(QFile::exists(expected), written);
        QCOMPARE(saved, written ? QStringList{expected} : QStringList{});
        if (written) {
            QCOMPARE(contents(expected), QByteArray("\xFF\xD8 edited jpeg"));
            // Neither the group nor others may read the folder; the masked permissions must come
            // out empty.
            QCOMPARE(QFileInfo(m_temp).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                     QFileDevice::Permissions());
            // No temporary name is left behind.
            QCOMPARE(QDir(m_temp).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("edit_42.jpg")});
        }
    }

    void sameItemTwiceWritesTheSamePath() {
        cache(7, "original");
        m_editor->answer = QByteArray("first");
        const QStringList one = run(7);
        // Longer than the first edit and written to the same path, so the content check shows that
        // the old file was fully replaced.
        m_editor->answer = QByteArray("second, longer edit");
        const QStringList two = run(7);
        QCOMPARE(one, two);
        QCOMPARE(contents(two.value(0)), QByteArray("second, longer edit"));
    }

    void missingFileShowsTheNotice() {
        const QStringList saved = run(99); // nothing cached for 99
        QVERIFY(saved.isEmpty());
        QVERIFY(m_editor->opened.isEmpty());
        QCOMPARE(m_snackbar->shown,
                 QStringList{AppLocalizations::lookup(QStringLiteral("en"))->photoEditorLoadSourceError()});
    }

    void failingWriteShowsTheNoticeAndSendsNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("writer fault") << "writer";
        QTest::newRow("folder is a symbolic link") << "symlink";
    }
    void failingWriteShowsTheNoticeAndSendsNothing() {
        QFETCH(QString, how);
        cache(42, "original");
        m_editor->answer = QByteArray("edited");
        if (how == "writer") {
            // A full disk halfway: a part written, then the failure.
            m_writer = [](const QString& path, const QByteArray& bytes) {
                // The part lies in the target's own folder and is gone before the writer returns.
                // The returned text is the reason for the failure; an empty one would mean
                // success.
                QFile part(QFileInfo(path).absolutePath() + QStringLiteral("/.edit.part"));
                part.open(QIODevice::WriteOnly);
                part.write(bytes.left(2));
                part.remove();
                return QStringLiteral("cannot write: No space left on device");
            };
        } else {
            // Another user could pre-create the folder as a link to a place of their choice.
            const QString elsewhere = m_root.filePath(QStringLiteral("elsewhere"));
            QDir().mkpath(elsewhere);
            // Works because init() left no folder of that name. The flow must refuse to write
            // through the link.
            QVERIFY(QFile::link(elsewhere, m_temp));
        }
        const QStringList saved = run();
        QVERIFY(saved.isEmpty());
        QCOMPARE(m_snackbar->shown,
                 QStringList{AppLocalizations::lookup(QStringLiteral("en"))->photoEditorUploadError()});
        // In the link case this path leads into "elsewhere", so it also proves that nothing was
        // written there.
        QVERIFY(!QFile::exists(QDir(m_temp).filePath(QStringLiteral("edit_42.jpg"))));
    }

    void atomicWriterLeavesNoPartialFile() {
        // The writer does not create folders itself, as the second half of this test shows, and
        // init() left none.
        QDir().mkpath(m_temp);
        const QString path = QDir(m_temp).filePath(QStringLiteral("edit_1.jpg"));
        QCOMPARE(writeFileAtomically(path, "abc"), QString());
        QCOMPARE(contents(path), QByteArray("abc"));
        // A folder that is gone: the reason, and no file.
        const QString nowhere = m_root.filePath(QStringLiteral("gone/edit_1.jpg"));
        QVERIFY(!writeFileAtomically(nowhere, "abc").isEmpty());
        QVERIFY(!QFile::exists(nowhere));
    }

    void goneViewStopsSilently() {
        cache(42, "original");
        m_editor->answer = QByteArray("edited");
        QStringList saved;
        // run() cannot be used here, as its view outlives the flow; this one has to be destroyed
        // in the middle.
        auto view = std::make_unique<QObject>();
        auto f = flow();
        // The page goes while the editor is open (the cache and the read may answer at once, so
        // the editor is the one step that surely comes after the start).
        m_editor->whileOpen = [&view] { view.reset(); };
        // The flow gets a bare pointer that dangles once the editor has been open, so it must
        // track the page's life by itself.
        await(f.run(view.get(), photo(), [&](const QString& p) { saved << p; }));
        QCOMPARE(m_editor->opened.size(), 1);
        QVERIFY(saved.isEmpty());
        QVERIFY(m_snackbar->shown.isEmpty());
        // The edit was finished, yet the flow stops before the question: with the page gone there
        // is no confirmation, no file handed over and no notice.
        QCOMPARE(m_confirm->asked, 0);
    }
};

QTEST_MAIN(TstPhotoEditFlow)
#include "tst_photo_edit_flow.moc"
