/*
 * Keeps the selected section and the gallery's view mode as one value. Each change copies m_state,
 * edits the copy and passes it to emitState, which drops equal states and picks the signals.
 * Permission changes come in through follow and applyPermissions, and nothing but initialize takes
 * effect before initialisation.
 */
#include "presentation/home/home_menu_bloc.h"

#include "core/di/service_locator.h"
#include "data/profile/ai_access_cache.h"
#include "presentation/home/home_destinations.h"
#include "presentation/workspace/workspace_cubit.h"

HomeMenuBloc::HomeMenuBloc(QObject* parent)
    : QObject(parent) {
    // Both are process-wide singletons: the plain pointers stay valid.
    follow(sl().get<WorkspaceCubit>().get(), sl().get<AiAccessCache>().get());
}

HomeMenuBloc::HomeMenuBloc(WorkspaceCubit* cubit, AiAccessCache* ai, QObject* parent)
    : QObject(parent) {
    follow(cubit, ai);
}

void HomeMenuBloc::follow(WorkspaceCubit* cubit, AiAccessCache* ai) {
    m_cubit = cubit;
    if (cubit)
        connect(cubit, &WorkspaceCubit::permissionsChanged, this, [this] {
            if (m_cubit)
                applyPermissions(m_cubit->permissions());
        });
    // This signal brings no permissions, so they are read again from the cubit; without a cubit it
    // has no effect.
    if (ai)
        connect(ai, &AiAccessCache::changed, this, [this] {
            if (m_cubit)
                applyPermissions(m_cubit->permissions());
        });
}

void HomeMenuBloc::initialize() {
    emitState({true, sectionNumber(BottomNavTabType::gallery), AlbumsViewMode::timeline});
}

void HomeMenuBloc::changeSelectMenu(int section) {
    if (!m_state.initialized)
        return;
    HomeMenuState next = m_state;
    next.currentIndex = section;
    emitState(next);
}

void HomeMenuBloc::changeGalleryViewMode(AlbumsViewMode mode) {
    if (!m_state.initialized)
        return;
    HomeMenuState next = m_state;
    next.galleryViewMode = mode;
    emitState(next);
}

// Only the number of albums (1) selects albums; 0 and any other number give timeline.
void HomeMenuBloc::changeGalleryViewModeNumber(int mode) {
    changeGalleryViewMode(mode == static_cast<int>(AlbumsViewMode::albums) ? AlbumsViewMode::albums
                                                                           : AlbumsViewMode::timeline);
}

void HomeMenuBloc::applyPermissions(const WorkspacePermissions& permissions) {
    if (!m_state.initialized || isSectionReachable(m_state.currentIndex, permissions))
        return;
    // For example, with trash (9) selected and canDeleteClan() now false, the index becomes 0
    // while the view mode is kept.
    HomeMenuState next = m_state;
    next.currentIndex = sectionNumber(BottomNavTabType::gallery);
    emitState(next);
}

void HomeMenuBloc::emitState(const HomeMenuState& next) {
    if (next == m_state)
        return;
    // Both flags must be worked out before m_state is overwritten. A change of initialized counts
    // as an index change, so the first initialize announces index 0 although the default was
    // already 0.
    const bool indexChanged =
        next.currentIndex != m_state.currentIndex || next.initialized != m_state.initialized;
    const bool modeChanged = next.galleryViewMode != m_state.galleryViewMode;
    m_state = next;
    emit stateChanged();
    if (indexChanged)
        emit currentIndexChanged();
    if (modeChanged)
        emit galleryViewModeChanged();
}
