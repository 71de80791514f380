import QtQuick
import Quillane

// The list's first row: a gold-outlined "Create new album".
Item {
    id: row
    signal tapped()
    objectName: "albumsCreateRow"
    height: 64
    Rectangle {
        anchors.fill: parent
        anchors.margins: 8
        radius: Theme.radius.button
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.gold
        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "add"; size: 16; color: Theme.colors.gold }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                rawText: L10n.current.albumsCreateNew
                textStyle: Theme.styles.button
                color: Theme.colors.gold
            }
        }
    }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: row.tapped() }
}
