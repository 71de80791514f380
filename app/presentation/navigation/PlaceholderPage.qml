import QtQuick
import QtQuick.Controls

// Stands in for a screen that has not been built yet; shows the route it was opened for.
Page {
    property string routeName: ""
    background: null
    Label {
        anchors.centerIn: parent
        text: routeName
        opacity: 0.6
    }
}
