import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillane

// An empty first page under the application's navigator; the benchmark opens the player over it.
Window {
    width: 1440
    height: 900
    visible: true
    color: Theme.colors.background
    AppNavigator {
        anchors.fill: parent
        initialItem: Page { background: Rectangle { color: Theme.colors.background } }
    }
}
