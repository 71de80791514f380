import QtQuick
import Quillane

// What the albums screens do with a selection of albums, by the current space's capabilities. One per
// screen, over that screen's AlbumsListBloc; `context` is an item of the screen for dialogs.
QtObject {
    id: actions
    property AlbumsListBloc bloc
    property Item context
    property var blockingLoader: null

    readonly property bool canDelete: WorkspaceCubit.permissions.canCreateFamilyAlbum
    readonly property bool canTransfer: WorkspaceCubit.permissions.canMoveBetweenAlbums
    readonly property bool canSelect: canTransfer || canDelete

    // The default album is never selected.
    function enterSelection(album) { if (!album.isDefault) bloc.enterSelection(album.id) }
    function toggleSelection(album) { if (!album.isDefault) bloc.toggleSelection(album.id) }
    function exitSelection() { bloc.exitSelection() }

    function confirmDelete() {
        if (bloc.selectedCount === 0)
            return null
        return AppDialogs.showAlert(context, L10n.current.albumsDeleteConfirmBody(bloc.selectedCount),
                                    L10n.current.commonDelete, L10n.current.commonCancel,
                                    L10n.current.albumsDeleteConfirmTitle, {
            destructive: true,
            onConfirm: function() {
                bloc.deleteSelectedWith(function(n) { return L10n.current.albumsDeleteSuccess(n) },
                                        L10n.current.albumsDeleteError)
            }
        })
    }

    // The transfer sheet for the target; a copy first asks for the plans behind the loader and may
    // stop at the no-space alert or wait for the exists alert's Copy. Stops quietly once the screen
    // (its state holder) is gone.
    function startTransfer(copy) {
        if (bloc.selectedCount === 0)
            return
        const list = bloc
        const view = context
        AlbumsTransferSheet.show(view, WorkspaceCubit.state.familyIdValue, copy, list.selectedCount, function(target) {
            if (target === undefined || !list)
                return
            const familyId = target.hasFamilyId ? target.familyId : 0
            const ids = list.selectedIds
            if (!copy) {
                actions.dispatchTransfer(list, familyId, false)
                return
            }
            // Owned by the screen: it goes with it, whatever the plans do.
            const loader = loaderComponent.createObject(view)
            loader.open()
            planner.check(ids, familyId, function(verdict) {
                loader.close()
                loader.destroy()
                if (!list)
                    return
                const t = L10n.current
                if (verdict.noSpace) {
                    AppDialogs.showAlert(view, t.albumsCopyNoSpaceBody, t.albumsCopyNoSpaceConfirm, "", t.albumsCopyNoSpaceTitle)
                } else if (verdict.exists) {
                    AppDialogs.showAlert(view, t.albumsCopyExistsBody(verdict.newFiles), t.commonCopy, t.commonCancel,
                                         t.albumsCopyExistsTitle,
                                         { onConfirm: function() { if (list) actions.dispatchTransfer(list, familyId, true) } })
                } else {
                    actions.dispatchTransfer(list, familyId, true)
                }
            })
        })
    }
    function dispatchTransfer(list, familyId, copy) {
        const t = L10n.current
        list.transferSelectedWith(familyId, copy,
                                  function(n) { return copy ? L10n.current.albumsCopySuccess(n) : L10n.current.albumsMoveSuccess(n) },
                                  copy ? t.albumsCopyError : t.albumsMoveError, t.moveMediaQuotaError,
                                  t.albumsTransferForbidden, t.moveMediaNothingMoved)
    }
    property AlbumsCopyPlanner planner: AlbumsCopyPlanner { }

    // Shows the blocking loader while a bulk action runs and closes it through its own handle.
    function onBulkProgressChanged() {
        if (bloc.isBulkActionInProgress && !blockingLoader) {
            blockingLoader = loaderComponent.createObject(context.Window.window ? context.Window.window.contentItem : context)
            blockingLoader.open()
        } else if (!bloc.isBulkActionInProgress && blockingLoader) {
            blockingLoader.close()
            blockingLoader.destroy()
            blockingLoader = null
        }
    }
    property Connections progressWatch: Connections {
        target: actions.bloc
        function onStateChanged() { actions.onBulkProgressChanged() }
    }
    property Component loaderComponent: Component {
        AlbumsBlockingLoaderWidget { }
    }
}
