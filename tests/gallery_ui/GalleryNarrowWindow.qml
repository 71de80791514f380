import QtQuick
import QtQuick.Window
import Quillane

// A narrow window that hosts the gallery section: laid out narrower than 720 px it shows the
// narrow gallery page.
Window {
    id: window
    objectName: "galleryNarrowWindow"
    width: 640
    height: 900
    visible: true
    color: Theme.colors.background
    GallerySection {
        objectName: "gallerySectionHost"
        anchors.fill: parent
    }
}
