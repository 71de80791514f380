import QtQuick
import Quillane

// The password was changed: the aperture mark in a faded accent circle, the title and the subtitle.
Column {
    id: success
    objectName: "changePasswordSuccess"
    spacing: 14

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72
        height: 72
        radius: 36
        color: Theme.colors.goldFade
        border.width: 1
        border.color: Theme.colors.gold
        VectorIcon {
            anchors.centerIn: parent
            width: 34
            height: 34
            source: Theme.dark ? "assets/vectors/brand/aperture_dark.svg" : "assets/vectors/brand/aperture_light.svg"
        }
    }
    AppText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.changePasswordSuccessTitle
        textStyle: Theme.styles.h2
        color: Theme.colors.text
        wrapMode: Text.Wrap
    }
    AppText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.changePasswordSuccessSubtitle
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
        wrapMode: Text.Wrap
    }
}
