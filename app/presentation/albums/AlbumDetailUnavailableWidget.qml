import QtQuick
import Quillane

// An album that cannot be opened (gone, or no longer shared with the user).
Column {
    objectName: "albumUnavailableView"
    spacing: 12
    width: 420
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48
        height: 48
        AppIcon { anchors.centerIn: parent; name: "folder"; size: 48; color: Theme.colors.textDim }
        Rectangle { anchors.centerIn: parent; width: 60; height: 2; rotation: -45; color: Theme.colors.textDim }
    }
    AppText { width: parent.width; horizontalAlignment: Text.AlignHCenter; rawText: L10n.current.albumUnavailableTitle; textStyle: Theme.styles.h3; color: Theme.colors.text }
    AppText { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; rawText: L10n.current.albumUnavailableBody; textStyle: Theme.styles.body; color: Theme.colors.textDim }
}
