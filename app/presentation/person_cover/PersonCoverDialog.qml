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
    readonly property alias cubit: cover
    signal finished(var value)
    objectName: "personCoverDialog"
    title: L10n.current.peopleCoverTitle
    maximumWidth: 560
    bodyHeight: 420
    dismissible: !cover.submitting

    PersonCoverCubit { id: cover }
    Component.onCompleted: {
        cover.personId = person.id
        cover.familyId = familyId
        cover.load()
    }
    onClosed: finished(result)
    Connections {
        target: cover
        function onNoticeChanged() {
            PeopleNotices.show(cover.message)
            if (cover.savedPerson) {
                dialog.result = cover.savedPerson
                dialog.close()
            }
        }
    }

    body: Component {
        PersonCoverGridWidget { cubit: cover }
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
                    buttonEnabled: cover.selectedFaceId !== null && cover.selectedFaceId !== undefined
                    loading: cover.submitting
                    onActivated: cover.confirm(L10n.current.peopleCoverError)
                }
            }
        }
    }
}
