import QtQuick
import Quillane

// The desktop home, below the window's title bar: the sidebar, a divider and the content of the
// selected section. The sidebar collapses to icons below 1100 pixels of width.
Rectangle {
    id: shell
    property HomeMenuBloc menu
    property FamilySwitcherBloc switcher
    property ProfileBloc user
    // The update button of the sidebar.
    property Component updateButton: null
    readonly property bool collapsed: body.width < 1100
    readonly property alias sidebar: sidebar
    readonly property alias contentView: content

    color: Theme.colors.background

    Item {
        id: body
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        HomeDesktopSidebarWidget {
            id: sidebar
            height: parent.height
            collapsed: shell.collapsed
            menu: shell.menu
            switcher: shell.switcher
            user: shell.user
            updateButton: shell.updateButton
        }
        Rectangle {
            id: divider
            anchors.left: sidebar.right
            width: 1
            height: parent.height
            color: Theme.colors.line
        }
        HomeDesktopContentView {
            id: content
            anchors.left: divider.right
            anchors.right: parent.right
            height: parent.height
            menu: shell.menu
            profile: shell.user
        }
    }
}
