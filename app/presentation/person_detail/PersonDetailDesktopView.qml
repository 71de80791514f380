import QtQuick
import Quillane

// One person's screen on the desktop, in the people view's place: the top bar (back, and "more"
// with the right to edit people), the header, the tabs and their bodies. The actions run in dialogs
// with state holders of their own; their results come back here: an updated person replaces the
// shown one and reloads the list behind, a hidden or deleted person reloads it and closes the
// detail, merge closes it and starts the merge selection with this person. No notices and no
// overlay of its own.
Item {
    id: view
    // A personEntity value.
    property var person
    property var familyId: null
    readonly property alias bloc: blocProvider.holder
    readonly property bool canEditPeople: WorkspaceCubit.permissions.canEditPeople
    // Show the people grid again; reload the people; close and start a merge with the person.
    signal closeRequested()
    signal changed()
    signal mergeRequested(double personId)
    objectName: "personDetailDesktopView"

    StateHolderProvider {
        id: blocProvider
        type: "PersonDetailBloc"
        argument: ({ person: view.person, familyId: view.familyId })
    }
    PersonDesktopActionRunner { id: runner }
    Component.onCompleted: bloc.start()

    function openActions() {
        runner.showMenu(more, function(action) {
            if (action === undefined || action === null)
                return
            runner.run(view, view.bloc.person, action, view.familyId, view.applyResult)
        })
    }
    function applyResult(result) {
        if (!result)
            return
        if (result.person) {
            view.bloc.updatePerson(result.person)
            view.changed()
        } else if (result.removed) {
            view.changed()
            view.closeRequested()
        } else if (result.openMerge) {
            view.mergeRequested(view.bloc.person.id)
        }
    }

    Item {
        id: topBar
        width: parent.width
        height: 64
        BorderedBackButton {
            objectName: "personDetailBack"
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            hasAction: true
            onActivated: view.closeRequested()
        }
        PeopleBorderedButtonWidget {
            id: more
            objectName: "personDetailMore"
            visible: view.canEditPeople
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            iconAsset: "assets/vectors/icons/more_horizontal.svg"
            onActivated: view.openActions()
        }
    }
    PersonDetailHeaderWidget {
        id: header
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        person: view.bloc ? view.bloc.person : null
    }
    PersonDetailTabsWidget {
        id: tabs
        anchors.top: header.bottom
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(360, parent.width - 48)
        tab: view.bloc ? view.bloc.tab : "photos"
        onChosen: tab => view.bloc.changeTab(tab)
    }
    PersonDetailTabBodyWidget {
        anchors.top: tabs.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bloc: view.bloc
    }
}
