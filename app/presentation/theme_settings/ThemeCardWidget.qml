import QtQuick
import Quillane

// One theme of the picker: its preview strip, then its icon, label and hint and the selection mark.
// The whole card is the tap target.
Rectangle {
    id: card
    property string themeId
    property string label
    property string hint
    property string icon
    property bool selected: false
    signal tapped()

    implicitHeight: preview.height + 64
    color: Theme.colors.surface
    radius: Theme.radius.control
    border.width: selected ? 1.5 : 1
    border.color: selected ? Theme.colors.gold : Theme.colors.line
    clip: true
    Behavior on border.width { NumberAnimation { duration: 180 } }
    Behavior on border.color { ColorAnimation { duration: 180 } }

    ThemePreviewWidget {
        id: preview
        x: card.border.width
        y: card.border.width
        width: card.width - 2 * card.border.width
        height: implicitHeight
        colors: Theme.previews[card.themeId] || Theme.previews.system
    }
    Row {
        anchors.top: preview.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        height: 32
        spacing: 12
        VectorIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: card.icon
            color: card.selected ? Theme.colors.gold : Theme.colors.textDim
            Behavior on color { ColorAnimation { duration: 180 } }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 16 - 22 - 24
            spacing: 4
            AppText {
                width: parent.width
                rawText: card.label
                textStyle: Theme.styles.h3
                color: Theme.colors.text
            }
            AppText {
                width: parent.width
                rawText: card.hint
                upperCase: true
                textStyle: Theme.styles.rowSubtitle
                color: Theme.colors.textDim
            }
        }
        AppearanceSelectionMarkWidget {
            anchors.verticalCenter: parent.verticalCenter
            selected: card.selected
            size: 22
            checkSize: 13
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: card.tapped() }
}
