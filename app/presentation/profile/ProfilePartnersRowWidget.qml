import QtQuick
import Quillane

// The profile's row to the partners page: icon, "Partners", chevron. The same row in both layouts.
Rectangle {
    objectName: "profilePartnersRow"
    implicitHeight: 52
    radius: Theme.radius.media
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.line
    VectorIcon {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: "assets/vectors/icons/user.svg"
        color: Theme.colors.gold
    }
    AppText {
        x: 44
        anchors.verticalCenter: parent.verticalCenter
        rawText: L10n.current.profilePartners
        textStyle: Theme.styles.rowTitle
        color: Theme.colors.text
    }
    VectorIcon {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: "assets/vectors/icons/chevron_right.svg"
        color: Theme.colors.textFaint
    }
    TapHandler { onTapped: Navigation.open("/partners") }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
