import QtQuick
import QtQuick.Controls
import Quillane

// Hides or deletes a person on the desktop once the user has confirmed: a modal square with the
// loader that a click outside or Escape does not close, with a person state holder of its own
// (personal paths in every space). It sends its request once, when it first opens; when the request
// has ended it shows the outcome as a notice and closes. finished(true) after the server confirmed,
// finished(false) otherwise.
Popup {
    id: dialog
    property var person: null
    property bool hide: true
    property bool sent: false
    property bool running: false
    property bool result: false
    readonly property alias bloc: blocProvider.holder
    signal finished(var value)
    objectName: "personProgressDialog"

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    Overlay.modal: Rectangle { color: Theme.barrier }
    background: null
    contentItem: Rectangle {
        implicitWidth: 88
        implicitHeight: 88
        color: Theme.colors.surfaceHi
        radius: Theme.clampRadius(Theme.radius.control, width, height)
        border.width: 1
        border.color: Theme.colors.line
        LoadIndicateWidget {
            anchors.centerIn: parent
            size: 50
        }
    }

    StateHolderProvider {
        id: blocProvider
        type: "PersonDetailBloc"
        argument: ({ person: dialog.person, familyId: null })
    }
    onOpened: {
        if (sent)
            return
        sent = true
        const t = L10n.current
        dialog.bloc.start()
        if (hide)
            dialog.bloc.hide(t.peopleHideSuccess, t.peopleHideError)
        else
            dialog.bloc.deletePerson(t.peopleDeleteSuccess, t.peopleDeleteError)
    }
    Connections {
        target: dialog.bloc
        function onProcessingChanged() {
            if (dialog.bloc.processing) {
                dialog.running = true
                return
            }
            if (!dialog.running)
                return
            dialog.running = false
            PeopleNotices.show(dialog.bloc.message)
            dialog.result = dialog.bloc.shouldClose
            dialog.close()
        }
    }
    onClosed: finished(result)
}
