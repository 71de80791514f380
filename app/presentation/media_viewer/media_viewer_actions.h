#pragma once

#include "presentation/media_viewer/media_viewer_action.h"
#include "presentation/media_viewer/media_viewer_state.h"
#include "presentation/workspace/workspace_permissions.h"

#include <QList>
#include <QSizeF>

#include <functional>

class AppLocalizations;

// The texts of the viewer's action buttons, read from the catalogue when the list is built.
struct MediaViewerActionTexts {
    QString slideshowStart, slideshowStop, favoriteAdd, favoriteRemove, hide, unhide, edit, move, copy,
        history, download, share, info;
    static MediaViewerActionTexts from(const AppLocalizations& l10n);
};

enum class MediaViewerActionKind {
    slideshow,
    favorite,
    hide,
    edit,
    move,
    copy,
    history,
    download,
    share,
    info
};

// Runs one pressed action for the file it was built for; `editable` as it was at the build.
using MediaViewerActionRun =
    std::function<void(MediaViewerActionKind kind, const MediaFilePtr& file, bool editable)>;

// The action lists of the two layouts and the bar's layout rule, as plain functions of the state, the
// space's permissions (asked afresh by the caller at every build) and the texts.
namespace MediaViewerActions {

constexpr int kMaxPrimary = 4;

// The windowed top bar's list: nothing for a read-only viewer; never a secondary action.
QList<MediaViewerAction> windowed(const MediaViewerState& state, const WorkspacePermissions& permissions,
                                  const MediaViewerActionTexts& texts, const QColor& gold,
                                  const MediaViewerActionRun& run);

// The fullscreen layer's list: no move or copy; info instead; history, download and share secondary.
QList<MediaViewerAction> fullscreen(const MediaViewerState& state, const WorkspacePermissions& permissions,
                                    const MediaViewerActionTexts& texts, const QColor& gold,
                                    const MediaViewerActionRun& run);

// Compact when the list holds 5 actions or more and the window is small (shortest side below 800)
// or narrower than 600.
bool isCompact(qsizetype actionCount, const QSizeF& window);

struct BarLayout {
    QList<MediaViewerAction> row;
    // Behind the "more" button; empty: no such button.
    QList<MediaViewerAction> more;
};
// Compact: the first `maxPrimary` primary actions in the row, the other primary ones and then the
// secondary ones behind "more". Otherwise every primary action in the row.
BarLayout layout(const QList<MediaViewerAction>& actions, bool compact, int maxPrimary = kMaxPrimary);

// The file's name in its address: after the last "/", before the first "?", then before the first ".".
QString extractFileName(const QString& url);

} // namespace MediaViewerActions
