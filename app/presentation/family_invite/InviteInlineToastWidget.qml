import QtQuick
import Quillane

// A short feedback text in a raised box with an accent border; it takes no taps.
Item {
    id: toast
    property string text
    implicitHeight: box.height

    Rectangle {
        id: box
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, label.implicitWidth + 32)
        height: label.implicitHeight + 20
        radius: Theme.radius.control
        color: Theme.colors.surfaceHi
        border.width: 1
        border.color: Theme.colors.gold
        AppText {
            id: label
            objectName: "inviteSheetToastText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, toast.width - 32)
            horizontalAlignment: Text.AlignHCenter
            rawText: toast.text
            textStyle: Theme.styles.body
            color: Theme.colors.text
            wrapMode: Text.Wrap
        }
    }
}
