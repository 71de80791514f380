import QtQuick
import QtQuick.Controls
import Quillane

// The hidden people of a space in the desktop dialog frame. "Done" closes it with whether any "Show"
// was pressed (whatever came of it); the close button, Escape and a click outside close it with
// nothing. finished(value) reports that once the dialog has closed.
DesktopDialog {
    id: dialog
    property var familyId: null
    property bool showPressed: false
    property var result: undefined
    readonly property alias bloc: blocProvider.holder
    signal finished(var value)
    objectName: "peopleHiddenDialog"

    title: L10n.current.peopleHiddenTitle
    maximumWidth: 520
    bodyHeight: 420

    StateHolderProvider { id: blocProvider; type: "PeopleHiddenBloc"; argument: dialog.familyId }
    Component.onCompleted: bloc.start()
    onClosed: finished(result)

    body: Component {
        PeopleHiddenListWidget {
            bloc: dialog.bloc
            onShowPressed: dialog.showPressed = true
        }
    }
    actions: Component {
        Item {
            implicitHeight: done.implicitHeight
            DesktopDialogPrimaryButton {
                id: done
                objectName: "peopleHiddenDone"
                anchors.right: parent.right
                label: L10n.current.peopleHiddenDone
                onActivated: {
                    dialog.result = dialog.showPressed
                    dialog.close()
                }
            }
        }
    }
}
