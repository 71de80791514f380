import QtQuick
import Quillane

// The primary sections, in the order of the destination list.
Column {
    id: rail
    property bool collapsed: false
    property HomeMenuBloc menu
    Repeater {
        model: HomeSections.primary
        HomeDesktopNavItemWidget {
            required property var modelData
            width: rail.width
            section: modelData.section
            labelKey: modelData.labelKey
            icon: modelData.icon
            activeIcon: modelData.activeIcon
            asset: modelData.asset
            collapsed: rail.collapsed
            menu: rail.menu
        }
    }
}
