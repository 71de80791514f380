import QtQuick
import Quillane

// The windowed layout's top bar: back, and the shot time of the file on screen.
Item {
    id: root
    required property MediaViewerSession session
    signal back()
    implicitHeight: 60

    BorderedBackButton {
        id: backButton
        objectName: "viewerBack"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 36
        iconSize: 16
        hasAction: true
        tooltip: L10n.current.mediaViewerBackTooltip
        backgroundColor: Theme.colors.surface
        onActivated: root.back()
    }
    AppText {
        objectName: "viewerDateLabel"
        anchors.left: backButton.right
        anchors.right: parent.right
        anchors.rightMargin: 16 + backButton.width
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textFaint
        rawText: {
            root.session.current
            return root.session.dateLabel(L10n.languageCode, L10n.current.noDate)
        }
    }
}
