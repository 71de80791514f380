import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The sidebar: header, space switcher, primary and secondary sections, the user's card and the update
// button. The content scrolls when the window is too low and keeps the footer at the bottom otherwise.
Rectangle {
    id: sidebar
    property bool collapsed: false
    property HomeMenuBloc menu
    property FamilySwitcherBloc switcher
    property ProfileBloc user
    property Component updateButton: null

    objectName: "homeSidebar"
    width: collapsed ? 72 : 350
    color: Theme.colors.surface
    readonly property real inset: collapsed ? 12 : 16

    Flickable {
        id: scroller
        objectName: "homeSidebarScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Shown while the content is taller than the sidebar: the cue that more lies below.
        ScrollBar.vertical: AppScrollBar {
            objectName: "homeSidebarScrollBar"
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        // At least as tall as the sidebar, so the footer and the update button sit at the bottom.
        ColumnLayout {
            id: column
            x: sidebar.inset
            y: 20
            width: sidebar.width - 2 * sidebar.inset
            height: Math.max(scroller.height - 40, implicitHeight)
            spacing: 0

            HomeDesktopSidebarHeaderWidget {
                id: header
                Layout.fillWidth: true
                collapsed: sidebar.collapsed
            }
            Item { implicitHeight: 24 }
            HomeDesktopContextSwitcherWidget {
                id: contextSwitcher
                objectName: "desktopCoachSpacesKey"
                CoachMark.key: CoachMarkKeys.desktopCoachSpacesKey
                Layout.fillWidth: true
                collapsed: sidebar.collapsed
                menu: sidebar.menu
                switcher: sidebar.switcher
            }
            Item { implicitHeight: 24 }
            HomeDesktopNavRailWidget {
                id: navRail
                objectName: "desktopCoachNavKey"
                CoachMark.key: CoachMarkKeys.desktopCoachNavKey
                Layout.fillWidth: true
                collapsed: sidebar.collapsed
                menu: sidebar.menu
            }
            Item { implicitHeight: 20 }
            HomeDesktopSecondaryNavWidget {
                id: secondaryNav
                Layout.fillWidth: true
                collapsed: sidebar.collapsed
                menu: sidebar.menu
            }
            Item { Layout.fillHeight: true }
            HomeDesktopSidebarFooterWidget {
                id: footer
                Layout.fillWidth: true
                collapsed: sidebar.collapsed
                menu: sidebar.menu
                switcher: sidebar.switcher
                user: sidebar.user
            }
            Loader {
                id: updateSlot
                Layout.fillWidth: true
                Layout.preferredHeight: item && item.visible ? item.implicitHeight + 8 : 0
                sourceComponent: sidebar.updateButton
            }
        }
    }
}
