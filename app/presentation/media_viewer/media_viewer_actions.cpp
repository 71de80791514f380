/*
 * Decides which actions the viewer offers and how the bar arranges them, without keeping any state
 * of its own. windowed() and fullscreen() check the state and the permissions, then let a
 * short-lived Builder make each action for the current file. The caller can then pass the finished
 * list to isCompact() and layout(), which split it into the row and the part behind the "more"
 * button. The order of the append calls is the order on screen, and it also decides which primary
 * actions give way first in a compact bar.
 */
#include "presentation/media_viewer/media_viewer_actions.h"

#include "core/design/view_shortcuts.h"
#include "l10n/app_localizations.h"

// Both texts of a pair such as add and remove are read here, because the choice between them
// depends on the file and is made later in Builder.
MediaViewerActionTexts MediaViewerActionTexts::from(const AppLocalizations& l) {
    MediaViewerActionTexts t;
    t.slideshowStart = l.mediaViewerSlideshowStartTooltip();
    t.slideshowStop = l.mediaViewerSlideshowStopTooltip();
    t.favoriteAdd = l.mediaViewerFavoriteAddTooltip();
    t.favoriteRemove = l.mediaViewerFavoriteRemoveTooltip();
    t.hide = l.hide();
    t.unhide = l.mediaViewerUnhideTooltip();
    t.edit = l.mediaViewerEditTooltip();
    t.move = l.mediaViewerMoveTooltip();
    t.copy = l.mediaViewerCopyTooltip();
    t.history = l.mediaViewerHistoryTooltip();
    t.download = l.mediaViewerDownloadTooltip();
    t.share = l.mediaViewerShareTooltip();
    t.info = l.mediaViewerInfoTooltip();
    return t;
}

namespace MediaViewerActions {
namespace {

// Builds the asset path from a bare name: "heart" gives "assets/vectors/icons/heart.svg".
QString icon(const char* name) {
    return QStringLiteral("assets/vectors/icons/%1.svg").arg(QLatin1String(name));
}

// The parts every list shares, built for one file.
struct Builder {
    // These references point at the caller's arguments, so a Builder must not outlive the call
    // that made it.
    const MediaViewerState& state;
    const MediaViewerActionTexts& texts;
    const QColor& gold;
    const MediaViewerActionRun& run;
    MediaFilePtr file;
    bool editable;

