import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Quillane

// The space pill at the top of the scoped screens; a tap opens the switcher in a bottom sheet.
Item {
    id: selector
    implicitWidth: Math.min(pill.implicitWidth, 260)
    implicitHeight: 32
    objectName: "archiveScopeSelector"

    readonly property string label: WorkspaceCubit.state.hasFamily && WorkspaceCubit.state.familyNameText !== ""
                                    ? WorkspaceCubit.state.familyNameText : L10n.current.familySwitcherMyArchive

    FamilySwitcherBloc { id: switcher }

    function openSheet() {
        switcher.load()
        sheet.selectedFamilyId = WorkspaceCubit.state.hasFamily ? WorkspaceCubit.state.familyIdValue : null
        sheet.open()
    }

    Rectangle {
        id: pill
        width: selector.width
        height: selector.height
        implicitWidth: pillRow.implicitWidth + 24
        radius: Theme.clampRadius(Theme.radius.pill, width, height)
        color: Theme.colors.goldFade
        border.width: 1
        border.color: Theme.colors.gold
        Row {
            id: pillRow
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 6
            VectorIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: "assets/vectors/icons/lock.svg"
                color: Theme.colors.gold
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, pill.width - 60)
                textStyle: Theme.styles.rowTitle
                rawText: selector.label
                color: Theme.colors.gold
                maximumLineCount: 1
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "keyboard_arrow_down"
                size: 18
                color: Theme.colors.gold
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: selector.openSheet()
        }
    }

    Popup {
        id: sheet
        property var selectedFamilyId: null
        parent: Overlay.overlay
        modal: true
        width: parent ? parent.width : 400
        height: Math.min(parent ? parent.height : 600, sheetBody.implicitHeight + 40)
        x: 0
        y: parent ? parent.height - height : 0
        padding: 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 160 / 255) }
        background: Rectangle {
            color: Theme.colors.surface
            radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
        }
        contentItem: Flickable {
            contentHeight: sheetBody.implicitHeight + 40
            clip: true
            Rectangle {
                x: (parent.width - width) / 2
                y: 10
                width: 40
                height: 4
                radius: 2
                color: Theme.colors.textFaint
            }
            FamilySwitcherContentWidget {
                id: sheetBody
                x: 16
                y: 26
                width: sheet.width - 32
                switcherState: switcher.state
                selectedFamilyId: sheet.selectedFamilyId
                showActions: false
                onArchiveChosen: { WorkspaceCubit.selectPersonal(); sheet.close() }
                onFamilyChosen: (family) => { WorkspaceCubit.selectFamilyEntity(family); sheet.close() }
            }
        }
    }
}
