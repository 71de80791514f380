import QtQuick
import Quillane

// The card menu of a link: copy, open, delete (in red). Closes with "copy", "open" or "revoke", or
// nothing when dismissed.
AppBottomSheet {
    id: sheet
    objectName: "shareMoreMenu"

    Column {
        width: parent.width
        topPadding: 10
        bottomPadding: 24
        spacing: 4
        AppSheetGrabber { anchors.horizontalCenter: parent.horizontalCenter }
        Item { width: 1; height: 8 }
        Repeater {
            model: [{ action: "copy", icon: "assets/vectors/icons/share.svg", label: L10n.current.shareMenuCopy, danger: false },
                    { action: "open", icon: "assets/vectors/icons/globe.svg", label: L10n.current.shareMenuOpen, danger: false },
                    { action: "revoke", icon: "assets/vectors/icons/trash.svg", label: L10n.current.shareMenuRevoke, danger: true }]
            Item {
                required property var modelData
                objectName: "shareMenu_" + modelData.action
                x: 12
                width: parent.width - 24
                height: 52
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.clampRadius(Theme.radius.control, width, height)
                    color: hover.hovered ? Theme.colors.surface2 : "transparent"
                }
                VectorIcon {
                    id: icon
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    source: modelData.icon
                    color: modelData.danger ? Theme.colors.danger : Theme.colors.text
                }
                AppText {
                    anchors.left: icon.right
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    rawText: modelData.label
                    textStyle: Theme.styles.bodyMedium
                    color: modelData.danger ? Theme.colors.danger : Theme.colors.text
                }
                HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: sheet.closeWith(modelData.action) }
            }
        }
    }
}
