import QtQuick
import Quillane

// Stands in for a memory screen that changed something: its one button closes it with true.
AppPage {
    id: page
    Rectangle {
        objectName: "closeWithTrue"
        anchors.centerIn: parent
        width: 160
        height: 48
        color: Theme.colors.gold
        TapHandler { onTapped: page.closeWith(true) }
    }
}
