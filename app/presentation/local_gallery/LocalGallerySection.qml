import QtQuick
import Quillane

// The device-gallery section of the home: the narrow page while it is laid out narrower than 720 px,
// else the desktop view.
Item {
    id: section
    property int section: 1
    property bool embedded: true
    objectName: "localGallerySection"
    readonly property bool narrow: width < 720
    readonly property alias content: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        // Waits for the first layout, so a narrow section never starts the desktop view.
        active: section.width > 0
        source: section.narrow ? "LocalGalleryPage.qml" : "LocalGalleryDesktopView.qml"
    }
}
