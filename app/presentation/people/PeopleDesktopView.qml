import QtQuick
import Quillane

// The people section of the desktop home for one space: the header, a divider and the body with the
// desktop grid; an opened person's detail takes the grid's place while the list keeps its state
// behind it. The hidden people and the merge open in dialogs; whatever they report after the view
// has gone is ignored.
Item {
    id: view
    property var familyId: null
    readonly property alias bloc: blocProvider.holder
    // The person whose detail is shown in place; null shows the list.
    property var openPerson: null
    readonly property bool canEditPeople: WorkspaceCubit.permissions.canEditPeople
    // Dropped when the view goes, so late answers of its dialogs find it gone.
    property var liveness: ({ alive: true })
    objectName: "peopleDesktopView"

    StateHolderProvider { id: blocProvider; type: "PeopleBloc"; argument: view.familyId; active: false }
    function begin() {
        if (bloc)
            return
        blocProvider.active = true
        bloc.start()
    }
    Component.onCompleted: Qt.callLater(begin)
    Component.onDestruction: liveness.alive = false

    function openInPlace(person) { openPerson = person }
    function enterSelection(preselectId) { bloc.toggleSelectionMode(true, preselectId === undefined ? null : preselectId) }

    function openHidden() {
        const token = liveness
        const holder = bloc
        return PeopleHiddenDialog.show(view, view.familyId, function(changed) {
            if (changed === true && token.alive)
                holder.refresh()
        })
    }
    function openMerge() {
        const token = liveness
        const holder = bloc
        return AppSheets.show(mergeDialog, view, { people: bloc.selectedPeople() }, function(merged) {
            if (merged !== true || !token.alive)
                return
            holder.toggleSelectionMode(false)
            holder.refresh()
        })
    }
    // A tile's action, carried out by the runner; its result comes back to applyActionResult.
    function runAction(person, action) {
        runner.run(view, person, action, view.familyId, function(result) { view.applyActionResult(person, result) })
    }
    // What a finished person action (a tile's menu) reported: a changed or removed person reloads
    // the list; a merge starts the selection with that person.
    function applyActionResult(person, result) {
        if (!result || !liveness.alive)
            return
        if (result.openMerge)
            enterSelection(person.id)
        else if (result.removed || result.person)
            bloc.refresh()
    }
    Component { id: mergeDialog; PersonMergeDialog { } }
    PersonDesktopActionRunner { id: runner }

    Item {
        id: listMode
        anchors.fill: parent
        visible: view.openPerson === null

        PeopleDesktopHeaderWidget {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            height: implicitHeight
            peopleCount: view.bloc ? view.bloc.peopleCount : 0
            hasPeople: view.bloc ? view.bloc.hasPeople : false
            selectionMode: view.bloc ? view.bloc.selectionMode : false
            selectedCount: view.bloc ? view.bloc.selectedCount : 0
            searchQuery: view.bloc ? view.bloc.searchQuery : ""
            sortMode: view.bloc ? view.bloc.sortMode : "byCount"
            canEditPeople: view.canEditPeople
            onSearchChanged: text => view.bloc.changeSearch(text)
            onSortChosen: mode => view.bloc.changeSort(mode)
            onEnterSelection: view.enterSelection()
            onLeaveSelection: view.bloc.toggleSelectionMode(false)
            onMerge: view.openMerge()
        }
        AppDivider {
            id: divider
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
        }
        PeopleBodyWidget {
            id: body
            anchors.top: divider.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            bloc: view.bloc
            grid: Component {
                PeopleDesktopGridWidget {
                    bloc: view.bloc
                    openAction: function(person) { view.openInPlace(person) }
                    menuAction: function(anchor, done) { return runner.showMenu(anchor, done) }
                    actAction: function(person, action) { view.runAction(person, action) }
                    hiddenAction: function() { view.openHidden() }
                }
            }
        }
    }

    Loader {
        id: detail
        anchors.fill: parent
        active: view.openPerson !== null
        sourceComponent: Component {
            PersonDetailDesktopView {
                person: view.openPerson
                familyId: view.familyId
                onCloseRequested: view.openPerson = null
                onChanged: view.bloc.refresh()
                onMergeRequested: personId => {
                    view.openPerson = null
                    view.enterSelection(personId)
                }
            }
        }
    }
}
