import QtQuick
import Quillane

// The bottom bar without a selection: restore deleted media, and empty the trash while files are
// loaded. The empty-trash button carries the coach mark of the trash's help.
Rectangle {
    id: bar
    property bool hasFiles: false
    property bool buttonsEnabled: true
    property string coachKey: ""
    signal restoreDeletedTapped()
    signal emptyTapped()
    objectName: "trashManageBar"

    implicitHeight: buttons.implicitHeight + 32
    color: Theme.colors.surface
    Rectangle { width: parent.width; height: 1; color: Theme.colors.line }

    TrashBarButtonColumn {
        id: buttons
        anchors.centerIn: parent
        TrashBarButton {
            objectName: "trashRestoreDeletedButton"
            iconAsset: "assets/vectors/icons/refresh.svg"
            label: L10n.current.trashRestoreDeletedAction
            accent: Theme.colors.gold
            enabled: bar.buttonsEnabled
            onTapped: bar.restoreDeletedTapped()
        }
        TrashBarButton {
            objectName: "trashEmptyButton"
            visible: bar.hasFiles
            iconAsset: "assets/vectors/icons/trash.svg"
            label: L10n.current.trashEmptyAction
            accent: Theme.colors.danger
            enabled: bar.buttonsEnabled
            CoachMark.key: bar.coachKey
            onTapped: bar.emptyTapped()
        }
    }
}
