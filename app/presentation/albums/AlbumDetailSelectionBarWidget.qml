import QtQuick
import Quillane

// The album page's selection bar: close, "{count} selected", then the buttons the space allows (or a
// loader while an action runs), wrapping onto further lines where the window is too narrow for one;
// the compact form puts them under the row, delete last and full width.
Rectangle {
    id: bar
    property int count: 0
    property bool mutating: false
    property bool isMobile: false
    property bool canEdit: false
    property bool canMove: false
    property bool canStack: false
    property bool canStackSelection: false
    property bool hasVideoSelected: false
    property bool canHide: false
    property bool canArchive: false
    property bool canDelete: false
    signal closeTapped()
    signal actionTapped(string action)
    objectName: "albumDetailSelectionBar"
    color: Theme.colors.surface
    height: content.implicitHeight + 24

    readonly property var buttons: [
        { key: "edit", shown: canEdit, enabled: count > 0, icon: "edit", label: L10n.current.batchEditTitle },
        { key: "move", shown: canMove, enabled: count > 0, icon: "ic_move_transfer", label: L10n.current.mediaViewerMoveTooltip },
        { key: "copy", shown: canMove, enabled: count > 0, icon: "copy", label: L10n.current.mediaViewerCopyTooltip },
        { key: "stack", shown: canStack, enabled: canStackSelection, icon: "image", label: L10n.current.selectionStackAction },
        { key: "hide", shown: canHide, enabled: count > 0, icon: "lock", label: L10n.current.mediaViewerHideTooltip },
        { key: "archive", shown: canArchive, enabled: count > 0, icon: "folder", label: L10n.current.selectionArchiveAction },
        { key: "delete", shown: canDelete, enabled: count > 0, icon: "trash", label: L10n.current.commonDelete, danger: true }
    ].filter(b => b.shown)
    readonly property var pairedButtons: buttons.filter(b => b.key !== "delete")
    readonly property var deleteButton: { const d = buttons.filter(b => b.key === "delete"); return d.length ? d[0] : null }

    AppDivider { width: parent.width; anchors.top: parent.top }
    Column {
        id: content
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 8
        Item {
            width: parent.width
            height: Math.max(40, desktopButtons.visible ? desktopButtons.height : 0)
            // Close and count stand on the first line of buttons.
            AppIcon {
                id: closeIcon
                objectName: "albumSelectionClose"
                y: (40 - height) / 2
                name: "close"; size: 20; color: Theme.colors.textDim
                MouseArea { anchors.fill: parent; anchors.margins: -8; cursorShape: Qt.PointingHandCursor; onClicked: bar.closeTapped() }
            }
            AppText {
                id: countText
                objectName: "albumSelectionCount"
                anchors.left: closeIcon.right
                anchors.leftMargin: 16
                y: (40 - height) / 2
                rawText: L10n.current.selectionSelectedCount(bar.count)
                textStyle: Theme.styles.bodyMedium
                color: Theme.colors.text
            }
            LoadIndicateWidget { objectName: "albumSelectionLoader"; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; size: 24; visible: bar.mutating }
            // A wrapping row at the right, never over the count: one line as wide as its buttons
            // when they fit beside the count, else the whole width there with further lines below.
            Flow {
                id: desktopButtons
                objectName: "albumSelectionButtons"
                readonly property real room: parent.width - countText.x - countText.implicitWidth - 16
                // Grows as the repeater adds or drops buttons, so the sum below is taken again.
                property int revision: 0
                readonly property real lineWidth: {
                    revision
                    let total = 0
                    for (let i = 0; i < desktopRepeater.count; ++i) {
                        const button = desktopRepeater.itemAt(i)
                        if (button)
                            total += button.implicitWidth + (i > 0 ? spacing : 0)
                    }
                    return total
                }
                anchors.right: parent.right
                width: Math.max(0, Math.min(room, lineWidth))
                spacing: 8
                visible: !bar.mutating && !bar.isMobile
                Repeater {
                    id: desktopRepeater
                    model: bar.buttons
                    onItemAdded: desktopButtons.revision++
                    onItemRemoved: desktopButtons.revision++
                    SelectionActionButton {
                        required property var modelData
                        objectName: "albumSelection_" + modelData.key
                        enabled: modelData.enabled
                        danger: !!modelData.danger
                        iconAsset: "assets/vectors/icons/" + modelData.icon + ".svg"
                        label: modelData.label
                        onActivated: bar.actionTapped(modelData.key)
                    }
                }
            }
        }
        // The compact form: two per row, then delete alone on a full-width row (inside the grid it
        // would widen its column past the window).
        Grid {
            objectName: "albumSelectionCompactGrid"
            visible: bar.isMobile && !bar.mutating && bar.pairedButtons.length > 0
            width: parent.width
            columns: 2
            spacing: 8
            Repeater {
                model: bar.pairedButtons
                SelectionActionButton {
                    required property var modelData
                    objectName: "albumSelection_" + modelData.key
                    width: (content.width - 8) / 2
                    enabled: modelData.enabled
                    iconAsset: "assets/vectors/icons/" + modelData.icon + ".svg"
                    label: modelData.label
                    onActivated: bar.actionTapped(modelData.key)
                }
            }
        }
        SelectionActionButton {
            objectName: "albumSelection_delete"
            visible: bar.isMobile && !bar.mutating && bar.deleteButton !== null
            width: content.width
            enabled: bar.deleteButton !== null && bar.deleteButton.enabled
            danger: true
            iconAsset: "assets/vectors/icons/trash.svg"
            label: L10n.current.commonDelete
            onActivated: bar.actionTapped("delete")
        }
        AppText {
            objectName: "albumStackVideoCaption"
            visible: bar.canStack && bar.hasVideoSelected
            rawText: L10n.current.selectionStackVideoBlocked
            textStyle: Theme.styles.caption
            color: Theme.colors.textDim
        }
    }
}
