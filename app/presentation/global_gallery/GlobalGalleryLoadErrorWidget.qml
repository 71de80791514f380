import QtQuick
import Quillane

// A load that failed, in place of the content: the alert mark, what could not be loaded, a line on
// what to do, and Retry. The failure's own message went to the notice; this face stays until Retry.
// Also the trash's face (its own title).
Item {
    id: face
    property string title: L10n.current.galleryLoadError
    property string body: L10n.current.galleryLoadErrorBody
    signal retryRequested()
    objectName: "galleryLoadError"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: Theme.colors.dangerSoft
            border.width: 1
            border.color: Theme.colors.danger
            VectorIcon {
                anchors.centerIn: parent
                width: 30
                height: 30
                source: "assets/vectors/icons/alert.svg"
                color: Theme.colors.danger
            }
        }
        AppText {
            objectName: "loadErrorTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: face.title
            textStyle: Theme.styles.h2
            wrapMode: Text.Wrap
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            rawText: face.body
            textStyle: Theme.styles.body
            color: Theme.colors.textDim
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 4 }
        Rectangle {
            objectName: "loadErrorRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            width: retryText.implicitWidth + 48
            height: 40
            radius: Theme.clampRadius(Theme.radius.button, width, height)
            color: retryArea.containsMouse ? Theme.colors.goldFade : "transparent"
            border.width: 1
            border.color: Theme.colors.gold
            AppText {
                id: retryText
                anchors.centerIn: parent
                rawText: L10n.current.commonRetry
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: Theme.colors.gold
            }
            MouseArea {
                id: retryArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: face.retryRequested()
            }
        }
    }
}
