import QtQuick
import QtQuick.Window
import Quillane

// The map section on its own in a window of the desktop's size.
Window {
    id: window
    objectName: "geoMapBenchWindow"
    width: 1440
    height: 900
    visible: true
    color: Theme.colors.background
    GeoMapPage {
        objectName: "geoMapHost"
        anchors.fill: parent
        embedded: true
    }
}
