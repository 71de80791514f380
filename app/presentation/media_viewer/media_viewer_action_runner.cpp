/*
 * Turns the viewer's state into pressable actions and carries out what a press asks for. A list
 * build reads state, permissions and texts at that moment and gives the actions a callback that
 * lands in run(), which either calls the bloc, emits a signal or starts a flow coroutine opened
 * over context(). A flow may outlast both the runner and the bloc, so the coroutines copy what
 * they need before waiting, and those with an answer to report test the QPointers before handing
 * it to the bloc. The shown state stays in the bloc; the runner itself only remembers which files
 * have an edit flow running.
 */
#include "presentation/media_viewer/media_viewer_action_runner.h"

#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/media_viewer/media_viewer_bloc.h"
#include "presentation/media_viewer/media_viewer_content_controller.h"

MediaViewerActionDeps MediaViewerActionDeps::application() {
    MediaViewerActionDeps deps;
    deps.flows = MediaViewerFlows::application();
    deps.permissions = [] { return WorkspacePermissions::current(); };
    return deps;
}

MediaViewerActionRunner::MediaViewerActionRunner(MediaViewerBloc* bloc, MediaViewerContentController* content,
                                                 MediaViewerActionDeps deps,
                                                 std::function<QObject*()> context, QObject* parent)
    : QObject(parent)
    , m_bloc(bloc)
    , m_content(content)
    , m_deps(std::move(deps))
    , m_context(std::move(context)) {}

QList<MediaViewerAction> MediaViewerActionRunner::windowedActions(const QColor& gold) const {
    if (!m_bloc)
        return {};
    // Without a permission source a default WorkspacePermissions decides which actions appear.
    const WorkspacePermissions permissions =
        m_deps.permissions ? m_deps.permissions() : WorkspacePermissions();
    const auto texts = MediaViewerActionTexts::from(*currentLocalizationsOrEnglish());
    // Buttons can outlive the runner, so the callback holds a QPointer and a late press does
    // nothing. The cast is needed because this method is const while run() is not.
    QPointer<MediaViewerActionRunner> self(const_cast<MediaViewerActionRunner*>(this));
    return MediaViewerActions::windowed(
        m_bloc->state(), permissions, texts, gold,
        [self](MediaViewerActionKind kind, const MediaFilePtr& f, bool editable) {
            if (self)
                self->run(kind, f, editable);
        });
}

QList<MediaViewerAction> MediaViewerActionRunner::fullscreenActions(const QColor& gold) const {
    if (!m_bloc)
        return {};
    const WorkspacePermissions permissions =
        m_deps.permissions ? m_deps.permissions() : WorkspacePermissions();
    // Read at each build, so a change of language shows in the next list built.
    const auto texts = MediaViewerActionTexts::from(*currentLocalizationsOrEnglish());
    QPointer<MediaViewerActionRunner> self(const_cast<MediaViewerActionRunner*>(this));
    return MediaViewerActions::fullscreen(
        m_bloc->state(), permissions, texts, gold,
        [self](MediaViewerActionKind kind, const MediaFilePtr& f, bool editable) {
            // Tested before m_content is touched, since the member cannot be read once the runner
            // is gone.
            if (!self)
                return;
            // The controls stay up and their 3 s start again.
            if (self->m_content)
                self->m_content->pointerReleased();
            self->run(kind, f, editable);
        });
}

// The callback passes the file the action was built for, which need not be the one on screen by
// now. A null file stops every kind, even slideshow and info, which do not use it.
void MediaViewerActionRunner::run(MediaViewerActionKind kind, const MediaFilePtr& file, bool editable) {
    if (!m_bloc || !file)
        return;
    // There is no default case, so a compiler that checks enum switches can point here when a new
    // kind is added.
    switch (kind) {
    case MediaViewerActionKind::slideshow:
        m_bloc->toggleSlideshow();
        break;
    case MediaViewerActionKind::favorite:
        // Passed by id and not by index: the list may have grown or shrunk since the build, and
        // the bloc looks the id up again and ignores one it no longer holds.
        m_bloc->toggleFavorite(file->id);
        break;
    case MediaViewerActionKind::hide:
        m_bloc->toggleHidden(file->id);
        break;
    case MediaViewerActionKind::edit:
        runEditPhoto(file);
        break;
    case MediaViewerActionKind::move:
        runMove(file);
        break;
    case MediaViewerActionKind::copy:
        runCopy(file);
        break;
    case MediaViewerActionKind::history:
        runEditHistory(file, editable);
        break;
    case MediaViewerActionKind::download: {
        // The texts of the moment of the press.
        const auto l10n = currentLocalizationsOrEnglish();
        // The four texts are matched by position: success, permission, unsupported, error. They
        // are plain strings, so a swapped pair would compile and show the wrong message.
        m_bloc->downloadOriginal(file->id,
                                 {l10n->mediaViewerDownloadSuccess(), l10n->mediaViewerDownloadPermission(),
                                  l10n->mediaViewerDownloadUnsupported(), l10n->mediaViewerDownloadError()});
        break;
    }
    case MediaViewerActionKind::share:
        runShare(file);
        break;
    case MediaViewerActionKind::info:
        emit exifSheetRequested();
        break;
    }
}

