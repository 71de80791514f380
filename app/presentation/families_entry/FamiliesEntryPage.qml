import QtQuick
import QtQuick.Layouts
import Quillane

// The families tab on narrow windows: the loader, the welcome page, the list page, or an error with
// a retry, each over the whole page. Under the desktop sidebar a narrow section also answers the
// space switcher's create and join as the desktop section does: a request made before is dropped by
// the welcome and taken by the list; one made while either is shown runs that page's own way in.
Item {
    id: page
    objectName: "familiesEntryPage"
    readonly property alias entryBloc: bloc

    FamiliesEntryBloc { id: bloc }
    Component.onCompleted: bloc.load()
    Connections {
        target: bloc
        function onStateChanged() {
            if (bloc.state.isFailure)
                FamilyNotices.show(bloc.state.errorMessage)
            if (bloc.state.isEmpty)
                FamiliesEntryIntent.takePending()
        }
    }
    function takeRequest() {
        const shown = bloc.state.isEmpty ? welcomeLoader.item : bloc.state.hasFamilies ? listLoader.item : null
        if (!shown)
            return
        const pending = FamiliesEntryIntent.takePending()
        if (pending === "create")
            shown.create()
        else if (pending === "invite")
            shown.join()
    }
    Connections {
        target: FamiliesEntryIntent
        function onOpenCreateRequested() { page.takeRequest() }
        function onOpenInviteRequested() { page.takeRequest() }
    }

    LoadIndicateWidget {
        anchors.centerIn: parent
        size: 50
        visible: bloc.state.isBusy
    }
    Loader {
        id: welcomeLoader
        anchors.fill: parent
        active: bloc.state.isEmpty
        sourceComponent: FamilyWelcomePage { entryBloc: bloc }
    }
    Loader {
        id: listLoader
        anchors.fill: parent
        active: bloc.state.hasFamilies
        sourceComponent: FamiliesListPage {}
        onLoaded: page.takeRequest()
    }
    FamiliesLoadErrorWidget {
        objectName: "familiesLoadError"
        anchors.centerIn: parent
        visible: bloc.state.isFailure
        onRetryRequested: bloc.load()
    }
}
