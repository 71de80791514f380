import QtQuick
import Quillane

// One statistic: its label in capitals, the value, a caption. The overlay style lies on the deck:
// translucent black, white value, dimmer label and caption.
Rectangle {
    id: card
    property string label
    property string value
    property string caption
    property color valueColor: overlayStyle ? "white" : Theme.colors.text
    property bool overlayStyle: false

    implicitHeight: column.implicitHeight + 28
    radius: Theme.radius.control
    color: overlayStyle ? Qt.rgba(0, 0, 0, 0.55) : Theme.colors.surface
    border.width: overlayStyle ? 0 : 1
    border.color: Theme.colors.lineSoft

    Column {
        id: column
        x: 16
        y: 14
        width: parent.width - 32
        AppText {
            width: parent.width
            rawText: card.label
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: card.overlayStyle ? Qt.rgba(1, 1, 1, 0.7) : Theme.colors.textDim
        }
        Item { width: 1; height: 8 }
        AppText {
            objectName: "cleanupStatValue"
            width: parent.width
            rawText: card.value
            textStyle: Theme.styleWith(Theme.styles.statNumber, { size: card.overlayStyle ? 22 : 26 })
            color: card.valueColor
        }
        Item { width: 1; height: 4 }
        AppText {
            width: parent.width
            rawText: card.caption
            textStyle: Theme.styles.caption
            color: card.overlayStyle ? Qt.rgba(1, 1, 1, 0.7) : Theme.colors.textDim
        }
    }
}
