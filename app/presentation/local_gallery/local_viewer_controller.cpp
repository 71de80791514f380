/*
 * Holds the paging state of the local viewer and runs the edit of one photo from source to saved
 * copy. Arguments arrive through setFiles(), which keeps the index within the list; title,
 * position and editability are then computed from the current file. edit() admits one run at a
 * time and hands copies of what it needs to the static coroutine runEdit(). That coroutine checks
 * after its awaits that the controller still exists before touching it, and its exits with a live
 * controller go through endEdit().
 */
#include "presentation/local_gallery/local_viewer_controller.h"

#include "core/di/service_locator.h"
#include "core/services/snackbar_service.h"
#include "domain/local_gallery/local_gallery_usecases.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/photo_editor/photo_editor_launcher.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QtConcurrent>

namespace {
// Each lambda holds its own copy of the use case pointer, so the callables work without going back
// to the locator.
LocalViewerDeps locatorDeps() {
    auto& s = sl();
    LocalViewerDeps deps;
    auto file = s.get<GetLocalFileUsecase>();
    auto preview = s.get<GetLocalPreviewUsecase>();
    auto save = s.get<SaveEditedLocalPhotoUsecase>();
    deps.getFile = [file](QString path) { return (*file)(std::move(path)); };
    deps.getPreview = [preview](QString path) { return (*preview)(std::move(path)); };
    deps.saveEdited = [save](SaveEditedLocalPhotoParams params) { return (*save)(std::move(params)); };
    deps.editor = s.get<PhotoEditorLauncher>();
    deps.snackbar = s.get<ISnackbarService>();
    return deps;
}

// The whole file, read on a worker; empty when it cannot be read.
QCoro::Task<QByteArray> readWhole(QString path) {
    // The path is captured by value because the worker runs apart from this coroutine's caller.
    auto future = QtConcurrent::run([path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    });
    co_return co_await std::move(future);
}
} // namespace

LocalViewerController::LocalViewerController(QObject* parent)
    : LocalViewerController(locatorDeps(), parent) {}

LocalViewerController::LocalViewerController(LocalViewerDeps deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

LocalViewerController::~LocalViewerController() = default;

void LocalViewerController::setArguments(const QVariant& arguments) {
    // A variant that does not convert yields default arguments: no files and index 0.
    const auto args = arguments.value<LocalViewerArgs>();
    setFiles(args.files, args.index);
}

void LocalViewerController::setFiles(QList<LocalMediaFileEntity> files, int index) {
    m_args.files = std::move(files);
    // Clamped against the new list, so the files must be stored first. With 3 files an index of 7
    // becomes 2; with none it becomes 0.
    m_args.index = std::clamp(index, 0, std::max(0, count() - 1));
    // Set directly, not through setCurrentIndex(), which would stay silent on an equal index
    // although the file behind it may have changed.
    m_index = m_args.index;
    emit filesChanged();
    emit currentChanged();
    setZoomed(false);
}

QVariantList LocalViewerController::pages() const {
    QVariantList out;
    for (const auto& file : m_args.files)
        out << QVariantMap{{QStringLiteral("key"),
                            (file.isVideo ? QStringLiteral("video_") : QStringLiteral("image_")) + file.path},
                           {QStringLiteral("path"), file.path},
                           {QStringLiteral("isVideo"), file.isVideo}};
    return out;
}

// Out-of-range and unchanged indexes are ignored, which keeps m_index valid for the at() calls in
// title() and canEdit().
void LocalViewerController::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == m_index)
        return;
    m_index = index;
    emit currentChanged();
    // A swipe always lands unzoomed.
    setZoomed(false);
}

// Only the extension is upper-cased: name "beach" with extension "jpg" gives "beach.JPG".
QString LocalViewerController::title() const {
    if (count() == 0)
        return {};
    const auto& file = m_args.files.at(m_index);
    return file.name + QLatin1Char('.') + file.extension.toUpper();
}

