import QtQuick
import Quillane

// One person's screen as a page of its own (narrow). Argument: {person, familyId}. Its back button
// closes it with a personDetailResult (changed as the state says); a successful hide or delete
// closes it with changed after the notice; merge chosen in the actions closes it asking for the
// merge with this person. The "more" button (only with the right to edit people) opens the actions.
AppPage {
    id: page
    objectName: "personDetailPage"
    readonly property alias bloc: blocProvider.holder
    readonly property bool canEditPeople: WorkspaceCubit.permissions.canEditPeople
    // Dropped when the page goes, so the answers of its sheets and pages find it gone.
    property var liveness: ({ alive: true })

    StateHolderProvider { id: blocProvider; type: "PersonDetailBloc"; active: false }
    PersonActionCatalog { id: catalog }
    function begin() {
        if (blocProvider.active || !page.argument || !page.argument.person)
            return
        blocProvider.argument = {
            person: page.argument.person,
            familyId: page.argument.familyId === undefined ? null : page.argument.familyId
        }
        blocProvider.active = true
        page.bloc.start()
    }
    // A pushed page receives its argument after it is made.
    onArgumentChanged: begin()
    Component.onCompleted: begin()
    Component.onDestruction: liveness.alive = false

    Connections {
        target: page.bloc
        function onNoticeChanged() {
            PeopleNotices.show(page.bloc.message)
            if (page.bloc.shouldClose)
                page.closeWith(page.bloc.removedResult())
        }
    }

    // The narrow action flow.
    function openActions() {
        const token = liveness
        AppSheets.show(PersonSheets.actions, page, {}, function(action) {
            if (action === undefined || action === null || !token.alive)
                return
            runAction(action)
        })
    }
    function runAction(action) {
        const token = liveness
        const t = L10n.current
        const person = page.bloc.person
        switch (action) {
        case PersonAction.Rename:
            AppSheets.show(PersonSheets.rename, page, { name: person.name }, function(name) {
                if (typeof name === "string" && token.alive)
                    page.bloc.rename(name, t.peopleRenameError)
            })
            break
        case PersonAction.Cover:
            Navigation.open(PeopleRoutes.personCover, { person: person, familyId: page.bloc.familyId }, function(saved) {
                if (saved && token.alive)
                    page.bloc.updatePerson(saved)
            })
            break
        case PersonAction.Merge:
            page.closeWith(page.bloc.mergeResult())
            break
        case PersonAction.Hide:
            catalog.confirmHide(page, person, function(confirmed) {
                if (confirmed && token.alive)
                    page.bloc.hide(t.peopleHideSuccess, t.peopleHideError)
            })
            break
        case PersonAction.Delete:
            catalog.confirmDelete(page, person, function(confirmed) {
                if (confirmed && token.alive)
                    page.bloc.deletePerson(t.peopleDeleteSuccess, t.peopleDeleteError)
            })
            break
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.bgDeep }
    Item {
        id: topBar
        anchors.top: parent.top
        width: parent.width
        height: 60
        BorderedBackButton {
            objectName: "personDetailBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            hasAction: true
            onActivated: page.closeWith(page.bloc.backResult())
        }
        PeopleBorderedButtonWidget {
            objectName: "personDetailMore"
            visible: page.canEditPeople
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            iconAsset: "assets/vectors/icons/more_horizontal.svg"
            onActivated: page.openActions()
        }
    }
    PersonDetailHeaderWidget {
        id: header
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        person: page.bloc ? page.bloc.person : null
    }
    PersonDetailTabsWidget {
        id: tabs
        anchors.top: header.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        tab: page.bloc ? page.bloc.tab : "photos"
        onChosen: tab => page.bloc.changeTab(tab)
    }
    PersonDetailTabBodyWidget {
        anchors.top: tabs.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bloc: page.bloc
    }
    PersonDetailProcessingOverlayWidget {
        anchors.fill: parent
        processing: page.bloc ? page.bloc.processing : false
    }
}
