/*
 * Takes one photo through reading, editing, confirming and writing, as a single coroutine. Each
 * stage starts only if the one before gave a result, and the calling view is held by a weak
 * pointer that is checked after each wait. File reading and writing run on worker threads.
 * Failures to load or write are shown in a snackbar, while leaving the editor without a result or
 * declining the confirmation ends the flow without a message.
 */
#include "presentation/photo_editor/photo_edit_flow.h"

#include "core/di/service_locator.h"
#include "core/platform/app_locations.h"
#include "core/services/snackbar_service.h"
#include "domain/cache/cache_usecases.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/photo_editor/photo_edit_answer.h"
#include "presentation/photo_editor/photo_editor_launcher.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtConcurrent>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPhotoEditFlow, "quillane.photoeditor.flow")

QString writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    // The temporary file lies in the target's own folder because rename can only replace a file
    // within one file system.
    const QByteArray temp = QFile::encodeName(QFileInfo(path).absolutePath() + QStringLiteral("/.") +
                                              QFileInfo(path).fileName() + QStringLiteral(".part"));
    // Mode 0600 keeps the picture readable by its owner only, and O_NOFOLLOW refuses a symbolic
    // link standing at the temporary name.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return QStringLiteral("cannot create: ") + QString::fromLocal8Bit(std::strerror(errno));
    qint64 done = 0;
    // write may take fewer bytes than asked, so the loop goes on from what was done; a call
    // interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The reason is read before close and unlink, which may overwrite errno.
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            ::unlink(temp.constData());
            return QStringLiteral("cannot write: ") + reason;
        }
        done += n;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(temp.constData());
        return QStringLiteral("cannot flush: ") + reason;
    }
    // A later edit of the same photo replaces the earlier file.
    if (::rename(temp.constData(), target.constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(temp.constData());
        return QStringLiteral("cannot rename: ") + reason;
    }
    return {};
}

// Shows the question as a child of the calling item and waits for its answered signal. A context
// that is no item or has no QML engine, or a dialog that can't be made, counts as a refusal, so
// nothing is saved without an answer.
QCoro::Task<bool> PhotoEditSaveAlert::confirm(QObject* context) {
    auto* host = qobject_cast<QQuickItem*>(context);
    QQmlEngine* engine = qmlEngine(context);
    if (!host || !engine)
        co_return false;
    QQmlComponent component(
        engine, QUrl(QStringLiteral("qrc:/Quillane/presentation/photo_editor/PhotoEditSaveConfirm.qml")));
    if (!component.isReady()) {
        qCWarning(lcPhotoEditFlow) << "confirmation not loaded:" << component.errorString();
        co_return false;
    }
    // Also null when the component's root is of another type, which the next check handles like a
    // failed creation.
    QPointer<PhotoEditAnswer> question = qobject_cast<PhotoEditAnswer*>(
        component.createWithInitialProperties({{QStringLiteral("host"), QVariant::fromValue(host)}}));
    if (!question) {
        qCWarning(lcPhotoEditFlow) << "confirmation not made:" << component.errorString();
        co_return false;
    }
    // Without C++ ownership the QML engine could collect the dialog during the wait; the parent
    // makes it go away with the host.
    QQmlEngine::setObjectOwnership(question, QQmlEngine::CppOwnership);
    question->setParent(host);
    const bool saved = co_await qCoro(question.data(), &PhotoEditAnswer::answered);
    // The dialog may have been destroyed with its host by now. It is deleted later, not at once,
    // because the wait can resume from inside its own signal.
    if (question)
        question->deleteLater();
    co_return saved;
}

// The writer and the folder keep their defaults: the atomic writer and the folder of AppLocations.
PhotoEditFlowDeps PhotoEditFlowDeps::fromLocator() {
    PhotoEditFlowDeps deps;
    deps.fileCache = sl().get<GetFileCacheUsecase>();
    deps.launcher = sl().get<PhotoEditorLauncher>();
    deps.snackbar = sl().get<ISnackbarService>();
    deps.confirmation = std::make_shared<PhotoEditSaveAlert>();
    return deps;
}

QCoro::Task<void> PhotoEditFlow::start(QObject* context, MediaFileEntity file, OnSaved onSaved) {
    // A local of this coroutine, so the flow stays alive until run has finished.
    PhotoEditFlow flow(PhotoEditFlowDeps::fromLocator());
    co_await flow.run(context, std::move(file), std::move(onSaved));
}

QCoro::Task<void> PhotoEditFlow::run(QObject* context, MediaFileEntity file, OnSaved onSaved) {
    // The parts live in this frame: the flow object of start() ends with this task.
    const PhotoEditFlowDeps deps = m_deps;
    QPointer<QObject> view(context);
    const auto l10n = currentLocalizationsOrEnglish();

    GetFileCacheParams params{file.fileUrl};
    const Result<QString> cached = co_await (*deps.fileCache)(params);
    if (!view)
        co_return;
    if (!cached.ok()) {
        deps.snackbar->showSnackbar(l10n->photoEditorLoadSourceError());
        co_return;
    }
    const QString cachedPath = cached.value();
    // The lambda owns a copy of the path, since it runs on another thread. No value means the file
    // couldn't be opened or read.
    auto reading = QtConcurrent::run([cachedPath]() -> std::optional<QByteArray> {
        QFile f(cachedPath);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray all = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return std::nullopt;
        return all;
    });
    const std::optional<QByteArray> bytes = co_await reading;
    if (!view)
        co_return;
    // An empty file is treated like an unreadable one.
    if (!bytes || bytes->isEmpty()) {
        deps.snackbar->showSnackbar(l10n->photoEditorLoadSourceError());
        co_return;
    }

    const std::optional<QByteArray> edited = co_await deps.launcher->edit(view, *bytes);
    if (!view || !edited)
        co_return;

    const bool save = co_await deps.confirmation->confirm(view);
    if (!view || !save)
        co_return;

    QString folder = deps.folder.isEmpty() ? AppLocations::cacheFolder() : deps.folder;
    QString failure =
        folder.isEmpty() ? QStringLiteral("no temporary folder") : AppLocations::ensurePrivateFolder(folder);
    // The name depends only on the photo's id: media 42 always gives edit_42.jpg.
    const QString path = QDir(folder).filePath(fileNameFor(file.id));
    // The writer runs only when the folder is ready; both steps report into the same string, where
    // empty means success.
    if (failure.isEmpty()) {
        const QByteArray out = *edited;
        const PhotoEditFileWriter writer = deps.writer;
        auto writing = QtConcurrent::run([writer, path, out] { return writer(path, out); });
        failure = co_await writing;
    }
    if (!failure.isEmpty()) {
        // Unlike a silent failure, the user learns that the edit was not kept.
        qCWarning(lcPhotoEditFlow) << "edit not written:" << failure;
        if (view)
            deps.snackbar->showSnackbar(l10n->photoEditorUploadError());
        co_return;
    }
    // The callback may be unset. It runs only after the rename, so the path it gets holds the
    // complete picture.
    if (view && onSaved)
        onSaved(path);
}
