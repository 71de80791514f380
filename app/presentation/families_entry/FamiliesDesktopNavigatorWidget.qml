import QtQuick
import Quillane

// The families section in place: exactly one of the join view, the create view, a family's detail
// or the list, tested in that order. It takes a request of the space switcher when it is made and on
// each new request; Back from any view asks the entry to load again.
Item {
    id: navigator
    required property FamiliesEntryBloc entryBloc
    property real familyId: 0 // 0: no family open
    property bool joinOpen: false
    property bool createOpen: false
    readonly property string shownView: joinOpen ? "join" : createOpen ? "create" : familyId > 0 ? "detail" : "list"

    readonly property url joinView: Qt.resolvedUrl("../family_invite/FamilyInviteDesktopView.qml")

    objectName: "familiesDesktopNavigator"

    function takeRequest() {
        const pending = FamiliesEntryIntent.takePending()
        if (pending === "invite")
            openJoin()
        else if (pending === "create")
            openCreate()
    }
    function openFamily(id) { joinOpen = false; createOpen = false; familyId = id }
    function openCreate() { familyId = 0; joinOpen = false; createOpen = true }
    function openJoin() { familyId = 0; createOpen = false; joinOpen = true }
    function back() {
        familyId = 0
        joinOpen = false
        createOpen = false
        entryBloc.load()
    }

    Component.onCompleted: takeRequest()
    Connections {
        target: FamiliesEntryIntent
        function onOpenCreateRequested() { navigator.takeRequest() }
        function onOpenInviteRequested() { navigator.takeRequest() }
    }

    Loader {
        id: joinLoader
        anchors.fill: parent
        active: navigator.shownView === "join"
        source: navigator.joinView
        onLoaded: if (item.title !== undefined) item.title = L10n.current.familyWelcomeJoin
        Connections {
            target: joinLoader.item
            ignoreUnknownSignals: true
            function onBackRequested() { navigator.back() }
            // The join view reports the joined family's id.
            function onJoined(id) { navigator.openFamily(id) }
        }
    }
    Loader {
        anchors.fill: parent
        active: navigator.shownView === "create"
        sourceComponent: CreateFamilyDesktopView {
            onBackRequested: navigator.back()
            onCreated: function(family) { navigator.openFamily(family.id) }
        }
    }
    Loader {
        anchors.fill: parent
        active: navigator.shownView === "detail"
        sourceComponent: FamilyDetailDesktopView {
            familyId: navigator.familyId
            onBackRequested: navigator.back()
        }
    }
    Loader {
        anchors.fill: parent
        active: navigator.shownView === "list"
        sourceComponent: FamiliesListDesktopView {
            onOpenRequested: function(family) { navigator.openFamily(family.id) }
            onJoinRequested: navigator.openJoin()
            onCreateRequested: navigator.openCreate()
        }
    }
}
