import QtQuick
import Quillane

// The sidebar: header, space switcher, primary and secondary sections, the user's card and the update
// button. The content scrolls when the window is too low and keeps the footer at the bottom otherwise.
Rectangle {
    id: sidebar
    property bool collapsed: false
    property HomeMenuBloc menu
    property FamilySwitcherBloc switcher
    property HomeUserState user
    property Component updateButton: null
    readonly property Item spacesAnchor: contextSwitcher
    readonly property Item navAnchor: navRail

    objectName: "homeSidebar"
    width: collapsed ? 72 : 350
    color: Theme.colors.surface
    readonly property real inset: collapsed ? 12 : 16

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 40)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: sidebar.inset
            y: 20
            width: sidebar.width - 2 * sidebar.inset
            height: scroller.contentHeight - 40

            HomeDesktopSidebarHeaderWidget {
                id: header
                width: parent.width
                collapsed: sidebar.collapsed
            }
            Item { width: 1; height: 24 }
            HomeDesktopContextSwitcherWidget {
                id: contextSwitcher
                objectName: "desktopCoachSpacesKey"
                width: parent.width
                collapsed: sidebar.collapsed
                menu: sidebar.menu
                switcher: sidebar.switcher
            }
            Item { width: 1; height: 24 }
            HomeDesktopNavRailWidget {
                id: navRail
                objectName: "desktopCoachNavKey"
                width: parent.width
                collapsed: sidebar.collapsed
                menu: sidebar.menu
            }
            Item { width: 1; height: 20 }
            HomeDesktopSecondaryNavWidget {
                id: secondaryNav
                width: parent.width
                collapsed: sidebar.collapsed
                menu: sidebar.menu
            }
            Item {
                width: 1
                height: Math.max(0, column.height - header.height - contextSwitcher.height - navRail.height
                                 - secondaryNav.height - footer.height - updateSlot.height - 68)
            }
            HomeDesktopSidebarFooterWidget {
                id: footer
                width: parent.width
                collapsed: sidebar.collapsed
                menu: sidebar.menu
                switcher: sidebar.switcher
                user: sidebar.user
            }
            Loader {
                id: updateSlot
                width: parent.width
                height: item && item.visible ? item.implicitHeight + 8 : 0
                sourceComponent: sidebar.updateButton
            }
        }
    }
}
