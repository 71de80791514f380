import QtQuick
import Quillane

// While a rename, hide or delete runs on the narrow page: black at 40 % over the whole page with the
// loader in its middle, taking every click, wheel turn and key.
Rectangle {
    id: overlay
    property bool processing: false
    objectName: "personDetailProcessing"
    visible: processing
    color: Qt.rgba(0, 0, 0, 0.4)
    focus: processing
    Keys.onPressed: event => event.accepted = true

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
    }
}
