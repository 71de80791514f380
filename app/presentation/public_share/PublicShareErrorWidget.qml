import QtQuick
import Quillane

// Why the link cannot be shown: gone or expired (404), too many requests (429), anything else. No retry.
Item {
    id: root
    property int statusCode: 0
    signal back()
    objectName: "publicShareError"

    BasicAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        hasBackAction: true
        onBack: root.back()
    }
    AppText {
        objectName: "publicShareErrorText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        rawText: root.statusCode === 404 ? L10n.current.publicShareNotFound
               : root.statusCode === 429 ? L10n.current.publicShareRateLimited
               : L10n.current.publicShareError
        textStyle: Theme.styles.body
        color: Theme.colors.textDim
    }
}
