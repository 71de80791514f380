import QtQuick
import QtQuick.Controls
import Quillane

// Floats the app notice at the bottom of the window in the opposite palette. A new notice replaces
// the one shown at once; each closes by itself after 4 s. It lives on the window's overlay, above the
// sheets and dialogs (and out of the blur they lay over the page), so a sheet's own notices show;
// while one of them is open it floats at the top, clear of the sheet's buttons.
Item {
    id: host
    parent: Overlay.overlay
    anchors.fill: parent
    property int displayMs: 4000
    property string currentText
    // Whether a notice is up, whatever the visibility of the window around it.
    property bool showing: false
    readonly property var palette: Theme.opposite
    // A sheet, a dialog or its barrier is up beside the notice.
    readonly property bool overPopup: {
        const siblings = parent ? parent.children : []
        for (let i = 0; i < siblings.length; ++i)
            if (siblings[i] !== host && siblings[i].visible)
                return true
        return false
    }
    z: 1000

    function show(text) {
        currentText = text
        showing = true
        timer.restart()
    }
    function hide() {
        showing = false
        timer.stop()
    }

    Timer { id: timer; interval: host.displayMs; onTriggered: host.hide() }

    Rectangle {
        id: notice
        objectName: "appNotice"
        visible: host.showing
        anchors.horizontalCenter: parent.horizontalCenter
        y: host.overPopup ? 16 : parent.height - height - 16
        width: Math.min(parent.width - 32, 560)
        height: row.implicitHeight + 28
        color: host.palette.surface
        radius: Theme.radius.control
        border.color: host.palette.line
        border.width: 1
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 32
            spacing: 12
            Rectangle {
                width: 36
                height: 36
                color: host.palette.surfaceHi
                radius: Theme.radius.media
                border.color: host.palette.line
                border.width: 1
                VectorIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    source: Theme.dark ? "assets/vectors/brand/aperture_light.svg" : "assets/vectors/brand/aperture_dark.svg"
                }
            }
            AppText {
                objectName: "appNoticeText"
                width: row.width - 48
                anchors.verticalCenter: parent.verticalCenter
                rawText: host.currentText
                textStyle: Theme.styles.body
                color: host.palette.text
                wrapMode: Text.Wrap
            }
        }
    }
}
