import QtQuick
import Quillane

// One storage choice: icon, title and hint; the selected card has the accent border and tint.
Rectangle {
    id: card
    property string icon
    property string title
    property string hint
    property bool selected: false
    signal tapped()

    implicitHeight: 112
    radius: Theme.radius.control > 2 ? Theme.radius.control : 8
    color: selected ? Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.12) : Theme.colors.surface2
    border.width: 1
    border.color: selected ? Theme.colors.gold : Theme.colors.line
    Behavior on color { ColorAnimation { duration: 180 } }
    Behavior on border.color { ColorAnimation { duration: 180 } }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 16
        spacing: 8
        VectorIcon {
            width: 24
            height: 24
            source: card.icon
            color: card.selected ? Theme.colors.gold : Theme.colors.textDim
        }
        AppText {
            width: parent.width
            rawText: card.title
            textStyle: Theme.styles.h3
        }
        AppText {
            width: parent.width
            rawText: card.hint
            textStyle: Theme.styles.caption
            color: Theme.colors.textDim
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: card.tapped() }
}
