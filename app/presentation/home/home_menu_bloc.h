#pragma once

#include "presentation/home/albums_view_mode.h"
#include "presentation/workspace/workspace_permissions.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class WorkspaceCubit;
class AiAccessCache;

// HomeMenuInitialState (initialized false) or HomeMenuSuccessState with the selected section and the
// gallery's view mode.
struct HomeMenuState {
    bool initialized = false;
    int currentIndex = 0;
    AlbumsViewMode galleryViewMode = AlbumsViewMode::timeline;
    bool operator==(const HomeMenuState&) const = default;
};

// The selected section of one home view. Equal states are not announced again. When the space changes
// and the selected secondary section is no longer offered there, it falls back to the default section:
// a hidden section must not stay usable.
class HomeMenuBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool initialized READ initialized NOTIFY stateChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int galleryViewMode READ galleryViewModeNumber NOTIFY galleryViewModeChanged)
public:
    // For QML: follows the process-wide workspace holder and AI flags of the service locator.
    explicit HomeMenuBloc(QObject* parent = nullptr);
    // `cubit` and `ai` may be null (then nothing is followed).
    HomeMenuBloc(WorkspaceCubit* cubit, AiAccessCache* ai, QObject* parent = nullptr);

    const HomeMenuState& state() const { return m_state; }
    bool initialized() const { return m_state.initialized; }
    int currentIndex() const { return m_state.currentIndex; }
    AlbumsViewMode galleryViewMode() const { return m_state.galleryViewMode; }
    int galleryViewModeNumber() const { return static_cast<int>(m_state.galleryViewMode); }

    // HomeMenuInitilzedEvent: section 0, timeline, from any state.
    Q_INVOKABLE void initialize();
    // HomeMenuChangeSelectMenuEvent; ignored before initialisation.
    Q_INVOKABLE void changeSelectMenu(int section);
    // GalleryViewModeChanged; ignored before initialisation.
    void changeGalleryViewMode(AlbumsViewMode mode);
    Q_INVOKABLE void changeGalleryViewModeNumber(int mode);

    // Leaves a selected section that these permissions hide for the default section.
    void applyPermissions(const WorkspacePermissions& permissions);

signals:
    void stateChanged();
    void currentIndexChanged();
    void galleryViewModeChanged();

private:
    void follow(WorkspaceCubit* cubit, AiAccessCache* ai);
    void emitState(const HomeMenuState& next);

    QPointer<WorkspaceCubit> m_cubit;
    HomeMenuState m_state;
};
