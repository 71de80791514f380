import QtQuick
import Quillane

// The desktop people header: the title (or the merge selection's) with the count line, and at the
// right the search field, the sort button, the merge button (with the people-editing right) and the
// help; in selection mode Cancel and the merge button instead. While loading, after a failure and
// with nobody only the title shows.
Item {
    id: header
    property int peopleCount: 0
    property bool hasPeople: false
    property bool selectionMode: false
    property int selectedCount: 0
    property string searchQuery: ""
    property string sortMode: "byCount"
    property bool canEditPeople: false
    signal searchChanged(string text)
    signal sortChosen(string mode)
    signal enterSelection()
    signal leaveSelection()
    signal merge()
    objectName: "peopleDesktopHeader"
    implicitHeight: 88

    function openSortMenu(anchor) {
        const options = [
            { value: "byCount", label: L10n.current.peopleSortByCount, selected: header.sortMode === "byCount" },
            { value: "byName", label: L10n.current.peopleSortByName, selected: header.sortMode === "byName" }
        ]
        return DesktopMenus.showDesktopDropdownMenu(options, anchor, function(value) {
            if (value !== undefined)
                header.sortChosen(value)
        })
    }

    Column {
        anchors.left: parent.left
        anchors.right: actions.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppText {
            objectName: "peopleTitle"
            width: parent.width
            rawText: header.selectionMode ? L10n.current.peopleMergeSelectTitle + " " + L10n.current.peopleMergeSelectSubtitle
                                          : L10n.current.peopleTitle
            textStyle: Theme.styles.display
        }
        AppText {
            objectName: "peopleCountLine"
            visible: header.hasPeople
            rawText: header.selectionMode ? L10n.current.peopleMergeCta(header.selectedCount)
                                          : L10n.current.peopleHiddenCount(header.peopleCount)
            upperCase: true
            textStyle: Theme.styles.eyebrow
            color: Theme.colors.gold
        }
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        visible: header.hasPeople

        // In selection mode.
        PeopleBorderedButtonWidget {
            objectName: "peopleSelectionCancel"
            visible: header.selectionMode
            anchors.verticalCenter: parent.verticalCenter
            iconAsset: "assets/vectors/icons/close.svg"
            label: L10n.current.commonCancel
            onActivated: header.leaveSelection()
        }
        DesktopDialogPrimaryButton {
            objectName: "peopleMergeButton"
            visible: header.selectionMode
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 36
            label: L10n.current.peopleMergeCta(header.selectedCount)
            buttonEnabled: header.selectedCount >= 2
            onActivated: header.merge()
        }

        // Outside selection mode. The field is made anew each time, holding the current search.
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: !header.selectionMode
            visible: active
            sourceComponent: Component {
                PeopleSearchFieldWidget {
                    CoachMark.key: CoachMarkKeys.peopleDesktopSearchKey
                    width: 240
                    Component.onCompleted: text = header.searchQuery
                    onEdited: value => header.searchChanged(value)
                }
            }
        }
        PeopleBorderedButtonWidget {
            id: sortButton
            objectName: "peopleSortButton"
            CoachMark.key: CoachMarkKeys.peopleDesktopSortKey
            visible: !header.selectionMode
            anchors.verticalCenter: parent.verticalCenter
            iconName: "sort"
            onActivated: header.openSortMenu(sortButton)
        }
        PeopleBorderedButtonWidget {
            objectName: "peopleEnterMerge"
            visible: !header.selectionMode && header.canEditPeople
            anchors.verticalCenter: parent.verticalCenter
            iconAsset: "assets/vectors/icons/ic_move_transfer.svg"
            label: L10n.current.peopleMergeTitle
            onActivated: header.enterSelection()
        }
        CoachMarkHelpButtonWidget {
            objectName: "peopleHelpButton"
            visible: !header.selectionMode
            anchors.verticalCenter: parent.verticalCenter
            size: 36
            targets: function() {
                return [
                    { key: CoachMarkKeys.peopleDesktopSearchKey, title: L10n.current.coachPeopleSearchTitle, body: L10n.current.coachPeopleSearchDesc, circular: false },
                    { key: CoachMarkKeys.peopleDesktopSortKey, title: L10n.current.coachPeopleSortTitle, body: L10n.current.coachPeopleSortDesc, circular: false }
                ]
            }
        }
    }
}
