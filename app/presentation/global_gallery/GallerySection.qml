import QtQuick
import Quillane

// The gallery section of the home, chosen by its own width: laid out narrower than 720 px the narrow
// gallery page in timeline mode and the narrow albums page in albums mode (the Timeline | Albums
// switch on either moves between them), else the desktop view.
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
        sourceComponent: !host.narrow ? desktop : host.albumsMode ? narrowAlbums : narrowTimeline
    }
    Component {
        id: desktop
        HomeDesktopGalleryView { menu: host.menu; section: host.section }
    }
    Component {
        id: narrowTimeline
        GlobalGalleryPage { menu: host.menu }
    }
    Component {
        id: narrowAlbums
        Rectangle {
            color: Theme.colors.background
            AlbumsListPage { anchors.fill: parent; menu: host.menu }
        }
    }
}
