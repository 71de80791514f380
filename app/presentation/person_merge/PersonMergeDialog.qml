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
    readonly property alias bloc: merge
    signal finished(var value)
    objectName: "personMergeDialog"
    title: merge.step === "confirm" ? L10n.current.peopleMergeConfirmTitle : L10n.current.peopleMergeTitle
    maximumWidth: 560
    bodyHeight: 420
    dismissible: !merge.submitting

    PersonMergeBloc { id: merge }
    Component.onCompleted: merge.people = people
    onClosed: finished(merge.mergedAny || merge.success ? true : undefined)
    Connections {
        target: merge
        function onNoticeChanged() {
            PeopleNotices.show(merge.message)
            if (merge.success) {
                PeopleNotices.show(L10n.current.peopleMergeSuccess)
                dialog.close()
            }
        }
    }

    body: Component {
        Item {
            PersonMergeTargetListWidget {
                anchors.fill: parent
                visible: merge.step !== "confirm"
                bloc: merge
            }
            PersonMergeConfirmWidget {
                anchors.fill: parent
                visible: merge.step === "confirm"
                bloc: merge
            }
        }
    }
    actions: Component {
        PersonMergeDialogFooterWidget {
            bloc: merge
            onCancelled: dialog.close()
        }
    }
}
