import QtQuick
import Quillane

// Provides the holders of the desktop home to everything below and shows the shell: the menu state,
// the family switcher (loaded at once), the signed-in user's profile (loaded at once; the sidebar
// footer and the profile section read it), and the update offer.
Item {
    id: view
    readonly property alias menu: menuBloc
    readonly property alias switcher: switcherBloc
    readonly property alias user: profileBloc
    readonly property alias shell: shellWidget
    readonly property alias update: updateCubit

    HomeMenuBloc {
        id: menuBloc
    }
    FamilySwitcherBloc {
        id: switcherBloc
    }
    ProfileBloc {
        id: profileBloc
    }
    // Listens for offers while the view is shown.
    AppUpdateCubit {
        id: updateCubit
    }
    Component.onCompleted: {
        menuBloc.initialize()
        switcherBloc.load()
        profileBloc.load()
        updateCubit.start()
    }
    Component.onDestruction: updateCubit.close()

    HomeDesktopShellWidget {
        id: shellWidget
        anchors.fill: parent
        menu: menuBloc
        switcher: switcherBloc
        user: profileBloc
        updateButton: Component {
            HomeDesktopUpdateButtonWidget {
                collapsed: shellWidget.collapsed
                phase: updateCubit.phase
                version: updateCubit.version
                progress: updateCubit.progress
                indeterminate: updateCubit.indeterminate
                onDownloadRequested: updateCubit.download()
                onRetryRequested: updateCubit.retry()
            }
        }
    }
}
