import QtQuick
import QtQuick.Controls
import Quillane

// The signed-in home at 1440 x 900 in the application's navigator (the pages the strip opens are
// pushed above it), with the notice host.
ApplicationWindow {
    id: window
    objectName: "memoriesHomeWindow"
    width: 1440
    height: 900
    visible: true
    color: Theme.colors.background
    readonly property int depth: navigator.depth
    AppNavigator {
        id: navigator
        objectName: "appNavigator"
        anchors.fill: parent
        Component.onCompleted: start("/home-view")
    }
    AppNoticeHost {
        objectName: "noticeHost"
    }
}
