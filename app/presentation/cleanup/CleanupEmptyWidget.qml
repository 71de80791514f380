import QtQuick
import Quillane

// The review is over.
Column {
    objectName: "cleanupEmptyView"
    spacing: 12
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 96
        height: 96
        radius: 48
        color: Theme.colors.goldFade
        VectorIcon {
            anchors.centerIn: parent
            width: 40
            height: 40
            source: "assets/vectors/icons/sparkle.svg"
            color: Theme.colors.gold
        }
    }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.cleanupEmptyTitle
        textStyle: Theme.styles.h2
    }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.cleanupEmptyDesc
        textStyle: Theme.styles.bodySm
        color: Theme.colors.textDim
    }
}
