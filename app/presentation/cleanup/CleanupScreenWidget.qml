import QtQuick
import Quillane

// The clean-up review of one space: its bar, the scope selector and the review. Without AI
// features, or in a family whose role may not clean up, only the titled bar shows.
Item {
    id: screen
    property var familyId: null
    property var scope: null
    property bool embedded: false
    property CleanupBloc bloc: null
    signal back()
    objectName: "cleanupScreen"

    readonly property bool inFamily: familyId !== null && familyId !== undefined
    readonly property bool allowed: WorkspaceCubit.permissions.aiEnabled && (!inFamily || WorkspaceCubit.permissions.canCleanupMedia)
    property int shownSeq: 0

    Component { id: blocComponent; CleanupBloc { } }
    function begin() {
        if (bloc || !allowed)
            return
        bloc = blocComponent.createObject(screen, { familyId: screen.familyId })
        bloc.start()
    }
    Component.onCompleted: Qt.callLater(begin)
    // The right went away in place (AI turned off, a new role): the review of this space ends.
    onAllowedChanged: {
        if (!allowed && bloc) {
            const old = bloc
            bloc = null
            old.destroy()
        }
        Qt.callLater(begin)
    }

    Connections {
        target: screen.bloc
        function onStateChanged() {
            if (screen.bloc.messageSeq === screen.shownSeq)
                return
            screen.shownSeq = screen.bloc.messageSeq
            if (screen.bloc.message === "")
                return
            screen.bloc.showNotice(screen.bloc.message)
            screen.bloc.messageShown()
        }
    }

    BasicAppBar {
        id: appBar
        width: parent.width
        toolbarHeight: 64
        hideBackButton: screen.embedded
        onBack: screen.back()
        title: Component {
            Column {
                spacing: 4
                AppText {
                    objectName: "cleanupTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    rawText: L10n.current.cleanupTitle
                    textStyle: Theme.styles.h2
                }
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: screen.allowed
                    rawText: screen.inFamily ? L10n.current.cleanupScopeFamily : L10n.current.cleanupScopePersonal
                    textStyle: Theme.styles.eyebrow
                    upperCase: true
                    color: Theme.colors.gold
                }
            }
        }
    }
    ArchiveScopeSelectorWidget {
        id: selector
        visible: screen.allowed
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.leftMargin: 16
    }
    CleanupContentWidget {
        id: content
        visible: screen.allowed && screen.bloc !== null
        anchors.top: selector.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bloc: screen.bloc
    }
}
