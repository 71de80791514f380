import QtQuick
import QtQuick.Layouts
import Quillane

// The search's selection bar: the close cross, "N selected" and the actions the space grants (or a
// small loader while one runs), with the caption when a selected video keeps grouping off. Takes no
// room outside selection mode.
Item {
    id: bar
    objectName: "searchSelectionBar"
    property SearchBloc bloc: null
    // Room kept free below the bar.
    property real bottomInset: 0
    // The rights of the current space, asked afresh whenever the space changes.
    property var permissions: WorkspaceCubit.permissions
    readonly property bool shown: bloc !== null && bloc.kind === 3 && bloc.isSelectionMode
    readonly property bool busy: shown && bloc.isBulkActionInProgress
    readonly property int count: bloc ? bloc.selectedCount : 0
    // [{key, enabled, destructive}], worked out again on every state.
    property var actions: []
    property bool videoHint: false

    visible: shown
    implicitHeight: shown ? panel.height + bottomInset : 0
    height: implicitHeight

    onShownChanged: refresh()
    onPermissionsChanged: refresh()
    Component.onCompleted: refresh()
    function refresh() {
        actions = shown ? bloc.selectionActions(permissions) : []
        videoHint = shown && bloc.showsStackVideoHint(permissions)
    }
    Connections {
        target: bar.bloc
        function onStateChanged() { bar.refresh() }
    }

    function iconOf(key) {
        return { edit: "edit", move: "ic_move_transfer", copy: "copy", stack: "image", archive: "folder",
                 "delete": "trash" }[key]
    }
    function labelOf(key) {
        const t = L10n.current
        return { edit: t.batchEditTitle, move: t.mediaViewerMoveTooltip, copy: t.mediaViewerCopyTooltip,
                 stack: t.selectionStackAction, archive: t.selectionArchiveAction, "delete": t.commonDelete }[key]
    }

    function run(key) {
        const t = L10n.current
        // The count the bar shows now, also for ids whose files left the list meanwhile.
        const n = count
        const b = bloc
        if (key === "edit") {
            GlobalGalleryBatchEditSheet.show(bar, function(ops) { b.batchEditSelection(ops, t.batchEditSuccess, t.batchEditError) })
        } else if (key === "move") {
            const files = b.selectedFileIds()
            if (files.length === 0)
                return
            // What moved out of this space or its album is gone from the results: they load again.
            MoveMediaFlow.start(bar, files, {}, function(result) {
                if (result && result.moved > 0) { b.exitSelection(); b.reload() }
            })
        } else if (key === "copy") {
            const files = b.selectedFileIds()
            if (files.length === 0)
                return
            CopyMediaFlow.start(bar, files, {}, function(result) {
                if (result && result.landed > 0) b.exitSelection()
            })
        } else if (key === "stack") {
            b.stackSelected(t.selectionStackSuccess, t.selectionStackError)
        } else if (key === "archive") {
            AppDialogs.showAlert(bar, t.selectionArchiveConfirmBody(n), t.selectionArchiveAction, t.commonCancel,
                                 t.selectionArchiveConfirmTitle,
                                 { onConfirm: function() { b.archiveSelected(t.selectionArchiveSuccess, t.selectionArchiveError) } })
        } else if (key === "delete") {
            AppDialogs.showAlert(bar, t.selectionDeleteConfirmBody(n), t.commonDelete, t.commonCancel,
                                 t.selectionDeleteConfirmTitle,
                                 { destructive: true, onConfirm: function() { b.deleteSelected(t.selectionDeleteSuccess, t.selectionDeleteError) } })
        }
    }

    Rectangle {
        id: panel
        width: parent.width
        height: content.implicitHeight + 24
        color: Theme.colors.surface
        Rectangle { width: parent.width; height: 1; color: Theme.colors.line }

        ColumnLayout {
            id: content
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Layout.minimumHeight: 40
                spacing: 16
                Item {
                    objectName: "searchSelectionClose"
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    VectorIcon { anchors.fill: parent; source: "assets/vectors/icons/close.svg"; color: Theme.colors.textDim }
                    TapHandler { onTapped: bar.bloc.exitSelection() }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
                AppText {
                    objectName: "searchSelectionCount"
                    Layout.fillWidth: true
                    rawText: L10n.current.selectionSelectedCount(bar.count)
                    textStyle: Theme.styles.bodyMedium
                    color: Theme.colors.text
                    elide: Text.ElideRight
                }
                LoadIndicateWidget {
                    objectName: "searchSelectionProgress"
                    visible: bar.busy
                    size: 24
                }
                Row {
                    objectName: "searchSelectionActions"
                    visible: !bar.busy
                    spacing: 8
                    Repeater {
                        model: bar.actions
                        SelectionActionButton {
                            required property var modelData
                            objectName: "searchAction_" + modelData.key
                            compact: true
                            enabled: modelData.enabled
                            danger: modelData.destructive
                            iconAsset: "assets/vectors/icons/" + bar.iconOf(modelData.key) + ".svg"
                            label: bar.labelOf(modelData.key)
                            onActivated: bar.run(modelData.key)
                        }
                    }
                }
            }
            AppText {
                objectName: "searchSelectionVideoHint"
                visible: bar.videoHint
                Layout.fillWidth: true
                rawText: L10n.current.selectionStackVideoBlocked
                textStyle: Theme.styles.caption
                color: Theme.colors.textDim
                wrapMode: Text.WordWrap
            }
        }
    }
}
