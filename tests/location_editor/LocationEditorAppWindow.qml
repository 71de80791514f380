import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillane

// The desktop gallery as the first page of the application's navigator, so a tile opens the viewer
// over it and an album's page opens as the albums grid opens it; the notices show at the bottom.
Window {
    id: window
    objectName: "locationEditorAppWindow"
    width: 1440
    height: 900
    visible: true
    color: Theme.colors.background
    function chooseTheme(id) { return ThemeSettings.choose(id) }
    function openAlbum(album) { Navigation.open("/album-detail", { albumId: album.id, album: album }, function() {}) }
    AppNavigator {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Page {
            background: Rectangle { color: Theme.colors.background }
            HomeDesktopGalleryView {
                objectName: "galleryView"
                anchors.fill: parent
            }
        }
    }
    AppNoticeHost { objectName: "noticeHost" }
}
