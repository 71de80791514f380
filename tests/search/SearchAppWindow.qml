import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillane

// The signed-in home (sidebar and sections, the gallery first) as the first page of the application's
// navigator, so a tile opens the viewer over it as the application does; with the notice host.
Window {
    id: window
    objectName: "searchAppWindow"
    width: 1440
    height: 900
    visible: true
    color: Theme.colors.background
    AppNavigator {
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Page {
            background: Rectangle { color: Theme.colors.background }
            HomePage { anchors.fill: parent }
        }
    }
    AppNoticeHost { objectName: "noticeHost" }
}
