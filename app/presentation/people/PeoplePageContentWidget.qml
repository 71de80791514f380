import QtQuick
import Quillane

// The narrow people screen of one space: the bar, the space selector and the body with the narrow
// grid, the merge bar at the bottom. With AI features off in the space no state holder is made:
// only the plain bar (back and title) and the space selector show.
Item {
    id: screen
    property var familyId: null
    property var scope: null
    readonly property alias bloc: blocProvider.holder
    signal back()
    objectName: "peoplePageContent"

    readonly property bool aiEnabled: WorkspaceCubit.permissions.aiEnabled

    StateHolderProvider { id: blocProvider; type: "PeopleBloc"; argument: screen.familyId; active: false }
    function begin() {
        if (bloc || !aiEnabled)
            return
        blocProvider.active = true
        bloc.start()
    }
    Component.onCompleted: Qt.callLater(begin)
    // AI switched off in place: the list of this space ends; switched on: a fresh one starts.
    onAiEnabledChanged: {
        if (!aiEnabled && bloc)
            blocProvider.active = false
        Qt.callLater(begin)
    }

    PeopleAppBarWidget {
        id: appBar
        width: parent.width
        height: implicitHeight
        bloc: screen.bloc
        onBack: screen.back()
    }
    ArchiveScopeSelectorWidget {
        id: selector
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.leftMargin: 16
    }
    PeopleBodyWidget {
        anchors.top: selector.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: mergeBar.top
        visible: screen.bloc !== null
        bloc: screen.bloc
        grid: Component { PeopleGridViewWidget { bloc: screen.bloc } }
    }
    PeopleMergeSelectionBarWidget {
        id: mergeBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: implicitHeight
        bloc: screen.bloc
    }
}
