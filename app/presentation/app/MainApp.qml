import QtQuick
import QtQuick.Controls

// The root view. Shown and focused by the window manager once it exists.
ApplicationWindow {
    id: root
    title: "Quillane"
    width: 1280
    height: 800
    minimumWidth: 960
    minimumHeight: 640
    visible: false
    color: "#101114"

    Label {
        anchors.centerIn: parent
        text: "Quillane"
        color: "#e8e2d4"
        font.pixelSize: 32
    }
}
