import QtQuick
import QtQuick.Controls
import Quillane

// A modal loader the user cannot dismiss: 45 % black over the window and a centred indicator.
Popup {
    objectName: "albumsBlockingLoader"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    background: null
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }
    contentItem: LoadIndicateWidget { size: 50 }
}
