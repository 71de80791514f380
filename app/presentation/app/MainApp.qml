import QtQuick
import QtQuick.Controls
import Quillane

// The root view: one navigator on the themed background, the stored theme and language, and the
// first route chosen by the main application state.
ApplicationWindow {
    id: root
    title: "Quillane"
    width: 1280
    height: 800
    minimumWidth: 960
    minimumHeight: 640
    visible: false
    color: "#101114"

    Component.onCompleted: MainAppState.start()

    AppNavigator {
        id: navigator
        objectName: "appNavigator"
        anchors.fill: parent
        visible: MainAppState.loaded
    }

    Connections {
        target: MainAppState
        function onStateChanged() {
            if (MainAppState.loaded && navigator.depth === 0)
                navigator.start(MainAppState.initialRoute)
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !MainAppState.loaded
        width: 50
        height: 50
    }
}
