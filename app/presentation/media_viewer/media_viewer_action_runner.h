#pragma once

#include "presentation/media_viewer/media_viewer_actions.h"
#include "presentation/media_viewer/media_viewer_flows.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class MediaViewerBloc;
class MediaViewerContentController;

struct MediaViewerActionDeps {
    MediaViewerFlows flows;
    // The current space's permissions, asked afresh at every build.
    std::function<WorkspacePermissions()> permissions;

    // The application's flows and the locator's workspace.
    static MediaViewerActionDeps application();
};

// Builds the viewer's action lists for the current state and does what a pressed action asks: an
// event to the state holder, or another feature's flow whose answer it hands on.
class MediaViewerActionRunner : public QObject {
    Q_OBJECT
public:
    MediaViewerActionRunner(MediaViewerBloc* bloc, MediaViewerContentController* content,
                            MediaViewerActionDeps deps, std::function<QObject*()> context,
                            QObject* parent = nullptr);

    QList<MediaViewerAction> windowedActions(const QColor& gold) const;
    // Every fullscreen action first shows the controls again.
    QList<MediaViewerAction> fullscreenActions(const QColor& gold) const;

    void run(MediaViewerActionKind kind, const MediaFilePtr& file, bool editable);
    // The EXIF panel's location entry: the editor for the file on screen, with what its summary knows.
    void openLocationEditor();

signals:
    // The fullscreen info action: the view shows the EXIF sheet.
    void exifSheetRequested();

private:
    // The item the flows open over (the viewer page).
    QObject* context() const { return m_context ? m_context() : parent(); }
    QCoro::Task<void> runMove(MediaFilePtr file);
    QCoro::Task<void> runCopy(MediaFilePtr file);
    QCoro::Task<void> runEditHistory(MediaFilePtr file, bool editable);
    QCoro::Task<void> runShare(MediaFilePtr file);
    QCoro::Task<void> runEditPhoto(MediaFilePtr file);
    QCoro::Task<void> runLocationEditor(LocationEditorRequest request);

    QPointer<MediaViewerBloc> m_bloc;
    QPointer<MediaViewerContentController> m_content;
    MediaViewerActionDeps m_deps;
    std::function<QObject*()> m_context;
    // Files whose edit flow runs.
    QSet<qint64> m_editing;
};
