import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillane

// Another member's role, and (with canRemove) removing the member after a confirmation. Closes with
// "roleUpdated" or "removed"; a refusal shows its message as a notice and the sheet stays.
AppBottomSheet {
    id: sheet
    property real familyId: 0
    property var member
    property bool canRemove: false
    readonly property alias bloc: actionsBloc

    objectName: "familyMemberActionsSheet"
    maxHeightFraction: 0.9

    FamilyMemberActionsBloc {
        id: actionsBloc
        familyId: sheet.familyId
        userId: sheet.member ? sheet.member.userId : 0
        initialRoleCode: sheet.member ? sheet.member.roleCode : ""
    }
    Component.onCompleted: FamilyMemberActions.ensureCatalog()
    Connections {
        target: actionsBloc
        function onStateChanged() {
            const status = actionsBloc.state.statusName
            if (status === "roleUpdated" || status === "removed")
                sheet.closeWith(status)
            else if (status === "failure")
                FamilyNotices.show(actionsBloc.state.errorMessage !== "" ? actionsBloc.state.errorMessage
                                                                       : L10n.current.familyMemberActionsError)
        }
    }

    function confirmRemove() {
        const name = sheet.member ? sheet.member.username : ""
        AppDialogs.show([
            { label: L10n.current.commonCancel, value: false, primary: false, destructive: false, enabled: true },
            { label: L10n.current.familyMemberActionsRemoveConfirmAction, value: true, primary: true, destructive: true, enabled: true }
        ], sheet.parent, L10n.current.familyMemberActionsRemoveConfirmBody,
           L10n.current.familyMemberActionsRemoveConfirmTitle(name), {}, function(value) {
            // The sheet may have closed meanwhile.
            if (value === true && sheet.visible)
                actionsBloc.remove()
        })
    }

    Item {
        width: parent.width
        implicitHeight: column.implicitHeight
        height: column.implicitHeight

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            AppSheetGrabber { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 12 }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 16
                spacing: 12
                FamilyAvatarWidget { name: sheet.member ? sheet.member.username : ""; size: "medium" }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    AppText {
                        objectName: "memberActionsName"
                        Layout.fillWidth: true
                        rawText: sheet.member ? sheet.member.username : ""
                        textStyle: Theme.styles.h3
                        color: Theme.colors.text
                        elide: Text.ElideRight
                    }
                    AppText {
                        Layout.fillWidth: true
                        rawText: sheet.member ? sheet.member.roleName : ""
                        textStyle: Theme.styles.bodySm
                        color: Theme.colors.textDim
                        elide: Text.ElideRight
                    }
                }
                AppSheetCloseChip {
                    objectName: "memberActionsClose"
                    label: L10n.current.familyMemberActionsClose
                    onClicked: sheet.close()
                }
            }
            AppText {
                Layout.leftMargin: 20
                Layout.topMargin: 22
                rawText: L10n.current.familyMemberActionsRolesTitle
                upperCase: true
                textStyle: Theme.styles.eyebrow
                color: Theme.colors.gold
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 10
                spacing: 8
                Repeater {
                    model: FamilyMemberActions.selectableRoles
                    FamilyRoleOptionWidget {
                        objectName: "memberRole_" + modelData.code
                        Layout.fillWidth: true
                        roleCode: modelData.code
                        title: modelData.name
                        selected: modelData.code === actionsBloc.state.selectedRoleCode
                        onTapped: actionsBloc.changeRole(modelData.code)
                    }
                }
            }
            AbstractButton {
                id: removeButton
                objectName: "memberActionsRemove"
                visible: sheet.canRemove
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 20
                implicitHeight: 44
                focusPolicy: Qt.TabFocus
                onClicked: sheet.confirmRemove()
                background: Rectangle {
                    radius: Theme.radius.button
                    color: Theme.colors.dangerSoft
                    border.width: 1
                    border.color: Theme.colors.danger
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        VectorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            source: "assets/vectors/icons/trash.svg"
                            color: Theme.colors.danger
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            rawText: L10n.current.familyMemberActionsRemove
                            upperCase: true
                            textStyle: Theme.styles.buttonGold
                            color: Theme.colors.danger
                        }
                    }
                }
            }
            AppText {
                visible: sheet.canRemove
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 8
                horizontalAlignment: Text.AlignHCenter
                rawText: L10n.current.familyMemberActionsRemoveHint
                textStyle: Theme.styles.caption
                color: Theme.colors.textDim
                wrapMode: Text.Wrap
            }
            Item { Layout.preferredHeight: 24 }
        }

        // While a request runs the sheet is dimmed and takes no taps.
        AppBusyLayer {
            objectName: "memberActionsBusy"
            anchors.fill: parent
            visible: actionsBloc.state.isSubmitting
        }
    }
}
