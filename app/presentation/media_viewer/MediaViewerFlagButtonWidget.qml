import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// One round action button of the viewer's bars: 36 px, the surface colour (80 % over the picture),
// a 16 px icon tinted with the action's colour while active; while busy a spinner replaces the icon
// and taps are ignored.
AbstractButton {
    id: control
    property var viewerAction: null // a mediaViewerActionItem; null for the more button
    property string iconAsset: viewerAction ? viewerAction.iconAsset : ""
    property string tooltip: viewerAction ? viewerAction.tooltip : ""
    property bool isActive: viewerAction ? viewerAction.isActive : false
    property bool isBusy: viewerAction ? viewerAction.isBusy : false
    property color activeColor: viewerAction && viewerAction.hasActiveColor ? viewerAction.activeColor : "transparent"
    property bool hasActiveColor: viewerAction ? viewerAction.hasActiveColor : false
    property bool overlay: false

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    onClicked: if (!isBusy && viewerAction) viewerAction.press()
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip

    HoverHandler { cursorShape: control.isBusy ? Qt.ArrowCursor : Qt.PointingHandCursor }
    background: Rectangle {
        radius: width / 2
        color: control.overlay ? Qt.rgba(Theme.colors.surface.r, Theme.colors.surface.g, Theme.colors.surface.b, 0.8)
                               : Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
    }
    contentItem: Item {
        VectorIcon {
            objectName: "flagIcon"
            anchors.centerIn: parent
            width: 16
            height: 16
            visible: !control.isBusy
            source: control.iconAsset
            color: control.isActive && control.hasActiveColor ? control.activeColor : Theme.colors.textDim
        }
        LoadIndicateWidget {
            objectName: "flagSpinner"
            anchors.centerIn: parent
            size: 20
            visible: control.isBusy
        }
    }
}