// The file is taken by value because the coroutine still needs it after run() has returned and its
// reference may be gone.
QCoro::Task<void> MediaViewerActionRunner::runMove(MediaFilePtr file) {
    auto flow = m_deps.flows.moveMedia;
    if (!flow || !m_bloc)
        co_return;
    QPointer<MediaViewerActionRunner> self(this);
    // Read before the wait, so the choice between the two id lists below rests on the album the
    // move started from, not on a later state.
    const std::optional<qint64> albumId = m_bloc->state().sourceAlbumId;
    const std::optional<QString> albumName = m_bloc->state().sourceAlbumName;
    const MediaFileList files{file};
    auto task = flow(context(), files, albumId, albumName);
    const std::optional<MediaMoveBetweenResultEntity> result = co_await task;
    if (!self || !m_bloc || !result)
        co_return;
    // Without a source album only what left the space leaves the viewer; from an album, whatever left it.
    const QList<qint64> left = albumId ? result->movedIds() : result->leftContextIds();
    // The answer may leave the file out, and then it stays in the viewer. Otherwise fileMovedOut()
    // also records the id, which keeps later feed pages from bringing the file back.
    if (left.contains(file->id))
        m_bloc->fileMovedOut(file->id);
}

QCoro::Task<void> MediaViewerActionRunner::runCopy(MediaFilePtr file) {
    auto flow = m_deps.flows.copyMedia;
    if (!flow || !m_bloc)
        co_return;
    const std::optional<qint64> albumId = m_bloc->state().sourceAlbumId;
    const std::optional<QString> albumName = m_bloc->state().sourceAlbumName;
    const MediaFileList files{file};
    auto task = flow(context(), files, albumId, albumName);
    const auto ignored = co_await task; // a copy changes nothing here
    Q_UNUSED(ignored);
}

QCoro::Task<void> MediaViewerActionRunner::runEditHistory(MediaFilePtr file, bool editable) {
    auto flow = m_deps.flows.editVersions;
    if (!flow)
        co_return;
    // The runner may be destroyed while the history is open; id is copied as well, so the answer
    // can be matched to the file afterwards.
    QPointer<MediaViewerActionRunner> self(this);
    const QString name = MediaViewerActions::extractFileName(file->fileUrl);
    const qint64 id = file->id;
    auto task = flow(context(), editable, id, name);
    const bool changed = co_await task;
    // An unchanged history costs nothing; a change makes the bloc evict the cached pictures and
    // stamp the addresses anew.
    if (self && m_bloc && changed)
        m_bloc->activeEditChanged(id);
}

QCoro::Task<void> MediaViewerActionRunner::runShare(MediaFilePtr file) {
    auto flow = m_deps.flows.shareFile;
    if (!flow)
        co_return;
    // No guard is needed after the wait, as nothing of the runner is used there.
    auto task = flow(context(), file);
    co_await task;
}

QCoro::Task<void> MediaViewerActionRunner::runEditPhoto(MediaFilePtr file) {
    auto flow = m_deps.flows.editPhoto;
    // A second press while the photo's editor is on its way or open does not open another.
    if (!flow || !m_bloc || m_editing.contains(file->id))
        co_return;
    QPointer<MediaViewerActionRunner> self(this);
    const qint64 id = file->id;
    // Inserted before the flow starts, so a second press already finds the id during the flow's
    // first steps. This covers the time until the flow ends, whereas the bloc's editingPendingIds
    // covers the upload and refresh.
    m_editing.insert(id);
    MediaViewerBloc* bloc = m_bloc;
    auto task = flow(context(), bloc, file);
    co_await task;
    if (self)
        m_editing.remove(id);
}

void MediaViewerActionRunner::openLocationEditor() {
    if (!m_bloc || m_bloc->state().isEmpty())
        return;
    // Both references point into the bloc's state and hold only until it changes, so the request
    // takes its own copies before the flow starts.
    const MediaViewerState& s = m_bloc->state();
    const MediaFilePtr& f = s.currentFile();
    LocationEditorRequest request;
    request.mediaId = f->id;
    request.fileName = MediaViewerActions::extractFileName(f->fileUrl);
    // With no EXIF summary loaded yet, the place fields keep their defaults and the editor opens
    // with the id and name alone.
    if (const auto it = s.exifByFileId->constFind(f->id); it != s.exifByFileId->constEnd()) {
        request.countryCode = it->countryCode;
        request.latitude = it->latitude;
        request.longitude = it->longitude;
    }
    runLocationEditor(std::move(request));
}

QCoro::Task<void> MediaViewerActionRunner::runLocationEditor(LocationEditorRequest request) {
    auto flow = m_deps.flows.editLocation;
    if (!flow)
        co_return;
    QPointer<MediaViewerActionRunner> self(this);
    const qint64 id = request.mediaId;
    auto task = flow(context(), request);
    const std::optional<MediaLocationEntity> saved = co_await task;
    // No value means nothing was saved, and the EXIF summary stays as it is.
    if (self && m_bloc && saved)
        m_bloc->locationUpdated(id, *saved);
}
