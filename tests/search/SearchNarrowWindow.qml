import QtQuick
import QtQuick.Window
import Quillane

// The gallery section in a 420 px window as the first page of the navigator: laid out narrow it is
// the narrow gallery page, whose search button pushes the search page above it.
Window {
    id: window
    objectName: "searchNarrowWindow"
    width: 420
    height: 860
    visible: true
    color: Theme.colors.background
    AppNavigator {
        objectName: "navigator"
        anchors.fill: parent
        initialItem: GallerySection { }
    }
    AppNoticeHost { objectName: "noticeHost" }
}
