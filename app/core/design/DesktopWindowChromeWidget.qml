import QtQuick
import Quillane

// The custom title bar of the frameless window: window buttons, drag area, theme selector. The
// navigator (AppNavigator) draws the window's one bar above every page; pages never draw their own.
Rectangle {
    id: root
    property WindowControls controls: WindowControls {}
    implicitHeight: 44
    implicitWidth: 800
    color: Theme.colors.bgDeep

    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.colors.line }

    Row {
        id: buttons
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Repeater {
            model: [
                { name: "close", color: "#FFFF5F57" },
                { name: "minimize", color: "#FFFFBD2E" },
                { name: "maximize", color: "#FF28C840" }
            ]
            Rectangle {
                required property var modelData
                objectName: "windowButton_" + modelData.name
                width: 12
                height: 12
                radius: 6
                color: modelData.color
                opacity: 0.8
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler {
                    onTapped: {
                        if (modelData.name === "close") root.controls.close()
                        else if (modelData.name === "minimize") root.controls.minimize()
                        else root.controls.toggleMaximize()
                    }
                }
            }
        }
    }
    Item {
        objectName: "dragArea"
        anchors.left: buttons.right
        anchors.right: selector.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        MouseArea {
            anchors.fill: parent
            onPressed: root.controls.startDrag()
        }
    }
    DesktopThemeSelectorWidget {
        id: selector
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
    }
}
