import QtQuick
import Quillane

// No links yet: the faint share icon, the texts and "Create link".
Column {
    id: empty
    signal createRequested()
    objectName: "sharesEmptyView"
    spacing: 12
    VectorIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48
        height: 48
        source: "assets/vectors/icons/share.svg"
        color: Theme.colors.textFaint
    }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        rawText: L10n.current.sharesEmptyTitle
        textStyle: Theme.styles.h3
    }
    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, 360)
        horizontalAlignment: Text.AlignHCenter
        rawText: L10n.current.sharesEmptyBody
        textStyle: Theme.styles.bodySm
        color: Theme.colors.textDim
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 4 }
    ShareOutlinedButton {
        objectName: "sharesCreateButton"
        anchors.horizontalCenter: parent.horizontalCenter
        accent: true
        iconAsset: "assets/vectors/icons/plus.svg"
        label: L10n.current.sharesCreateAction
        onClicked: empty.createRequested()
    }
}
