import QtQuick
import QtQuick.Layouts
import Quillane

// The families section of the desktop home: loads the user's families and shows the loader, the
// welcome (no family yet), the in-place navigator, or an error with a retry.
Item {
    id: entryView
    property int section: 0
    property bool embedded: true

    objectName: "familiesEntryDesktopView"
    readonly property alias entryBloc: bloc

    FamiliesEntryBloc { id: bloc }
    Component.onCompleted: bloc.load()
    Connections {
        target: bloc
        function onStateChanged() {
            if (bloc.state.isFailure)
                FamilyNotices.show(bloc.state.errorMessage)
            // A request from the space switcher is dropped: the welcome offers its own ways in.
            if (bloc.state.isEmpty)
                FamiliesEntryIntent.takePending()
        }
    }
    // While the welcome is shown, a request of the space switcher runs the welcome's own way in; it
    // is taken, so it never reopens a form once a family exists.
    function runRequestOnWelcome() {
        const welcome = welcomeLoader.item
        const pending = FamiliesEntryIntent.takePending()
        if (!welcome)
            return
        if (pending === "create")
            welcome.create()
        else if (pending === "invite")
            welcome.join()
    }
    Connections {
        target: FamiliesEntryIntent
        enabled: bloc.state.isEmpty
        function onOpenCreateRequested() { entryView.runRequestOnWelcome() }
        function onOpenInviteRequested() { entryView.runRequestOnWelcome() }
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
        sourceComponent: FamilyWelcomeDesktopView { entryBloc: bloc }
    }
    Loader {
        anchors.fill: parent
        active: bloc.state.hasFamilies
        sourceComponent: FamiliesDesktopNavigatorWidget { entryBloc: bloc }
    }
    FamiliesLoadErrorWidget {
        objectName: "familiesLoadError"
        anchors.centerIn: parent
        visible: bloc.state.isFailure
        onRetryRequested: bloc.load()
    }
}
