import QtQuick
import QtQuick.Layouts
import Quillane

// A titled section: the title in capitals above a bordered card whose rows are split by thin lines.
// Rows go in as children; the push settings use the same part.
ColumnLayout {
    id: section
    property string title
    default property alias rows: card.data
    spacing: 8

    AppText {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        rawText: section.title
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight
        radius: Theme.radius.control > 2 ? Theme.radius.control : 6
        color: Theme.colors.surface
        border.width: 1
        border.color: Theme.colors.line
        ColumnLayout {
            id: card
            width: parent.width
            spacing: 0
        }
    }
}
