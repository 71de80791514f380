import QtQuick
import Quillane

// The gallery section of the home: in timeline mode the narrow page while it is laid out narrower
// than 720 px, else the desktop view (which shows the albums page itself when narrow).
Item {
    id: host
    objectName: "gallerySection"
    property int section: 0
    property bool embedded: true
    property HomeMenuBloc menu: null
    readonly property bool narrow: width < 720
    readonly property bool albumsMode: menu !== null && menu.initialized && menu.galleryViewMode === 1
    readonly property alias content: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        // Waits for the first layout, so a narrow section never starts the desktop view.
        active: host.width > 0
        sourceComponent: host.narrow && !host.albumsMode ? narrowTimeline : desktop
    }
    Component {
        id: desktop
        HomeDesktopGalleryView { menu: host.menu; section: host.section }
    }
    Component {
        id: narrowTimeline
        GlobalGalleryPage { menu: host.menu }
    }
}
