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

    function startTransfer(copy) {
        if (bloc.selectedCount === 0)
            return
        // The album transfer sheet opens here once it lands.
        bloc.showNotice(L10n.current.comingSoon)
    }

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
