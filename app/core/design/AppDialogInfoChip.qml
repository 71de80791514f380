import QtQuick
import Quillane

// A full-width chip for a dialog's detail slot.
Rectangle {
    id: root
    property string text
    implicitHeight: row.implicitHeight + 20
    implicitWidth: row.implicitWidth + 26
    width: parent ? parent.width : 300
    radius: Theme.radius.control
    color: Theme.colors.surface2
    border.color: Theme.colors.line
    border.width: 1
    Row {
        id: row
        x: 13
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        VectorIcon { source: "assets/vectors/icons/database.svg"; width: 12; height: 12; color: Theme.colors.textDim; anchors.verticalCenter: parent.verticalCenter }
        AppText {
            rawText: root.text
            upperCase: true
            textStyle: Theme.styleWith(Theme.styles.eyebrow, { size: 9, spacing: 1.2, lineHeight: 1.4 })
            color: Theme.colors.textDim
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
