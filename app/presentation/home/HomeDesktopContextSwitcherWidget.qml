import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Quillane

// Where the user works (the personal archive or a family) and the way to change it, create a family or
// join one. The family list is fetched again each time the menu opens.
Column {
    id: switcherView
    property bool collapsed: false
    property HomeMenuBloc menu
    property FamilySwitcherBloc switcher
    readonly property int familiesSection: 2
    readonly property alias menuOpen: dropdown.opened

    objectName: "contextSwitcher"

    readonly property var scope: WorkspaceCubit.state
    readonly property var families: switcher ? switcher.state.families : []
    readonly property var currentFamily: {
        if (!scope.hasFamily)
            return null
        for (let i = 0; i < families.length; ++i)
            if (Number(families[i].id) === Number(scope.familyIdValue))
                return families[i]
        return null
    }
    readonly property int personalGb: switcher ? switcher.state.personalUsedGb : 0
    readonly property string label: !scope.hasFamily ? L10n.current.familySwitcherMyArchive
                                    : currentFamily ? currentFamily.name
                                    : scope.familyNameText !== "" ? scope.familyNameText
                                    : L10n.current.familySwitcherMyArchive
    readonly property string subtitle: currentFamily
                                       ? L10n.current.familySwitcherFamilySubtitle(currentFamily.storage.usedGb)
                                       : L10n.current.familySwitcherArchiveSubtitle(personalGb)

    function toggleMenu() {
        if (dropdown.opened) {
            dropdown.close()
            return
        }
        if (switcher)
            switcher.load()
        dropdown.open()
    }
    function selectPersonal() {
        WorkspaceCubit.selectPersonal()
        dropdown.close()
    }
    function selectFamily(family) {
        WorkspaceCubit.selectFamilyEntity(family)
        dropdown.close()
    }
    function createFamily() {
        dropdown.close()
        if (menu)
            menu.changeSelectMenu(familiesSection)
        FamiliesEntryIntent.requestOpenCreate()
    }
    function joinFamily() {
        dropdown.close()
        if (menu)
            menu.changeSelectMenu(familiesSection)
        FamiliesEntryIntent.requestOpenInvite()
    }

    AppText {
        visible: !switcherView.collapsed
        leftPadding: 4
        bottomPadding: 8
        textStyle: Theme.styles.eyebrow
        upperCase: true
        rawText: L10n.current.workspaceEyebrow
        color: Theme.colors.textDim
    }

    Rectangle {
        id: trigger
        objectName: "contextSwitcherTrigger"
        width: parent.width
        height: triggerRow.height + 24
        color: Theme.colors.goldFade
        border.width: 1
        border.color: Theme.colors.gold
        radius: Theme.radius.media

        Row {
            id: triggerRow
            x: switcherView.collapsed ? (trigger.width - width) / 2 : 12
            y: 12
            spacing: 12
            Rectangle {
                id: iconBox
                width: 36
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.colors.goldFade
                border.width: 1
                border.color: Theme.colors.gold
                radius: Theme.radius.media
                VectorIcon {
                    anchors.centerIn: parent
                    width: 15
                    height: 15
                    source: "assets/vectors/icons/lock.svg"
                    color: Theme.colors.gold
                }
            }
            Column {
                visible: !switcherView.collapsed
                anchors.verticalCenter: parent.verticalCenter
                width: trigger.width - 24 - iconBox.width - 12 - 8 - 20
                AppText {
                    objectName: "contextSwitcherLabel"
                    width: parent.width
                    textStyle: Theme.styleWith(Theme.styles.bodyMedium, { size: 16, weight: 700, lineHeight: 0 })
                    rawText: switcherView.label
                    color: Theme.colors.gold
                    maximumLineCount: 1
                }
                Item { width: 1; height: 3 }
                AppText {
                    objectName: "contextSwitcherSubtitle"
                    width: parent.width
                    textStyle: Theme.styles.eyebrow
                    upperCase: true
                    rawText: switcherView.subtitle
                    color: Theme.colors.goldDeep
                    maximumLineCount: 1
                }
                Item { width: 1; height: 6; visible: switcherView.currentFamily !== null }
                StorageQuotaWidget {
                    visible: switcherView.currentFamily !== null
                    width: parent.width
                    compact: true
                    usedBytes: switcherView.currentFamily ? switcherView.currentFamily.storage.usedBytes : 0
                    quotaBytes: switcherView.currentFamily ? switcherView.currentFamily.storage.quotaBytes : 0
                }
            }
            Item {
                visible: !switcherView.collapsed
                width: 0
                height: 1
            }
            AppIcon {
                visible: !switcherView.collapsed
                anchors.verticalCenter: parent.verticalCenter
                name: "keyboard_arrow_down"
                size: 20
                color: Theme.colors.gold
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: switcherView.toggleMenu()
        }

        Popup {
            id: dropdown
            objectName: "contextSwitcherMenu"
            y: trigger.height + 4
            padding: 12
            closePolicy: Popup.CloseOnPressOutsideParent | Popup.CloseOnEscape
            // Elevation 8.
            background: Item {
                DropShadow {
                    anchors.fill: menuBackground
                    source: menuBackground
                    verticalOffset: 4
                    radius: 8
                    samples: 17
                    color: Theme.dialogShadow
                    transparentBorder: true
                }
                Rectangle {
                    id: menuBackground
                    anchors.fill: parent
                    color: Theme.colors.background
                    radius: Theme.radius.media
                    border.width: 1
                    border.color: Theme.colors.line
                }
            }
            contentItem: FamilySwitcherContentWidget {
                width: 280
                switcherState: switcherView.switcher ? switcherView.switcher.state : undefined
                selectedFamilyId: switcherView.scope.hasFamily ? switcherView.scope.familyIdValue : null
                showActions: switcherView.collapsed
                onArchiveChosen: switcherView.selectPersonal()
                onFamilyChosen: (family) => switcherView.selectFamily(family)
                onCreateChosen: switcherView.createFamily()
                onJoinChosen: switcherView.joinFamily()
            }
        }
    }

    Item { width: 1; height: 12; visible: !switcherView.collapsed }

    Column {
        visible: !switcherView.collapsed
        width: parent.width
        spacing: 8
        FamilySwitcherActionButtonWidget {
            objectName: "familyAction_create"
            width: parent.width
            label: L10n.current.familiesListNewFamily
            iconAsset: "assets/vectors/icons/plus.svg"
            primary: true
            onTapped: switcherView.createFamily()
        }
        FamilySwitcherActionButtonWidget {
            objectName: "familyAction_join"
            width: parent.width
            label: L10n.current.familySwitcherJoinShort
            iconAsset: "assets/vectors/icons/ic_clan_link.svg"
            onTapped: switcherView.joinFamily()
        }
    }
}
