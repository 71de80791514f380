/*
 * Creates the editor's cubit on the first open, starts it, and closes it when the host is
 * destroyed. The music picker runs as a coroutine that writes its result into the cubit, and
 * m_picking keeps a second picker from opening meanwhile.
 */
#include "presentation/memory_editor/memory_editor_host.h"

#include "core/di/service_locator.h"
#include "presentation/music_picker/music_picker_page.h"
#include "presentation/navigation/navigation_service.h"

#include <QPointer>
#include <QQmlEngine>

MemoryEditorHost::~MemoryEditorHost() {
    if (m_cubit)
        m_cubit->close();
}

void MemoryEditorHost::open(const QVariant& argument) {
    if (m_cubit)
        return;
    m_cubit = sl().getWith<MemoryEditorCubit>(MemoryEditorArgs::fromVariant(argument));
    // The shared pointer owns the cubit, so the QML engine must not delete it.
    QQmlEngine::setObjectOwnership(m_cubit.get(), QQmlEngine::CppOwnership);
    emit cubitChanged();
    m_cubit->start();
}

void MemoryEditorHost::chooseMusic() {
    if (!m_cubit || m_picking)
        return;
    QCoro::connect(pickMusic(), this, [] {});
}

QCoro::Task<void> MemoryEditorHost::pickMusic() {
    // The host may be destroyed while the picker is open.
    QPointer<MemoryEditorHost> self(this);
    std::shared_ptr<MemoryEditorCubit> cubit = m_cubit;
    m_picking = true;
    auto picking = MusicPickerPage::open(sl().get<INavigationService>(), cubit->state().familyId,
                                         cubit->state().selectedAudioTrackId);
    const std::optional<MusicPickerResult> result = co_await std::move(picking);
    if (!self)
        co_return;
    m_picking = false;
    if (result)
        cubit->setAudioTrack(result->trackId, result->title);
}
