import QtQuick
import QtQuick.Window
import Quillane

// A narrow window whose one navigator starts on the gallery section: laid out narrower than 720 px
// it shows the narrow gallery page, and the pages that page opens (the stack page) are pushed above
// it. The notice host shows the notices.
Window {
    id: window
    objectName: "galleryNarrowNavigatorWindow"
    width: 640
    height: 900
    visible: true
    color: Theme.colors.background
    AppNavigator {
        objectName: "appNavigator"
        anchors.fill: parent
        initialItem: GallerySection { objectName: "gallerySectionHost" }
    }
    AppNoticeHost {
        objectName: "noticeHost"
    }
}
