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
    // The progress circle: a light three-quarter ring turning once a second.
    Canvas {
        objectName: "roundButtonProgress"
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: root.busy
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 2.5
            ctx.lineCap = "round"
            ctx.strokeStyle = "#F2FFFFFF"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, width / 2 - 2, 0, Math.PI * 1.5)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.busy
        }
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
