import QtQuick
import QtQuick.Controls
import Quillane

// The merge's first step: a search field, the hint, and the people to choose the one that stays.
// The field shows the query kept from an earlier visit of the step, so the list always matches what
// the field says; a target the query hides stays the target.
Item {
    id: step
    property PersonMergeBloc bloc: null
    objectName: "personMergeTargetList"

    PeopleSearchFieldWidget {
        id: search
        objectName: "personMergeSearch"
        x: 20
        y: 16
        width: parent.width - 40
        Component.onCompleted: text = step.bloc ? step.bloc.searchQuery : ""
        onEdited: text => step.bloc.changeSearch(text)
    }
    AppText {
        id: hint
        anchors.top: search.bottom
        anchors.topMargin: 12
        x: 20
        width: parent.width - 40
        wrapMode: Text.Wrap
        rawText: L10n.current.peopleMergeChooseTarget
        textStyle: Theme.styles.bodySm
        color: Theme.colors.textDim
    }
    ListView {
        id: list
        objectName: "personMergePeople"
        anchors.top: hint.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        spacing: 8
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        model: step.bloc ? step.bloc.filteredPeople : null
        ScrollBar.vertical: AppScrollBar {}
        delegate: Item {
            id: entry
            required property var person
            required property double personId
            width: list.width
            height: row.height
            PersonMergePersonRowWidget {
                id: row
                x: 20
                width: entry.width - 40
                height: implicitHeight
                person: entry.person
                selected: step.bloc !== null && step.bloc.targetId === entry.personId
                onTapped: step.bloc.selectTarget(entry.personId)
            }
        }
    }
}
