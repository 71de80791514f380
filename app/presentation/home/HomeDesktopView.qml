import QtQuick
import Quillane

// Provides the holders of the desktop home to everything below and shows the shell: the menu state,
// the family switcher (loaded at once), the signed-in user, and the update offer.
Item {
    id: view
    readonly property alias menu: menuBloc
    readonly property alias switcher: switcherBloc
    readonly property alias user: userState
    readonly property alias shell: shellWidget
    readonly property alias update: updateCubit

    HomeMenuBloc {
        id: menuBloc
    }
    FamilySwitcherBloc {
        id: switcherBloc
    }
    HomeUserState {
        id: userState
    }
    // Listens for offers while the view is shown.
    AppUpdateCubit {
        id: updateCubit
    }
    Component.onCompleted: {
        menuBloc.initialize()
        switcherBloc.load()
        userState.load()
        updateCubit.start()
    }
    Component.onDestruction: updateCubit.close()

    HomeDesktopShellWidget {
        id: shellWidget
        anchors.fill: parent
        menu: menuBloc
        switcher: switcherBloc
        user: userState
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
