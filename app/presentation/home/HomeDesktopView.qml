import QtQuick
import Quillane

// Provides the holders of the desktop home to everything below and shows the shell: the menu state,
// the family switcher (loaded at once), the signed-in user, and later the update state.
Item {
    id: view
    readonly property alias menu: menuBloc
    readonly property alias switcher: switcherBloc
    readonly property alias user: userState
    readonly property alias shell: shellWidget

    HomeMenuBloc {
        id: menuBloc
    }
    FamilySwitcherBloc {
        id: switcherBloc
    }
    HomeUserState {
        id: userState
    }
    Component.onCompleted: {
        menuBloc.initialize()
        switcherBloc.load()
        userState.load()
    }

    HomeDesktopShellWidget {
        id: shellWidget
        anchors.fill: parent
        menu: menuBloc
        switcher: switcherBloc
        user: userState
    }
}
