import QtQuick
import QtQuick.Window
import Quillane

// The memories strip over a state holder of its own, made anew each time the host is switched on.
Window {
    id: window
    objectName: "memoriesStripHost"
    width: 900
    height: 260
    visible: true
    color: Theme.colors.background
    property bool hosting: false
    readonly property var cubit: host.item ? host.item.cubit : null
    readonly property var strip: host.item ? host.item.strip : null
    Loader {
        id: host
        objectName: "stripLoader"
        width: parent.width
        active: window.hosting
        sourceComponent: Item {
            readonly property alias cubit: cubitProvider.holder
            StateHolderProvider { id: cubitProvider; type: "MemoriesCubit" }
            readonly property alias strip: strip
            width: parent ? parent.width : 0
            height: strip.height
            MemoriesStrip {
                id: strip
                width: parent.width
                cubit: parent.cubit
            }
        }
    }
}
