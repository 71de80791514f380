import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The made link: the check, "Done", the target, the link with its copy pill, and Done.
Column {
    id: done
    property var target
    property string shareUrl: ""
    signal copyRequested()
    signal doneRequested()
    objectName: "shareCreatedView"
    spacing: 0

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48
        height: 48
        radius: 24
        color: Theme.colors.gold
        VectorIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            source: "assets/vectors/icons/check.svg"
            color: Theme.colors.ctaText
        }
    }
    Item { width: 1; height: 12 }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.shareCreatedTitle
        textStyle: Theme.styles.h2
    }
    Item { width: 1; height: 4 }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.shareCreatedSubtitle
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Item { width: 1; height: 20 }
    ShareTargetPreviewWidget { width: done.width; target: done.target }
    Item { width: 1; height: 20 }
    AppText {
        rawText: L10n.current.shareResultLabel
        upperCase: true
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textDim
    }
    Item { width: 1; height: 8 }
    Rectangle {
        width: done.width
        height: 48
        radius: Theme.clampRadius(Theme.radius.button, width, height)
        color: Theme.dark ? Theme.colors.surface : Theme.colors.surfaceHi
        border.color: Theme.colors.line
        border.width: 1
        AppText {
            objectName: "shareResultUrl"
            anchors.left: parent.left
            anchors.leftMargin: 13
            anchors.right: copyPill.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            rawText: done.shareUrl
            textStyle: Theme.styles.code
            maximumLineCount: 1
        }
        AbstractButton {
            id: copyPill
            objectName: "shareCopyButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 30
            implicitWidth: copyText.implicitWidth + 24
            focusPolicy: Qt.TabFocus
            onClicked: done.copyRequested()
            background: Rectangle {
                radius: Theme.clampRadius(Theme.radius.pill, width, height)
                color: copyPill.hovered ? Theme.colors.gold : Theme.colors.goldFade
                border.color: Theme.colors.gold
                border.width: 1
            }
            contentItem: AppText {
                id: copyText
                rawText: L10n.current.shareCopyButton
                upperCase: true
                textStyle: Theme.styles.buttonGold
                color: copyPill.hovered ? Theme.colors.ctaText : Theme.colors.gold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
    Item { width: 1; height: 22 }
    ShareOutlinedButton {
        objectName: "shareDoneButton"
        width: done.width
        label: L10n.current.shareDoneButton
        onClicked: done.doneRequested()
    }
}
