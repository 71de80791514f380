import QtQuick
import Quillane

// The desktop merge of the selected people: choose the person that stays, then confirm; the
// dialog cannot be closed while the merges run. Success shows "People merged" and closes it.
// finished(true) when any person was merged (also when a later one failed and the dialog was then
// closed: the people list behind is out of date), undefined otherwise.
DesktopDialog {
    id: dialog
    // personEntity values, in the people list's order.
    property var people: []
    readonly property alias bloc: blocProvider.holder
    signal finished(var value)
    objectName: "personMergeDialog"
    title: dialog.bloc && dialog.bloc.step === "confirm" ? L10n.current.peopleMergeConfirmTitle : L10n.current.peopleMergeTitle
    maximumWidth: 560
    bodyHeight: 420
    dismissible: !(dialog.bloc && dialog.bloc.submitting)

    StateHolderProvider { id: blocProvider; type: "PersonMergeBloc"; argument: dialog.people }
    onClosed: finished(dialog.bloc && (dialog.bloc.mergedAny || dialog.bloc.success) ? true : undefined)
    Connections {
        target: dialog.bloc
        function onNoticeChanged() {
            PeopleNotices.show(dialog.bloc.message)
            if (dialog.bloc.success) {
                PeopleNotices.show(L10n.current.peopleMergeSuccess)
                dialog.close()
            }
        }
    }

    body: Component {
        Item {
            PersonMergeTargetListWidget {
                anchors.fill: parent
                visible: !(dialog.bloc && dialog.bloc.step === "confirm")
                bloc: dialog.bloc
            }
            PersonMergeConfirmWidget {
                anchors.fill: parent
                visible: dialog.bloc !== null && dialog.bloc.step === "confirm"
                bloc: dialog.bloc
            }
        }
    }
    actions: Component {
        PersonMergeDialogFooterWidget {
            bloc: dialog.bloc
            onCancelled: dialog.close()
        }
    }
}