    // Sets what the actions have in common; isActive, isBusy, activeColor and isSecondary keep
    // their defaults unless the caller sets them.
    MediaViewerAction make(MediaViewerActionKind kind, const char* id, QString iconAsset,
                           QString tooltip) const {
        MediaViewerAction a;
        a.id = QString::fromLatin1(id);
        a.iconAsset = std::move(iconAsset);
        a.tooltip = std::move(tooltip);
        // The action keeps the file it was built for.
        a.onPressed = [run = run, kind, f = file, e = editable] {
            if (run)
                run(kind, f, e);
        };
        return a;
    }
    MediaViewerAction slideshow() const {
        // Icon and tooltip name what a press will do, while isActive tells the present state: a
        // running slideshow shows "pause", the stop text and the gold colour.
        const bool on = state.isSlideshowEnabled;
        MediaViewerAction a = make(MediaViewerActionKind::slideshow, "slideshow", icon(on ? "pause" : "play"),
                                   on ? texts.slideshowStop : texts.slideshowStart);
        a.isActive = on;
        a.activeColor = gold;
        return a;
    }
    MediaViewerAction favorite() const {
        const bool fav = file->isFavorite;
        MediaViewerAction a =
            make(MediaViewerActionKind::favorite, "favorite", icon(fav ? "heart_fill" : "heart"),
                 fav ? texts.favoriteRemove : texts.favoriteAdd);
        a.isActive = fav;
        a.activeColor = gold;
        // The bloc flips the flag before the server answers, so a busy button already shows the
        // new heart.
        a.isBusy = state.favoritePendingIds->contains(file->id);
        return a;
    }
    MediaViewerAction hide() const {
        const bool hidden = file->isHidden;
        MediaViewerAction a = make(MediaViewerActionKind::hide, "hide", icon(hidden ? "eye_off" : "eye"),
                                   hidden ? texts.unhide : texts.hide);
        a.isActive = hidden;
        a.isBusy = state.hiddenPendingIds->contains(file->id);
        return a;
    }
    MediaViewerAction edit() const {
        MediaViewerAction a = make(MediaViewerActionKind::edit, "edit", icon("edit"), texts.edit);
        a.activeColor = gold;
        // Busy from the start of the upload until the bloc clears the pending id.
        a.isBusy = state.editingPendingIds->contains(file->id);
        return a;
    }
    MediaViewerAction history() const {
        return make(MediaViewerActionKind::history, "history", icon("ic_timer"), texts.history);
    }
    MediaViewerAction download() const {
        MediaViewerAction a =
            make(MediaViewerActionKind::download, "download", icon("download"), texts.download);
        a.isBusy = state.downloadPendingIds->contains(file->id);
        return a;
    }
    MediaViewerAction share() const {
        return make(MediaViewerActionKind::share, "share", icon("share"), texts.share);
    }
};

} // namespace

QList<MediaViewerAction> windowed(const MediaViewerState& state, const WorkspacePermissions& permissions,
                                  const MediaViewerActionTexts& texts, const QColor& gold,
                                  const MediaViewerActionRun& run) {
    // Checked first, because currentFile() below needs a file to be there.
    if (state.readOnly || state.isEmpty())
        return {};
    const MediaFilePtr& f = state.currentFile();
    // Both the file and the space must allow editing. A file with canEdit true in a space that
    // denies it gets no edit button.
    const bool editable = f->canEdit && permissions.canEdit();
    const Builder b{state, texts, gold, run, f, editable};
    QList<MediaViewerAction> list;
    list.append(b.slideshow());
    if (permissions.canFavorite())
        list.append(b.favorite());
    // Needs both the viewer of one's own collection and the permission; elsewhere the action is
    // absent, not disabled.
    if (state.myCollectionOnly && permissions.canHide())
        list.append(b.hide());
    if (editable)
        list.append(b.edit());
    if (permissions.canMoveBetweenAlbums()) {
        list.append(b.make(MediaViewerActionKind::move, "move", icon("ic_move_transfer"), texts.move));
        // Copy is offered under the same capability as move.
        list.append(b.make(MediaViewerActionKind::copy, "copy", icon("copy"), texts.copy));
    }
    // A photo that already has edits offers its history even to someone who may not edit; the flow
    // then receives editable as false.
    if (editable || f->hasEdits)
        list.append(b.history());
    if (permissions.canDownload())
        list.append(b.download());
    if (permissions.canShare())
        list.append(b.share());
    return list;
}

QList<MediaViewerAction> fullscreen(const MediaViewerState& state, const WorkspacePermissions& permissions,
                                    const MediaViewerActionTexts& texts, const QColor& gold,
                                    const MediaViewerActionRun& run) {
    // Unlike the windowed list, a read-only viewer still gets slideshow and info here.
    if (state.isEmpty())
        return {};
    const MediaFilePtr& f = state.currentFile();
    const bool editable = f->canEdit && permissions.canEdit();
    // Guards each action except slideshow and info.
    const bool open = !state.readOnly;
    const Builder b{state, texts, gold, run, f, editable};
    QList<MediaViewerAction> list;
    list.append(b.slideshow());
    if (open && permissions.canFavorite())
        list.append(b.favorite());
    if (open && state.myCollectionOnly && permissions.canHide())
        list.append(b.hide());
    if (open && editable)
        list.append(b.edit());
    list.append(b.make(MediaViewerActionKind::info, "info", icon("info"), texts.info));
    // Works on its own copy and returns it marked, so layout() puts it behind "more" at any size.
    auto secondary = [](MediaViewerAction a) {
        a.isSecondary = true;
        return a;
    };
    if (open && (editable || f->hasEdits))
        list.append(secondary(b.history()));
    if (open && permissions.canDownload())
        list.append(secondary(b.download()));
    if (open && permissions.canShare())
        list.append(secondary(b.share()));
    return list;
}

// With 5 actions a width of 599 is compact; with 4 no window is.
bool isCompact(qsizetype actionCount, const QSizeF& window) {
    return actionCount >= 5 && (ViewShortcuts::isMobile(window) || window.width() < 600);
}

BarLayout layout(const QList<MediaViewerAction>& actions, bool compact, int maxPrimary) {
    QList<MediaViewerAction> primary, secondary;
    // Splits the list while keeping the order within both groups.
    for (const MediaViewerAction& a : actions)
        (a.isSecondary ? secondary : primary).append(a);
    BarLayout bar;
    // With 5 primary and 3 secondary actions and a limit of 4, the row holds 4 and "more" holds
    // the fifth followed by the 3. If the primary ones fit, a compact bar is laid out like a wide
    // one.
    if (compact && primary.size() > maxPrimary) {
        bar.row = primary.mid(0, maxPrimary);
        bar.more = primary.mid(maxPrimary) + secondary;
    } else {
        bar.row = primary;
        bar.more = secondary;
    }
    return bar;
}

QString extractFileName(const QString& url) {
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole string.
    QString name = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    if (const qsizetype q = name.indexOf(QLatin1Char('?')); q >= 0)
        name.truncate(q);
    // Cuts at the first dot, so "a/b/trip.edit.jpg?v=3" ends as "trip".
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0)
        name.truncate(dot);
    return name;
}

} // namespace MediaViewerActions
