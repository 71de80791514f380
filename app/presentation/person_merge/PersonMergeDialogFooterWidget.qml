import QtQuick
import Quillane

// The buttons of the desktop merge dialog. Choosing the target: Cancel (cancelled()) and Next,
// enabled once a target is chosen. Confirming: Back, disabled while the merges run, and Merge,
// with its loader (and no clicks) meanwhile.
Item {
    id: footer
    property PersonMergeBloc bloc: null
    readonly property bool confirming: bloc !== null && bloc.step === "confirm"
    readonly property bool submitting: bloc !== null && bloc.submitting
    signal cancelled()
    objectName: "personMergeFooter"
    implicitHeight: primary.implicitHeight

    Row {
        anchors.right: parent.right
        spacing: 12
        DesktopDialogSecondaryButton {
            objectName: footer.confirming ? "personMergeBack" : "personMergeCancel"
            label: footer.confirming ? L10n.current.commonBack : L10n.current.commonCancel
            enabled: !footer.submitting
            onActivated: {
                if (footer.confirming)
                    footer.bloc.back()
                else
                    footer.cancelled()
            }
        }
        DesktopDialogPrimaryButton {
            id: primary
            objectName: footer.confirming ? "personMergeConfirmButton" : "personMergeNext"
            label: footer.confirming ? L10n.current.peopleMergeConfirmCta : L10n.current.peopleMergeNext
            buttonEnabled: footer.confirming || (footer.bloc !== null && footer.bloc.hasTarget)
            loading: footer.submitting
            onActivated: {
                if (footer.confirming)
                    footer.bloc.confirm(L10n.current.peopleMergeError)
                else
                    footer.bloc.next()
            }
        }
    }
}
