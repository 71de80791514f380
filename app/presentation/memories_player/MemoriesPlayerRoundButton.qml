import QtQuick
import QtQuick.Controls
import Quillane

// A translucent dark circle holding a light icon, with its tooltip on hover.
Item {
    id: root
    property string icon: ""
    property string tooltip: ""
    property bool busy: false
    signal tapped()

    width: 36
    height: 36

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: area.containsMouse ? "#99000000" : "#73000000"
    }
    VectorIcon {
        anchors.centerIn: parent
        width: 18
        height: 18
        visible: !root.busy
        source: root.icon
        color: "#F2FFFFFF"
    }
    BusyIndicator {
        anchors.centerIn: parent
        width: 22
        height: 22
        visible: root.busy
        running: root.busy
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
    ToolTip.visible: area.containsMouse && root.tooltip.length > 0
    ToolTip.text: root.tooltip
}
