import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The square back button. Without an action handler it asks the page stack given in `stack` to pop,
// which it does only when there is a page below.
AbstractButton {
    id: control
    property real size: 36
    property real iconSize: 18
    property string iconAsset: "assets/vectors/icons/chevron_left.svg"
    property string tooltip
    property color backgroundColor: "transparent"
    property bool hasAction: false
    property var stack: null
    signal activated()

    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    // A tap does not take the keyboard focus from a text field.
    focusPolicy: Qt.TabFocus
    onClicked: {
        if (hasAction)
            activated()
        else if (stack && stack.depth > 1)
            stack.pop()
    }
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    background: Rectangle {
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: control.backgroundColor
        border.color: Theme.colors.gold
        border.width: 1
    }
    contentItem: Item {
        VectorIcon {
            anchors.centerIn: parent
            width: control.iconSize
            height: control.iconSize
            source: control.iconAsset
            color: Theme.colors.textDim
        }
    }
}
