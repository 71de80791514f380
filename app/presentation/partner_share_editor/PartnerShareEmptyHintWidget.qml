import QtQuick
import Quillane

// Nothing selected: the partner sees nothing yet.
Rectangle {
    id: hint
    property string partnerName
    implicitHeight: column.implicitHeight + 24
    radius: Theme.clampRadius(Theme.radius.media, width, height)
    color: "transparent"
    border.width: 1
    border.color: Theme.colors.line

    VectorIcon {
        id: icon
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        source: "assets/vectors/icons/eye_off.svg"
        color: Theme.colors.textFaint
    }
    Column {
        id: column
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            objectName: "partnerShareEmptyTitle"
            width: parent.width
            rawText: L10n.current.partnerShareEmptyTitle(hint.partnerName)
            textStyle: Theme.styles.rowTitle
            color: Theme.colors.text
            wrapMode: Text.WordWrap
        }
        AppText {
            width: parent.width
            rawText: L10n.current.partnerShareEmptyBody
            textStyle: Theme.styles.bodySm
            color: Theme.colors.textDim
            wrapMode: Text.WordWrap
        }
    }
}
