import QtQuick
import QtQuick.Window
import Quillane

// One viewer photo on its own, its sources given by the test.
Window {
    id: window
    objectName: "viewerImageWindow"
    width: 1280
    height: 800
    visible: true
    color: "black"
    property var file: ({})
    property string screenUrl: ""
    property bool shown: false
    Loader {
        anchors.fill: parent
        active: window.shown
        sourceComponent: MediaViewerImageWidget {
            objectName: "image"
            file: window.file
            screenUrl: window.screenUrl
            // Each level still retries 4 times; the waits are short so the chain runs through quickly.
            retryInterval: 1
        }
    }
}
