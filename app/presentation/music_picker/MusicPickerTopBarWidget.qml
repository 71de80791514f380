import QtQuick
import QtQuick.Controls
import Quillane

// The picker's bar: the back chevron that leaves, the title, and at the right a small spinner while a
// deletion runs, else the delete button (drawn at 40 % while it cannot delete).
Item {
    id: bar
    property bool deleting: false
    property bool canDelete: false
    signal backTapped()
    signal deleteTapped()
    implicitHeight: 64

    BorderedBackButton {
        objectName: "musicPickerBack"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 36
        iconSize: 18
        hasAction: true
        tooltip: L10n.current.commonCancel
        onActivated: bar.backTapped()
    }
    AppText {
        objectName: "musicPickerTitle"
        anchors.centerIn: parent
        rawText: L10n.current.musicPickerTitle
        textStyle: Theme.styles.h2
    }
    LoadIndicateWidget {
        objectName: "musicPickerDeleting"
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        size: 20
        visible: bar.deleting
    }
    AbstractButton {
        id: deleteButton
        objectName: "musicPickerDelete"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 36
        implicitHeight: 36
        visible: !bar.deleting
        enabled: bar.canDelete
        opacity: enabled ? 1 : 0.4
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        onClicked: bar.deleteTapped()
        ToolTip.visible: hovered
        ToolTip.text: L10n.current.commonDelete
        HoverHandler { cursorShape: deleteButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
        background: Rectangle {
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: deleteButton.hovered && deleteButton.enabled ? Theme.colors.dangerSoft : "transparent"
        }
        contentItem: Item {
            VectorIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                source: "assets/vectors/icons/trash.svg"
                color: Theme.colors.danger
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.colors.lineSoft
    }
}
