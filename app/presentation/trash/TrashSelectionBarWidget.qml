import QtQuick
import Quillane

// The bottom bar while files are selected: the count with a close button, then restore and delete
// forever, or a small loader while an operation runs.
Rectangle {
    id: bar
    property int count: 0
    property bool busy: false
    signal clearTapped()
    signal restoreTapped()
    signal purgeTapped()
    objectName: "trashSelectionBar"

    implicitHeight: column.implicitHeight + 32
    color: Theme.colors.surface
    Rectangle { width: parent.width; height: 1; color: Theme.colors.line }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 12
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            AppIcon {
                objectName: "trashSelectionClose"
                anchors.verticalCenter: parent.verticalCenter
                name: "close"
                size: 20
                color: Theme.colors.textDim
                TapHandler { onTapped: bar.clearTapped() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.selectionSelectedCount(bar.count)
                textStyle: Theme.styles.rowTitle
            }
        }
        LoadIndicateWidget {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: bar.busy
            size: 24
        }
        TrashBarButtonColumn {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !bar.busy
            TrashBarButton {
                objectName: "trashRestoreButton"
                iconAsset: "assets/vectors/icons/refresh.svg"
                label: L10n.current.trashRestoreAction
                accent: Theme.colors.gold
                onTapped: bar.restoreTapped()
            }
            TrashBarButton {
                objectName: "trashPurgeButton"
                iconAsset: "assets/vectors/icons/trash.svg"
                label: L10n.current.commonDelete
                accent: Theme.colors.danger
                onTapped: bar.purgeTapped()
            }
        }
    }
}
