import QtQuick
import Quillane

// A theme on the first-run screen: the compact preview over the icon, the label (cut when too long)
// and the small selection mark. The whole card is the tap target.
Rectangle {
    id: card
    property string themeId
    property string label
    property string icon
    property bool selected: false
    signal tapped()

    implicitHeight: preview.height + 36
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
        compact: true
        colors: Theme.previews[card.themeId] || Theme.previews.system
    }
    Item {
        anchors.top: preview.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        VectorIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            source: card.icon
            color: card.selected ? Theme.colors.gold : Theme.colors.textDim
            Behavior on color { ColorAnimation { duration: 180 } }
        }
        AppText {
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: mark.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            rawText: card.label
            textStyle: Theme.styles.rowSubtitle
            color: Theme.colors.text
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        AppearanceSelectionMarkWidget {
            id: mark
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            selected: card.selected
            size: 16
            checkSize: 10
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: card.tapped() }
}
