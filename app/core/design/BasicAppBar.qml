import QtQuick
import Quillane

// The transparent app bar: centred title, the back button unless hidden, one trailing action.
Item {
    id: root
    property Component title
    property Component trailing
    property bool hideBackButton: false
    property real toolbarHeight: 56
    property var stack: null
    signal back()
    property bool hasBackAction: false

    implicitHeight: toolbarHeight
    implicitWidth: 360

    BorderedBackButton {
        objectName: "appBarBack"
        visible: !root.hideBackButton
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 36
        iconSize: 18
        stack: root.stack
        hasAction: root.hasBackAction
        onActivated: root.back()
    }
    Loader { anchors.centerIn: parent; sourceComponent: root.title }
    Loader {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.trailing
    }
}
