import QtQuick
import QtQuick.Window
import Quillane

// A small window that hosts the desktop gallery section on its own.
Window {
    id: window
    objectName: "galleryWindow"
    width: 1440
    height: 900
    visible: true
    color: Theme.colors.background
    HomeDesktopGalleryView {
        objectName: "galleryView"
        anchors.fill: parent
    }
}
