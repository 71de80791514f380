import QtQuick
import Quillane

// A row of the country or the city picker: a pin, the name and, when given, a code under it. The
// chosen row is tinted, in the accent colour, with a check mark at its end.
Item {
    id: row
    property string title
    property string code
    property bool selected: false
    signal tapped()
    implicitHeight: code !== "" ? 56 : 48

    Rectangle {
        anchors.fill: parent
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        color: row.selected ? Theme.colors.goldFade : tap.containsMouse ? Theme.colors.surfaceHi : "transparent"
    }
    VectorIcon {
        id: pin
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: "assets/vectors/icons/map_pin.svg"
        color: row.selected ? Theme.colors.gold : Theme.colors.textDim
    }
    Column {
        anchors.left: pin.right
        anchors.leftMargin: 12
        anchors.right: check.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            objectName: "locationEditorPickerRowTitle"
            width: parent.width
            rawText: row.title
            textStyle: Theme.styleWith(Theme.styles.bodyMedium, { lineHeight: 0 })
            color: row.selected ? Theme.colors.gold : Theme.colors.text
            maximumLineCount: 1
        }
        AppText {
            width: parent.width
            visible: row.code !== ""
            rawText: row.code
            textStyle: Theme.styles.code
            color: Theme.colors.textFaint
        }
    }
    VectorIcon {
        id: check
        objectName: "locationEditorPickerRowCheck"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        visible: row.selected
        source: "assets/vectors/icons/check.svg"
        color: Theme.colors.gold
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
}
