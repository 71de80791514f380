import QtQuick
import QtQuick.Window

// The viewer step's picture reference: the photos the viewer steps through, one after another in a
// plain Image where the viewer shows its photo, fitted and decoded at the size the viewer decodes
// them (off the interface thread, not kept), one step after every frame. Nothing else is drawn.
Window {
    id: window
    required property var files
    required property real areaX
    required property real areaY
    required property real areaWidth
    required property real areaHeight
    required property int steps
    property int index: 0
    readonly property bool done: index >= steps
    visible: true
    color: "#0b0a08"

    function frame() {
        if (index < steps)
            ++index
    }

    Image {
        x: window.areaX
        y: window.areaY
        width: window.areaWidth
        height: window.areaHeight
        source: window.files[Math.min(window.index, window.files.length - 1)]
        fillMode: Image.PreserveAspectFit
        sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        asynchronous: true
        cache: false
    }
}
