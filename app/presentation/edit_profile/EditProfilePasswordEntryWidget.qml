import QtQuick
import Quillane

// The row that opens the password change.
Rectangle {
    id: entry
    signal activated()
    objectName: "editProfilePasswordEntry"
    height: 52
    radius: Theme.radius.control
    color: hover.hovered ? Theme.colors.goldFade : "transparent"
    border.width: 1
    border.color: Theme.colors.gold

    VectorIcon {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: "assets/vectors/icons/lock.svg"
        color: Theme.colors.gold
    }
    AppText {
        x: 44
        anchors.verticalCenter: parent.verticalCenter
        rawText: L10n.current.settingsChangePassword
        upperCase: true
        textStyle: Theme.styles.buttonGold
        color: Theme.colors.gold
    }
    VectorIcon {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: "assets/vectors/icons/chevron_right.svg"
        color: Theme.colors.gold
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: entry.activated() }
}
