import QtQuick
import QtQuick.Layouts
import Quillane

// Who is in the family: the heading with the count against the limit (and "Invite" for who may),
// then one row per member; a row the user may manage opens the member actions.
ColumnLayout {
    id: members
    property var rows: []
    property int maxMembers: 10
    property bool canInvite: false
    property bool desktop: true
    signal inviteTapped()
    signal memberTapped(var member)
    objectName: "familyDetailMembers"
    spacing: 8

    FamilyDetailSectionHeaderWidget {
        objectName: "familyDetailMembersHeader"
        Layout.fillWidth: true
        desktop: members.desktop
        title: L10n.current.familyDetailMembersTitle(members.rows.length, members.maxMembers)
        actionLabel: members.canInvite ? L10n.current.familyDetailInvite : ""
        actionName: "familyDetailMembersInvite"
        onActionTapped: members.inviteTapped()
    }
    Repeater {
        model: members.rows
        Item {
            id: row
            required property var modelData
            required property int index
            objectName: "familyDetailMemberRow"
            Layout.fillWidth: true
            implicitHeight: 52
            Rectangle { visible: row.index > 0; width: parent.width; height: 1; color: Theme.colors.lineSoft }
            RowLayout {
                anchors.fill: parent
                spacing: 10
                FamilyAvatarWidget { name: row.modelData.member.username; size: "small" }
                AppText {
                    Layout.fillWidth: true
                    rawText: row.modelData.member.username + (row.modelData.member.isMe ? " · " + L10n.current.familyMemberYou : "")
                    textStyle: Theme.styles.rowTitle
                    maximumLineCount: 1
                }
                FamilyRoleBadgeWidget { roleCode: row.modelData.member.roleCode }
                AppText {
                    visible: members.desktop
                    rawText: row.modelData.usedGb + " " + L10n.current.profileGigabytes
                    textStyle: Theme.styles.trailing
                    color: Theme.colors.textDim
                }
                AppIcon {
                    objectName: "familyDetailMemberManage"
                    visible: row.modelData.manageable
                    name: members.desktop ? "more_horiz" : "chevron_right"
                    size: 18
                }
            }
            TapHandler {
                enabled: row.modelData.manageable
                onTapped: members.memberTapped(row.modelData.member)
            }
        }
    }
}
