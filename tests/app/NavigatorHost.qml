import QtQuick
import QtQuick.Controls.Basic
import Quillane

// The application's navigator in a window, with the results its QML callbacks received.
ApplicationWindow {
    id: win
    width: 900
    height: 640
    visible: true
    color: Theme.colors.background
    property var results: []
    property int calls: 0

    AppNavigator {
        id: navigator
        objectName: "appNavigator"
        anchors.fill: parent
    }

    function start(route) { navigator.start(route) }
    function record(value) {
        results = results.concat([value === undefined ? "<none>" : value])
        calls++
    }
    function open(target, argument) { Navigation.open(target, argument, record) }
    function replace(target, argument) { Navigation.replace(target, argument, record) }
    function top() { return navigator.currentItem }
    function depth() { return navigator.depth }
}
