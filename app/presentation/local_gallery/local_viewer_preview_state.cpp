/*
 * Loads the preview for one path at a time and publishes it through loadedChanged, dropping
 * answers for a path that has since been replaced.
 */
#include "presentation/local_gallery/local_viewer_preview_state.h"

#include "core/di/service_locator.h"
#include "domain/local_gallery/local_gallery_usecases.h"

#include <QPointer>

void LocalViewerPreviewState::setPath(const QString& path) {
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
    m_loaded = false;
    m_bytes.clear();
    emit loadedChanged();
    const quint64 generation = ++m_generation;
    auto preview = sl().get<GetLocalPreviewUsecase>();
    // Passed as parameters, not captures: parameters live in the coroutine frame, while this
    // temporary lambda is gone after the call.
    [](QPointer<LocalViewerPreviewState> self, std::shared_ptr<GetLocalPreviewUsecase> preview, QString path,
       quint64 generation) -> QCoro::Task<void> {
        auto task = (*preview)(path);
        const auto result = co_await std::move(task);
        // Switching from A to B raises the generation, so A's late answer is ignored.
        if (!self || self->m_generation != generation)
            co_return;
        // A failure counts as no bytes.
        self->m_bytes = result.ok() && result.value() ? *result.value() : QByteArray();
        self->m_loaded = true;
        emit self->loadedChanged();
    }(QPointer<LocalViewerPreviewState>(this), preview, path, generation);
}
