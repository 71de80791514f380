import QtQuick
import QtQuick.Controls
import Quillane

// Shown for a route that does not exist or lacks its argument.
Page {
    property string routeName: ""
    background: null

    AppText {
        objectName: "navigationError"
        anchors.centerIn: parent
        rawText: "Navigation error!!!"
        textStyle: Theme.styles.body
        color: Theme.colors.text
    }
}
