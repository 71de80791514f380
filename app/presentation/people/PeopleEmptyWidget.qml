import QtQuick
import Quillane

// Nobody found in the space yet.
Item {
    objectName: "peopleEmpty"
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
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
                width: 30
                height: 30
                source: "assets/vectors/icons/face.svg"
                color: Theme.colors.gold
            }
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.peopleEmptyEyebrow
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
        }
        AppText {
            objectName: "peopleEmptyTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.peopleEmptyTitle
            textStyle: Theme.styles.h2
            wrapMode: Text.Wrap
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: L10n.current.peopleEmptyBody
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
    }
}
