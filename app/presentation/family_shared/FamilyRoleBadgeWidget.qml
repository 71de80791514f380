import QtQuick
import Quillane

// The caller's role: gold for the creator and administrators, a neutral "Member" for every other role.
FamilyPillWidget {
    id: badge
    property string roleCode: "member_view"
    readonly property bool leading: roleCode === "owner" || roleCode === "admin"
    readonly property color goldBorder: Qt.rgba(Theme.colors.gold.r, Theme.colors.gold.g, Theme.colors.gold.b, 0.35)

    objectName: "familyRoleBadge"
    label: roleCode === "owner" ? L10n.current.familyRoleOwner
         : roleCode === "admin" ? L10n.current.familyRoleAdmin
         : L10n.current.familyRoleMember
    icon: roleCode === "owner" ? "assets/vectors/icons/star.svg"
        : roleCode === "admin" ? "assets/vectors/icons/ic_shield.svg" : ""
    foreground: leading ? Theme.colors.gold : Theme.colors.textDim
    background: leading ? Theme.colors.goldFade : (Theme.dark ? "#0FFFFFFF" : "#0F000000")
    borderColor: leading ? goldBorder : Theme.colors.line
}
