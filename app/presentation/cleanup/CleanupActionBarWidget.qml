import QtQuick
import Quillane

// Trash, undo and keep as round buttons. Undo without anything to take back is dimmed and inert.
Row {
    id: bar
    property bool canUndo: false
    signal trashTapped()
    signal undoTapped()
    signal keepTapped()
    objectName: "cleanupActionBar"
    spacing: 24

    component RoundButton: Rectangle {
        id: round
        property real diameter: 64
        property string iconAsset
        property color iconColor: "white"
        property bool active: true
        signal tapped()
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: diameter
        height: diameter
        radius: diameter / 2
        opacity: active ? 1 : 0.4
        VectorIcon {
            anchors.centerIn: parent
            width: round.diameter * 0.4
            height: width
            source: round.iconAsset
            color: round.iconColor
        }
        HoverHandler { cursorShape: round.active ? Qt.PointingHandCursor : Qt.ArrowCursor }
        TapHandler { enabled: round.active; onTapped: round.tapped() }
    }

    RoundButton {
        objectName: "cleanupTrashButton"
        color: Theme.colors.danger
        iconAsset: "assets/vectors/icons/trash.svg"
        onTapped: bar.trashTapped()
    }
    RoundButton {
        objectName: "cleanupUndoButton"
        diameter: 48
        color: Theme.colors.surface2
        iconAsset: "assets/vectors/icons/refresh.svg"
        iconColor: Theme.colors.textDim
        active: bar.canUndo
        onTapped: bar.undoTapped()
    }
    RoundButton {
        objectName: "cleanupKeepButton"
        color: Theme.colors.success
        iconAsset: "assets/vectors/icons/check.svg"
        onTapped: bar.keepTapped()
    }
}
