import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillane

// The map section as the first page of the application's navigator, so a cluster opens the viewer
// over it as the application does. The map is made when the suite asks (after it has put its
// notice counter in place).
Window {
    id: window
    objectName: "geoMapAppWindow"
    width: 1440
    height: 900
    visible: true
    color: Theme.colors.background
    property bool showMap: false
    // The map as a page of its own above the section, as a route would open it.
    function pushMap() {
        navigator.openOnTop(Qt.resolvedUrl("qrc:/Quillane/presentation/geo_map/GeoMapPage.qml"), "map", undefined, 0)
    }
    readonly property int depth: navigator.depth
    AppNavigator {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Page {
            background: Rectangle { color: Theme.colors.background }
            Loader {
                anchors.fill: parent
                active: window.showMap
                sourceComponent: GeoMapPage {
                    objectName: "geoMapHost"
                    embedded: true
                }
            }
        }
    }
    AppNoticeHost { objectName: "noticeHost" }
}
