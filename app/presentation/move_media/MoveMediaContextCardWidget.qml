import QtQuick
import Quillane

// One space choice (personal or family): a 16 px icon beside the label. Selected: accent border and
// icon on the faded accent; the change eases out with a slight overshoot over 180 ms.
Rectangle {
    id: card
    property string icon
    property string label
    property bool selected: false
    signal tapped()

    implicitHeight: 48
    radius: Theme.radius.control > 2 ? Theme.radius.control : 8
    color: selected ? Theme.colors.goldFade : Theme.colors.surface2
    border.width: 1
    border.color: selected ? Theme.colors.gold : Theme.colors.line
    scale: selected ? 1 : 0.98
    Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutBack } }
    Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutBack } }
    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutBack } }

    Row {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, card.width - 24)
        spacing: 8
        VectorIcon {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: card.icon
            color: card.selected ? Theme.colors.gold : Theme.colors.textDim
            Behavior on color { ColorAnimation { duration: 180 } }
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, card.width - 24 - glyph.width - 8)
            rawText: card.label
            textStyle: Theme.styles.bodyMedium
            color: card.selected ? Theme.colors.text : Theme.colors.textDim
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: card.tapped() }
}
