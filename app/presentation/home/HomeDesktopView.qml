import QtQuick
import Quillane

// Provides the holders of the desktop home to everything below and shows the shell: the menu state,
// the family switcher (loaded at once), the signed-in user's profile (loaded at once; the sidebar
// footer and the profile section read it), and later the update state.
Item {
    id: view
    readonly property alias menu: menuBloc
    readonly property alias switcher: switcherBloc
    readonly property alias user: profileBloc
    readonly property alias shell: shellWidget

    HomeMenuBloc {
        id: menuBloc
    }
    FamilySwitcherBloc {
        id: switcherBloc
    }
    ProfileBloc {
        id: profileBloc
    }
    Component.onCompleted: {
        menuBloc.initialize()
        switcherBloc.load()
        profileBloc.load()
    }

    HomeDesktopShellWidget {
        id: shellWidget
        anchors.fill: parent
        menu: menuBloc
        switcher: switcherBloc
        user: profileBloc
    }
}
