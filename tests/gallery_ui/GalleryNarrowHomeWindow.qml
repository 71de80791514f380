import QtQuick
import QtQuick.Window
import Quillane

// The gallery section as the home shows it, with the home's menu state (its gallery view mode), laid
// out in a 640 px window as the first page of a navigator, and the notice host.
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
    // The first page of the navigator, so the pages it opens (the search page) come above it.
    AppNavigator {
        objectName: "appNavigator"
        anchors.fill: parent
        initialItem: GallerySection {
            objectName: "gallerySectionHost"
            menu: homeMenu
        }
    }
    AppNoticeHost { objectName: "noticeHost" }
}