// The index is zero-based and the text one-based: index 0 of 12 files reads "1 / 12".
QString LocalViewerController::positionText() const {
    return count() == 0 ? QString() : QStringLiteral("%1 / %2").arg(m_index + 1).arg(count());
}

bool LocalViewerController::canEdit() const {
    return count() > 0 && !m_args.files.at(m_index).isVideo;
}

// The comparison is strict, so a scale of exactly 1.01 still counts as unzoomed.
void LocalViewerController::reportScale(double scale) {
    setZoomed(isZoomed(scale));
}

void LocalViewerController::setZoomed(bool zoomed) {
    if (zoomed == m_zoomed)
        return;
    m_zoomed = zoomed;
    emit zoomedChanged();
}

void LocalViewerController::setSaving(bool saving) {
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

void LocalViewerController::notify(const QString& message) {
    if (m_deps.snackbar)
        m_deps.snackbar->showSnackbar(message);
}

// The flag is cleared before the signal, so a handler of editFinished can start the next edit.
void LocalViewerController::endEdit() {
    m_editing = false;
    emit editFinished();
}

void LocalViewerController::edit(QObject* context) {
    if (!canEdit() || m_editing || !m_deps.editor)
        return;
    m_editing = true;
    // The file is passed by value, so swiping to another page during the edit does not change
    // which photo is edited.
    runEdit(QPointer<LocalViewerController>(this), m_deps, m_args.files.at(m_index),
            QPointer<QObject>(context));
}

// Static, with its parameters copied into the coroutine frame: deps and file stay usable after the
// controller is gone, and self tells whether it is.
QCoro::Task<void> LocalViewerController::runEdit(QPointer<LocalViewerController> self, LocalViewerDeps deps,
                                                 LocalMediaFileEntity file, QPointer<QObject> context) {
    const auto l10n = currentLocalizationsOrEnglish();
    // The whole source when it can be read (HEIC and HEIF too: the editor decodes them at full size
    // and keeps their metadata), else the preview.
    QByteArray source;
    auto fileTask = deps.getFile(file.path);
    const auto found = co_await std::move(fileTask);
    // Three separate misses lead to the preview: a failed lookup, no file info, or a file that no
    // longer exists.
    if (found.ok() && found.value() && found.value()->exists()) {
        auto read = readWhole(found.value()->absoluteFilePath());
        source = co_await std::move(read);
    }
    // Also reached when the file exists but could not be read or holds no bytes.
    if (source.isEmpty()) {
        auto previewTask = deps.getPreview(file.path);
        const auto preview = co_await std::move(previewTask);
        if (preview.ok() && preview.value())
            source = *preview.value();
    }
    if (!self)
        co_return;
    if (source.isEmpty()) {
        self->notify(l10n->photoEditorLoadSourceError());
        self->endEdit();
        co_return;
    }
    // The context may have become null by now if the page was destroyed during the reads.
    auto editTask = deps.editor->edit(context.data(), source);
    const auto edited = co_await std::move(editTask);
    if (!self)
        co_return;
    // No edited bytes ends the run without a notice and without saving.
    if (!edited) {
        self->endEdit();
        co_return;
    }
    // Saving covers only the write; m_editing has been on since the press.
    self->setSaving(true);
    // The new name ends in .jpg whatever the source was: "beach" gives "beach_edited.jpg".
    SaveEditedLocalPhotoParams params{*edited, file.name + QStringLiteral("_edited.jpg"), file.path};
    auto saveTask = deps.saveEdited(std::move(params));
    const auto saved = co_await std::move(saveTask);
    // The loader belongs to the viewer: a viewer closed meanwhile took it along, and shows no notice.
    if (!self)
        co_return;
    self->setSaving(false);
    // A successful result with no path, or an empty one, is still reported as a save error.
    const bool written = saved.ok() && saved.value() && !saved.value()->isEmpty();
    self->notify(written ? l10n->photoEditorLocalSaveSuccess() : l10n->photoEditorLocalSaveError());
    self->endEdit();
}
