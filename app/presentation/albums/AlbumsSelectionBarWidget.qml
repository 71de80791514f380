import QtQuick
import Quillane

// The albums' selection bar: close, "{count} selected", then move, copy and delete (or a loader while
// a bulk action runs). In the compact layout the buttons go under the row, two per row.
Rectangle {
    id: bar
    property int count: 0
    property bool inProgress: false
    property bool mayTransfer: false
    property bool mayDelete: false
    property real bottomInset: 0
    property bool isMobile: false
    signal closeTapped()
    signal moveTapped()
    signal copyTapped()
    signal deleteTapped()
    objectName: "albumsSelectionBar"
    color: Theme.colors.surface
    height: content.implicitHeight + 24 + (isMobile ? bottomInset : 0)

    AppDivider { width: parent.width; anchors.top: parent.top }
    Column {
        id: content
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 12
        Item {
            width: parent.width
            height: 40
            AppIcon {
                id: closeIcon
                objectName: "albumsSelectionClose"
                anchors.verticalCenter: parent.verticalCenter
                name: "close"; size: 20; color: Theme.colors.textDim
                MouseArea { anchors.fill: parent; anchors.margins: -8; cursorShape: Qt.PointingHandCursor; onClicked: bar.closeTapped() }
            }
            AppText {
                anchors.left: closeIcon.right
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.selectionSelectedCount(bar.count)
                textStyle: Theme.styles.bodyMedium
                color: Theme.colors.text
            }
            LoadIndicateWidget { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; size: 24; visible: bar.inProgress }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                visible: !bar.inProgress && !bar.isMobile
                SelectionActionButton { objectName: "albumsMoveButton"; visible: bar.mayTransfer; enabled: bar.count > 0; iconAsset: "assets/vectors/icons/ic_move_transfer.svg"; label: L10n.current.albumsSelectionMove; onActivated: bar.moveTapped() }
                SelectionActionButton { objectName: "albumsCopyButton"; visible: bar.mayTransfer; enabled: bar.count > 0; iconAsset: "assets/vectors/icons/copy.svg"; label: L10n.current.albumsSelectionCopy; onActivated: bar.copyTapped() }
                SelectionActionButton { objectName: "albumsDeleteButton"; visible: bar.mayDelete; enabled: bar.count > 0; danger: true; iconAsset: "assets/vectors/icons/trash.svg"; label: L10n.current.commonDelete; onActivated: bar.deleteTapped() }
            }
        }
        Grid {
            visible: bar.isMobile && !bar.inProgress && (bar.mayTransfer || bar.mayDelete)
            width: parent.width
            columns: 2
            spacing: 12
            SelectionActionButton { visible: bar.mayTransfer; width: (parent.width - 12) / 2; enabled: bar.count > 0; iconAsset: "assets/vectors/icons/ic_move_transfer.svg"; label: L10n.current.albumsSelectionMove; onActivated: bar.moveTapped() }
            SelectionActionButton { visible: bar.mayTransfer; width: (parent.width - 12) / 2; enabled: bar.count > 0; iconAsset: "assets/vectors/icons/copy.svg"; label: L10n.current.albumsSelectionCopy; onActivated: bar.copyTapped() }
            SelectionActionButton { visible: bar.mayDelete; width: (parent.width - 12) / 2; enabled: bar.count > 0; danger: true; iconAsset: "assets/vectors/icons/trash.svg"; label: L10n.current.commonDelete; onActivated: bar.deleteTapped() }
        }
    }
}
