import QtQuick
import Quillane

// The windowed layout's top bar: back, the shot time of the file on screen, and its actions (none in
// a read-only viewer), compact in a small window.
Item {
    id: root
    required property MediaViewerSession session
    signal back()
    implicitHeight: 60

    readonly property var bar: {
        root.session.revision
        L10n.current
        const w = root.Window.window ? root.Window.window.width : root.width
        const h = root.Window.window ? root.Window.window.height : root.height
        return root.session.windowedBar(Theme.colors.gold, w, h)
    }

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
        anchors.leftMargin: 12
        anchors.right: actions.visible ? actions.left : parent.right
        anchors.rightMargin: actions.visible ? 12 : 16 + backButton.width
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        textStyle: Theme.styles.eyebrow
        color: Theme.colors.textFaint
        rawText: {
            root.session.current
            return root.session.dateLabel(L10n.languageCode, L10n.current.noDate)
        }
    }
    MediaViewerActionsBarWidget {
        id: actions
        objectName: "viewerTopActions"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: (root.bar.row || []).length + (root.bar.more || []).length > 0
        bar: root.bar
        overlay: false
    }
}
