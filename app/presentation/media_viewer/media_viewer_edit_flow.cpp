/*
 * Runs the photo editor for one file and hands a saved edit to the viewer's state holder, keeping
 * just the file id and a guarded pointer for that callback.
 */
#include "presentation/media_viewer/media_viewer_edit_flow.h"

#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/media_viewer/media_viewer_bloc.h"
#include "presentation/photo_editor/photo_edit_flow.h"

#include <QPointer>

QCoro::Task<void> MediaViewerEditFlow::start(QObject* context, MediaViewerBloc* bloc, MediaFilePtr file) {
    PhotoEditFlow flow(PhotoEditFlowDeps::fromLocator());
    co_await run(std::move(flow), context, bloc, std::move(file));
}

QCoro::Task<void> MediaViewerEditFlow::run(PhotoEditFlow flow, QObject* context, MediaViewerBloc* bloc,
                                           MediaFilePtr file) {
    if (!file || !bloc)
        co_return;
    // The state holder can be destroyed while the editor is open; a later save is then dropped.
    QPointer<MediaViewerBloc> viewer(bloc);
    const qint64 id = file->id;
    PhotoEditFlow::OnSaved onSaved = [viewer, id](const QString& path) {
        if (!viewer)
            return;
        // Looked up on saving, so a language changed during editing counts.
        const auto l10n = currentLocalizationsOrEnglish();
        viewer->editPhoto(id, path,
                          {l10n->photoEditorUploadSuccess(), l10n->photoEditorUploadForbidden(),
                           l10n->photoEditorUploadNotFound(), l10n->photoEditorUploadInvalid(),
                           l10n->photoEditorUploadError()});
    };
    // This copy lives in the coroutine frame until the awaited flow ends.
    const MediaFileEntity entity = *file;
    auto task = flow.run(context, entity, std::move(onSaved));
    co_await task;
}
