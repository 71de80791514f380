import QtQuick
import Quillane

// The round mark of the appearance pickers: filled gold with a check when selected, else an empty ring.
// 20/12 in the language picker, 22/13 on the theme cards, 16/10 on the first-run theme cards.
Item {
    id: mark
    property bool selected: false
    property real size: 20
    property real checkSize: 12

    width: size
    height: size
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: mark.selected ? Theme.colors.gold : "transparent"
        border.width: mark.selected ? 0 : 1.5
        border.color: Theme.colors.line
    }
    VectorIcon {
        anchors.centerIn: parent
        visible: mark.selected
        width: mark.checkSize
        height: mark.checkSize
        source: "assets/vectors/icons/check.svg"
        color: Theme.colors.ctaText
    }
}
