import QtQuick
import QtQuick.Window
import Quillane

// An empty window that makes a screen as the application's hosts do: from its file, with its initial
// properties, on the window's area (a page then receives its argument from the caller, as from the
// navigator).
Window {
    id: window
    objectName: "screenHost"
    width: 1200
    height: 800
    visible: true
    color: Theme.colors.background

    Item { id: area; anchors.fill: parent }

    function make(url, properties) {
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("Cannot load", url, component.errorString())
            return null
        }
        return component.createObject(area, properties)
    }
}
