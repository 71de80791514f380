import QtQuick
import Quillane

// A choice of the manual section: its label above a bordered box with a pin, the value (or the hint)
// on one line and a chevron turned down. Disabled it is drawn at 55 % and ignores taps.
Item {
    id: field
    property string label
    property string value
    property string hint
    signal tapped()
    readonly property bool showsValue: value !== ""
    implicitWidth: 260
    implicitHeight: column.implicitHeight
    opacity: enabled ? 1 : 0.55

    Column {
        id: column
        width: parent.width
        spacing: 8
        AppText {
            width: parent.width
            rawText: field.label
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
        }
        Rectangle {
            objectName: "locationEditorFieldBox"
            width: parent.width
            height: 44
            radius: Theme.clampRadius(Theme.radius.control, width, height)
            color: Theme.colors.surface2
            border.width: 1
            border.color: tap.containsMouse && field.enabled ? Theme.colors.gold : Theme.colors.line
            VectorIcon {
                id: pin
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: "assets/vectors/icons/map_pin.svg"
                color: field.enabled ? Theme.colors.gold : Theme.colors.textFaint
            }
            AppText {
                objectName: "locationEditorFieldText"
                anchors.left: pin.right
                anchors.leftMargin: 10
                anchors.right: chevron.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                rawText: field.showsValue ? field.value : field.hint
                textStyle: Theme.styleWith(Theme.styles.body, { lineHeight: 0 })
                color: field.enabled && field.showsValue ? Theme.colors.text : Theme.colors.textFaint
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            VectorIcon {
                id: chevron
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                rotation: 90
                source: "assets/vectors/icons/chevron_right.svg"
                color: Theme.colors.textFaint
            }
            MouseArea {
                id: tap
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: field.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: field.tapped()
            }
        }
    }
}
