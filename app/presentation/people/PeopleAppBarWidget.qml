import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The narrow people bar in three forms: selection (close, title, selected count), search (the field,
// focused at once, and Cancel), plain (back, title with the people count, and with people the sort,
// search and help buttons). Without a state holder (AI features off) only back and the title.
Item {
    id: bar
    property PeopleBloc bloc: null
    // The search form is the bar's own; Cancel is the only way back to the plain form.
    property bool searchMode: false
    signal back()
    objectName: "peopleAppBar"
    implicitHeight: 64

    readonly property bool selectionForm: bloc !== null && bloc.selectionMode
    readonly property bool searchForm: !selectionForm && searchMode && bloc !== null
    readonly property bool hasPeople: bloc !== null && bloc.hasPeople

    function openSortSheet() {
        const holder = bloc
        return AppSheets.show(PeopleSortSheet.sheet, bar, { current: holder.sortMode }, function(mode) {
            if (mode !== undefined)
                holder.changeSort(mode)
        })
    }
    function cancelSearch() {
        searchMode = false
        bloc.changeSearch("")
    }

    // Selection form.
    Item {
        anchors.fill: parent
        visible: bar.selectionForm
        PeopleBorderedButtonWidget {
            id: closeSelection
            objectName: "peopleSelectionClose"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            iconAsset: "assets/vectors/icons/close.svg"
            onActivated: bar.bloc.toggleSelectionMode(false)
        }
        Column {
            anchors.centerIn: parent
            spacing: 2
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                rawText: L10n.current.peopleMergeSelectTitle
                textStyle: Theme.styles.h3
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                rawText: L10n.current.peopleMergeSelectSubtitle
                textStyle: Theme.styles.caption
                color: Theme.colors.textDim
            }
        }
        AppText {
            objectName: "peopleSelectedCount"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            rawText: bar.bloc ? String(bar.bloc.selectedCount) : ""
            textStyle: Theme.styles.h3
            color: Theme.colors.gold
        }
    }

    // Search form.
    Loader {
        anchors.fill: parent
        active: bar.searchForm
        visible: active
        sourceComponent: Component {
            Item {
                PeopleSearchFieldWidget {
                    id: field
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.right: cancel.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.bloc.searchQuery
                    onEdited: value => bar.bloc.changeSearch(value)
                    Component.onCompleted: field.field.forceActiveFocus()
                }
                AbstractButton {
                    id: cancel
                    objectName: "peopleSearchCancel"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: cancelText.implicitWidth + 16
                    implicitHeight: 36
                    focusPolicy: Qt.NoFocus
                    onClicked: bar.cancelSearch()
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    background: null
                    contentItem: AppText {
                        id: cancelText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        rawText: L10n.current.commonCancel
                        textStyle: Theme.styles.bodyMedium
                        color: Theme.colors.gold
                    }
                }
            }
        }
    }

    // Plain form.
    Item {
        anchors.fill: parent
        visible: !bar.selectionForm && !bar.searchForm
        BorderedBackButton {
            objectName: "peopleBack"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            hasAction: true
            onActivated: bar.back()
        }
        Column {
            anchors.centerIn: parent
            spacing: 2
            AppText {
                objectName: "peopleBarTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                rawText: L10n.current.peopleTitle
                textStyle: Theme.styleWith(Theme.styles.h2, { size: 20 })
            }
            AppText {
                objectName: "peopleBarCount"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: bar.hasPeople
                rawText: bar.bloc ? L10n.current.peopleHiddenCount(bar.bloc.peopleCount) : ""
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            visible: bar.hasPeople
            PeopleBorderedButtonWidget {
                id: sortButton
                objectName: "peopleSortButton"
                CoachMark.key: CoachMarkKeys.peopleSortKey
                iconName: "sort"
                onActivated: bar.openSortSheet()
            }
            PeopleBorderedButtonWidget {
                objectName: "peopleSearchButton"
                CoachMark.key: CoachMarkKeys.peopleSearchKey
                iconName: "search"
                onActivated: bar.searchMode = true
            }
            CoachMarkHelpButtonWidget {
                objectName: "peopleHelpButton"
                size: 36
                targets: function() {
                    return [
                        { key: CoachMarkKeys.peopleSortKey, title: L10n.current.coachPeopleSortTitle, body: L10n.current.coachPeopleSortDesc, circular: true },
                        { key: CoachMarkKeys.peopleSearchKey, title: L10n.current.coachPeopleSearchTitle, body: L10n.current.coachPeopleSearchDesc, circular: true }
                    ]
                }
            }
        }
    }
}
