import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillane

// The desktop rename of a person, with a person state holder of its own (personal paths in every
// space): the name field (focused, starting with the current name; Enter saves), "Reset name",
// Cancel and Save. Save shows its loader and takes no clicks while the request runs, and the dialog
// cannot be closed meanwhile. A failure shows its notice and keeps the dialog with the typed text;
// success closes it. finished(person) gives the renamed personEntity, or undefined when it was
// closed otherwise.
DesktopDialog {
    id: dialog
    property var person: null
    property var result: undefined
    readonly property alias bloc: blocProvider.holder
    // What the field holds now.
    property string typed: person ? person.name : ""
    // The name field, focused once the dialog is open.
    property Item nameField: null
    signal finished(var value)
    objectName: "personRenameDialog"
    title: L10n.current.peopleRenameTitle
    maximumWidth: 460
    dismissible: !(dialog.bloc && dialog.bloc.processing)

    StateHolderProvider {
        id: blocProvider
        type: "PersonDetailBloc"
        argument: ({ person: dialog.person, familyId: null })
    }
    Component.onCompleted: bloc.start()
    onClosed: finished(result)
    onOpened: if (nameField) nameField.field.forceActiveFocus()

    function save() {
        if (!dialog.bloc.processing)
            dialog.bloc.rename(dialog.typed.trim(), L10n.current.peopleRenameError)
    }
    Connections {
        target: dialog.bloc
        function onProcessingChanged() {
            if (dialog.bloc.processing)
                return
            if (dialog.bloc.message !== "") {
                PeopleNotices.show(dialog.bloc.message)
            } else if (dialog.bloc.hasChanged) {
                dialog.result = dialog.bloc.person
                dialog.close()
            }
        }
    }

    body: Component {
        ColumnLayout {
            spacing: 0
            GlowingTextField {
                id: field
                objectName: "personRenameField"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 20
                label: L10n.current.peopleRenameHint
                field.placeholderText: L10n.current.peopleRenameHint
                field.placeholderTextColor: Theme.colors.textFaint
                Component.onCompleted: {
                    text = dialog.typed
                    dialog.nameField = field
                }
                onEdited: text => dialog.typed = text
                onAccepted: dialog.save()
            }
            AppText {
                objectName: "personRenameReset"
                Layout.leftMargin: 24
                Layout.topMargin: 12
                Layout.bottomMargin: 20
                rawText: L10n.current.peopleRenameReset
                textStyle: Theme.styles.bodyMedium
                color: Theme.colors.gold
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        field.text = ""
                        dialog.typed = ""
                    }
                }
            }
        }
    }
    actions: Component {
        Item {
            implicitHeight: save.implicitHeight
            Row {
                anchors.right: parent.right
                spacing: 12
                DesktopDialogSecondaryButton {
                    objectName: "personRenameCancel"
                    label: L10n.current.commonCancel
                    enabled: dialog.dismissible
                    onActivated: dialog.close()
                }
                DesktopDialogPrimaryButton {
                    id: save
                    objectName: "personRenameSave"
                    label: L10n.current.peopleRenameSave
                    loading: dialog.bloc ? dialog.bloc.processing : false
                    onActivated: dialog.save()
                }
            }
        }
    }
}
