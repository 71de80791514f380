/*
 * Checks the catalog's grant for the user's role first, then, for managing, the two roles against
 * each other.
 */
#include "presentation/family_shared/family_member_rules.h"

namespace FamilyMemberRules {
bool canManage(const FamilyMemberEntity& member, FamilyRole userRole, const FamilyRolesCatalogEntity& catalog) {
    if (!catalog.hasFunction(codeOf(userRole), QStringLiteral("manage_roles")))
        return false;
    // Either sign of ownership is enough: a member flagged isOwner is refused whatever the role
    // says.
    if (member.isOwner || member.role == FamilyRole::owner)
        return false;
    return !(userRole == FamilyRole::admin && member.role == FamilyRole::admin);
}

bool canRemove(FamilyRole userRole, const FamilyRolesCatalogEntity& catalog) {
    return catalog.hasFunction(codeOf(userRole), QStringLiteral("remove_member"));
}
} // namespace FamilyMemberRules
