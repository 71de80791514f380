import QtQuick
import Quillane

// The switcher's list: the personal archive, the user's families, and optionally create and join.
Column {
    id: content
    property var switcherState
    // The selected family id; undefined or null for the personal archive.
    property var selectedFamilyId
    property bool showActions: false
    signal archiveChosen()
    signal familyChosen(var family)
    signal createChosen()
    signal joinChosen()

    objectName: "familySwitcherContent"
    spacing: 6
    readonly property bool waiting: !switcherState || switcherState.isInitial
                                    || (switcherState.isLoading && switcherState.familyCount === 0)
    readonly property bool personalSelected: selectedFamilyId === undefined || selectedFamilyId === null

    Item {
        width: parent.width
        height: 120
        visible: content.waiting
        LoadIndicateWidget {
            anchors.centerIn: parent
            size: 40
        }
    }
    FamilySwitcherArchiveItemWidget {
        visible: !content.waiting
        width: parent.width
        usedGb: content.switcherState ? content.switcherState.personalUsedGb : 0
        selected: content.personalSelected
        onTapped: content.archiveChosen()
    }
    AppText {
        visible: !content.waiting && content.switcherState.familyCount > 0
        leftPadding: 4
        topPadding: 8
        textStyle: Theme.styles.eyebrow
        upperCase: true
        rawText: L10n.current.familiesListTitle
        color: Theme.colors.textDim
    }
    Repeater {
        model: content.waiting ? [] : content.switcherState.families
        FamilySwitcherItemWidget {
            required property var modelData
            width: content.width
            family: modelData
            selected: !content.personalSelected && Number(content.selectedFamilyId) === Number(modelData.id)
            onTapped: content.familyChosen(modelData)
        }
    }
    Item { width: 1; height: 4; visible: content.showActions }
    FamilySwitcherActionButtonWidget {
        visible: content.showActions
        width: parent.width
        label: L10n.current.familySwitcherCreate
        iconAsset: "assets/vectors/icons/plus.svg"
        primary: true
        onTapped: content.createChosen()
    }
    FamilySwitcherActionButtonWidget {
        visible: content.showActions
        width: parent.width
        label: L10n.current.familyWelcomeJoin
        iconAsset: "assets/vectors/icons/ic_clan_link.svg"
        onTapped: content.joinChosen()
    }
}
