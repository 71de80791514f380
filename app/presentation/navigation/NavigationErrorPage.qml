import QtQuick
import QtQuick.Controls

// Shown for a route that does not exist or lacks its argument.
Page {
    Label {
        anchors.centerIn: parent
        text: "Navigation error!!!"
    }
}
