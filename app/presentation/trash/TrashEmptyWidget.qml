import QtQuick
import Quillane

// Nothing in the trash.
Column {
    objectName: "trashEmptyView"
    spacing: 12
    VectorIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48
        height: 48
        source: "assets/vectors/icons/trash.svg"
        color: Theme.colors.textFaint
    }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.trashEmptyTitle
        textStyle: Theme.styles.h3
    }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 420)
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.trashEmptyBody
        textStyle: Theme.styles.bodySm
        color: Theme.colors.textDim
        wrapMode: Text.Wrap
    }
}
