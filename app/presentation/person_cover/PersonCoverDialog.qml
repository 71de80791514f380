import QtQuick
import Quillane

// The desktop cover picker of a person: the faces grid in the dialog frame, Cancel and "Set as
// cover" (enabled once a face is picked, its loader while the request runs, when the dialog cannot
// be closed). A failure shows its notice and keeps the picker open with the pick. finished(person)
// gives the person as the server returned it after the change, or undefined when it was closed
// otherwise.
DesktopDialog {
    id: dialog
    property var person: null
    property var familyId: null
    property var result: undefined
    readonly property alias cubit: cubitProvider.holder
    signal finished(var value)
    objectName: "personCoverDialog"
    title: L10n.current.peopleCoverTitle
    maximumWidth: 560
    bodyHeight: 420
    dismissible: !(dialog.cubit && dialog.cubit.submitting)

    StateHolderProvider {
        id: cubitProvider
        type: "PersonCoverCubit"
        argument: ({ personId: dialog.person ? dialog.person.id : 0, familyId: dialog.familyId })
    }
    Component.onCompleted: cubit.load()
    onClosed: finished(result)
    Connections {
        target: dialog.cubit
        function onNoticeChanged() {
            PeopleNotices.show(dialog.cubit.message)
            if (dialog.cubit.savedPerson) {
                dialog.result = dialog.cubit.savedPerson
                dialog.close()
            }
        }
    }

    body: Component {
        PersonCoverGridWidget { cubit: dialog.cubit }
    }
    actions: Component {
        Item {
            implicitHeight: confirm.implicitHeight
            Row {
                anchors.right: parent.right
                spacing: 12
                DesktopDialogSecondaryButton {
                    objectName: "personCoverCancel"
                    label: L10n.current.commonCancel
                    enabled: dialog.dismissible
                    onActivated: dialog.close()
                }
                DesktopDialogPrimaryButton {
                    id: confirm
                    objectName: "personCoverConfirm"
                    label: L10n.current.peopleCoverCta
                    buttonEnabled: dialog.cubit !== null && dialog.cubit.selectedFaceId !== null
                                   && dialog.cubit.selectedFaceId !== undefined
                    loading: dialog.cubit ? dialog.cubit.submitting : false
                    onActivated: dialog.cubit.confirm(L10n.current.peopleCoverError)
                }
            }
        }
    }
}
