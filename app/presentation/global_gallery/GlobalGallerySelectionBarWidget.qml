import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The action bar of a server gallery while files are selected: the close cross, "N selected" and
// the actions the role allows in this space (or only a progress mark while one runs). Laid out for
// a small window (the shorter side below 800) the actions fold into a panel opened by the handle on
// its top edge; every new selection starts folded. Draws nothing outside selection mode.
Item {
    id: bar
    objectName: "gallerySelectionBar"
    property GlobalGalleryBloc bloc: null
    // Added below the actions on a small window while they are unfolded.
    property real bottomInset: 0
    // The rights of the current space, asked afresh whenever the space changes.
    property var permissions: WorkspaceCubit.permissions
    property bool expanded: false
    readonly property bool isMobile: Window.window ? ViewShortcuts.isMobile(Qt.size(Window.window.width, Window.window.height)) : false
    readonly property bool shown: bloc !== null && bloc.isLoaded && bloc.isSelectionMode
    readonly property bool busy: bloc !== null && bloc.isBulkActionInProgress
    readonly property bool actionsVisible: !busy && (!isMobile || expanded)
    // [{key, enabled, destructive}], delete last; worked out again on every state of the gallery.
    property var actions: []
    property bool videoHint: false
    readonly property var mainActions: actions.filter(a => a.key !== "delete")
    readonly property var deleteAction: { const d = actions.filter(a => a.key === "delete"); return d.length ? d[0] : null }
    readonly property int count: bloc ? bloc.selectedCount : 0

    visible: shown
    implicitHeight: shown ? panel.height + (isMobile ? 20 : 0) : 0
    height: implicitHeight

    onShownChanged: {
        if (!shown)
            expanded = false
        refresh()
    }
    onPermissionsChanged: refresh()
    Component.onCompleted: refresh()
    function refresh() {
        actions = shown ? bloc.selectionActions(permissions) : []
        videoHint = shown && bloc.showsStackVideoHint()
    }
    Connections {
        target: bar.bloc
        function onStateChanged() { bar.refresh() }
    }

    function iconOf(key) {
        return {
            edit: "edit", move: "ic_move_transfer", copy: "copy", stack: "image", hide: "lock",
            archive: "folder", restore: "folder", setPrimary: "star", photoEdit: "edit", "delete": "trash"
        }[key]
    }
    function labelOf(key) {
        const t = L10n.current
        return {
            edit: t.batchEditTitle, move: t.mediaViewerMoveTooltip, copy: t.mediaViewerCopyTooltip,
            stack: t.selectionStackAction, hide: t.hide, archive: t.selectionArchiveAction,
            restore: t.selectionRestoreAction, setPrimary: t.selectionSetPrimaryAction,
            photoEdit: t.mediaViewerEditTooltip, "delete": t.commonDelete
        }[key]
    }

    function run(key) {
        const t = L10n.current
        const n = count
        if (key === "edit") {
            GlobalGalleryBatchEditSheet.show(bar, function(ops) { bar.bloc.batchEditSelection(ops, t.batchEditSuccess, t.batchEditError) })
        } else if (key === "stack") {
            bloc.stackSelection(t.selectionStackSuccess, t.selectionStackError)
        } else if (key === "hide") {
            bloc.hideSelection(t.selectionHideSuccess, t.selectionArchiveError)
        } else if (key === "setPrimary") {
            bloc.setPrimarySelection(t.selectionSetPrimarySuccess, t.selectionSetPrimaryError)
        } else if (key === "archive") {
            AppDialogs.showAlert(bar, t.selectionArchiveConfirmBody(n), t.selectionArchiveAction, t.cancel,
                                 t.selectionArchiveConfirmTitle,
                                 { onConfirm: function() { bar.bloc.archiveSelection(t.selectionArchiveSuccess, t.selectionArchiveError) } })
        } else if (key === "restore") {
            AppDialogs.showAlert(bar, t.selectionRestoreConfirmBody(n), t.selectionRestoreAction, t.cancel,
                                 t.selectionRestoreConfirmTitle,
                                 { onConfirm: function() { bar.bloc.archiveSelection(t.selectionRestoreSuccess, t.selectionArchiveError) } })
        } else if (key === "delete") {
            AppDialogs.showAlert(bar, t.selectionDeleteConfirmBody(n), t.commonDelete, t.cancel,
                                 t.selectionDeleteConfirmTitle,
                                 { destructive: true, onConfirm: function() { bar.bloc.deleteSelection(t.selectionDeleteSuccess, t.selectionDeleteError) } })
        } else if (key === "photoEdit") {
            bloc.editSelectedPhoto(bar, {
                success: t.photoEditorUploadSuccess, forbidden: t.photoEditorUploadForbidden,
                notFound: t.photoEditorUploadNotFound, badRequest: t.photoEditorUploadInvalid,
                error: t.photoEditorUploadError
            })
        } else if (key === "move") {
            // What left the space or its album is gone from the gallery: it loads again. A move of
            // nothing keeps the selection.
            MoveMediaFlow.start(bar, bloc.selectedFileMaps(), {}, function(result) {
                if (result && result.moved > 0) { bar.bloc.leaveSelection(); bar.bloc.refresh() }
            })
        } else if (key === "copy") {
            CopyMediaFlow.start(bar, bloc.selectedFileMaps(), {}, function(result) {
                if (result && result.landed > 0) bar.bloc.leaveSelection()
            })
        }
    }

    component ActionButton: SelectionActionButton {
        required property var entry
        objectName: "selectionAction_" + entry.key
        enabled: entry.enabled
        danger: entry.destructive
        iconAsset: "assets/vectors/icons/" + bar.iconOf(entry.key) + ".svg"
        label: bar.labelOf(entry.key)
        onActivated: bar.run(entry.key)
    }

    Rectangle {
        id: panel
        y: bar.isMobile ? 20 : 0
        width: parent.width
        height: content.implicitHeight + (bar.isMobile ? 8 : 12) + 12 + (bar.isMobile && bar.expanded ? bar.bottomInset : 0)
        color: Theme.colors.surface
        Rectangle { width: parent.width; height: 1; color: Theme.colors.line }

        ColumnLayout {
            id: content
            x: 16
            y: bar.isMobile ? 8 : 12
            width: parent.width - 32
            spacing: 0

            Item {
                id: header
                Layout.fillWidth: true
                implicitHeight: Math.max(40, wideActions.visible ? wideActions.implicitHeight : 0)
                Item {
                    id: closeCross
                    objectName: "selectionClose"
                    width: 20
                    height: 20
                    y: 10
                    VectorIcon { anchors.fill: parent; source: "assets/vectors/icons/close.svg"; color: Theme.colors.textDim }
                    TapHandler { onTapped: bar.bloc.leaveSelection() }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
                AppText {
                    id: countText
                    objectName: "selectionCount"
                    anchors.left: closeCross.right
                    anchors.leftMargin: 16
                    y: 10
                    width: Math.min(implicitWidth, header.width - 36)
                    rawText: L10n.current.selectionSelectedCount(bar.count)
                    textStyle: Theme.styles.bodyMedium
                    color: Theme.colors.text
                }
                LoadIndicateWidget {
                    objectName: "selectionProgress"
                    visible: bar.busy
                    size: 24
                    anchors.right: parent.right
                    y: 8
                }
                // The wide layout: every action in a wrapping row, delete last.
                Flow {
                    id: wideActions
                    objectName: "selectionWideActions"
                    visible: !bar.isMobile && !bar.busy
                    anchors.left: countText.right
                    anchors.leftMargin: 16
                    anchors.right: parent.right
                    layoutDirection: Qt.RightToLeft
                    spacing: 8
                    // Right to left: delete first here is last on screen.
                    Repeater {
                        model: bar.deleteAction ? [bar.deleteAction].concat(bar.mainActions.slice().reverse())
                                                : bar.mainActions.slice().reverse()
                        ActionButton { required property var modelData; entry: modelData }
                    }
                }
            }

            // The narrow layout, unfolded: two columns, delete centred below.
            Item { Layout.preferredHeight: 12; visible: narrowActions.visible }
            GridLayout {
                id: narrowActions
                objectName: "selectionNarrowActions"
                visible: bar.isMobile && bar.expanded && !bar.busy && bar.mainActions.length > 0
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: bar.mainActions
                    ActionButton {
                        required property var modelData
                        entry: modelData
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        Layout.preferredWidth: 1
                    }
                }
                Item { visible: bar.mainActions.length % 2 === 1; Layout.fillWidth: true; Layout.preferredWidth: 1 }
            }
            Item { Layout.preferredHeight: 12; visible: narrowDelete.visible }
            Loader {
                id: narrowDelete
                visible: bar.isMobile && bar.expanded && !bar.busy && bar.deleteAction !== null
                active: visible
                Layout.alignment: Qt.AlignHCenter
                sourceComponent: ActionButton { entry: bar.deleteAction }
            }

            AppText {
                objectName: "selectionVideoHint"
                visible: bar.actionsVisible && bar.videoHint
                Layout.topMargin: 8
                Layout.fillWidth: true
                rawText: L10n.current.selectionStackVideoBlocked
                textStyle: Theme.styles.caption
                color: Theme.colors.textDim
                wrapMode: Text.WordWrap
            }
        }
    }

    // The handle that folds and unfolds the actions on a small window.
    Rectangle {
        objectName: "selectionHandle"
        visible: bar.isMobile
        width: 40
        height: 40
        radius: 20
        x: (parent.width - width) / 2
        y: 0
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
        AppIcon {
            anchors.centerIn: parent
            name: bar.expanded ? "keyboard_arrow_down" : "keyboard_arrow_up"
            size: 22
            color: Theme.colors.gold
        }
        TapHandler { onTapped: bar.expanded = !bar.expanded }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
