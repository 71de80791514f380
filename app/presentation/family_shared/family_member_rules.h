#pragma once

#include "domain/families/family_entities.h"
#include "domain/families/family_roles_catalog.h"

// Who may act on whom inside a family, in one place for the detail rows and the member sheets.
namespace FamilyMemberRules {
// The catalog grants "manage_roles" to the user's role; the member is no owner; and not both are
// admins (an admin manages neither another admin nor their own row).
bool canManage(const FamilyMemberEntity& member, FamilyRole userRole, const FamilyRolesCatalogEntity& catalog);
// The catalog grants "remove_member" to the user's role.
bool canRemove(FamilyRole userRole, const FamilyRolesCatalogEntity& catalog);
} // namespace FamilyMemberRules
