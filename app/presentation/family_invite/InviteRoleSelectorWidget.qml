import QtQuick
import QtQuick.Layouts
import Quillane

// One role option per role, in the given order; the one with the selected code is marked. A tap
// reports the role's code.
ColumnLayout {
    id: selector
    property var roles: []
    property string selectedCode
    signal roleChosen(string code)

    spacing: 8

    function subtitleOf(code) {
        if (code === "admin")
            return L10n.current.familyMemberActionsRoleAdminDesc
        if (code === "member_full")
            return L10n.current.familyMemberActionsRoleMemberDesc
        if (code === "member_view")
            return L10n.current.familyMemberActionsRoleViewerDesc
        return ""
    }
    function iconOf(code) {
        if (code === "owner")
            return "assets/vectors/icons/ic_crown.svg"
        if (code === "admin")
            return "assets/vectors/icons/ic_shield.svg"
        return "assets/vectors/icons/user.svg"
    }

    Repeater {
        model: selector.roles
        FamilyRoleOptionWidget {
            objectName: "inviteRole_" + modelData.code
            Layout.fillWidth: true
            title: modelData.name
            subtitle: selector.subtitleOf(modelData.code)
            icon: selector.iconOf(modelData.code)
            selected: modelData.code === selector.selectedCode
            onTapped: selector.roleChosen(modelData.code)
        }
    }
}
