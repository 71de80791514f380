import QtQuick
import QtQuick.Window
import Quillane

// The gallery section as the home shows it, with the home's menu state (its gallery view mode), laid
// out in a 640 px window, and the notice host.
Window {
    id: window
    objectName: "galleryNarrowHomeWindow"
    width: 640
    height: 900
    visible: true
    color: Theme.colors.background
    readonly property HomeMenuBloc menu: homeMenu
    HomeMenuBloc {
        id: homeMenu
        Component.onCompleted: initialize()
    }
    GallerySection {
        objectName: "gallerySectionHost"
        anchors.fill: parent
        menu: homeMenu
    }
    AppNoticeHost { objectName: "noticeHost" }
}
