import QtQuick
import Quillane

// The secondary sections offered in the current space; rebuilt whenever the space changes. Nothing at
// all when none is offered.
Column {
    id: nav
    property bool collapsed: false
    property HomeMenuBloc menu
    readonly property var entries: HomeSections.secondaryFor(WorkspaceCubit.permissions)
    objectName: "secondaryNav"
    visible: entries.length > 0

    Item {
        visible: !nav.collapsed && nav.entries.length > 0
        width: nav.width
        height: 9
        AppDivider {
            x: 16
            width: parent.width - 32
        }
    }
    Repeater {
        model: nav.entries
        HomeDesktopNavItemWidget {
            required property var modelData
            width: nav.width
            section: modelData.section
            labelKey: modelData.labelKey
            asset: modelData.asset
            iconSize: 20
            collapsed: nav.collapsed
            menu: nav.menu
        }
    }
}
