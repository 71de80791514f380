import QtQuick
import Quillane

// The theme trigger of the title bar: dot, current theme label, down arrow.
Item {
    id: root
    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(20, row.implicitHeight)
    property var openMenu: null
    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        Rectangle { width: 6; height: 6; radius: 3; color: Theme.colors.gold; anchors.verticalCenter: parent.verticalCenter }
        Item { width: 8; height: 1 }
        AppText {
            objectName: "themeSelectorLabel"
            // Read again when the catalogue changes, so the label follows the language.
            rawText: L10n.current ? ThemeSettings.labelOf(ThemeSettings.themeId) : ""
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.textDim
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { width: 4; height: 1 }
        AppIcon { name: "keyboard_arrow_down"; size: 16; color: Theme.colors.textDim; anchors.verticalCenter: parent.verticalCenter }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.openMenu = DesktopMenus.showThemeMenu(root) }
}
