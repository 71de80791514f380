import QtQuick
import QtQuick.Window
import Quillane

// A window that hosts the clean-up section on its own.
Window {
    objectName: "cleanupBenchWindow"
    width: 1440
    height: 900
    visible: true
    color: Theme.colors.background
    CleanupPage {
        anchors.fill: parent
        embedded: true
    }
}
