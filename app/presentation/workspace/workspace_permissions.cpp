/*
 * Answers what the user may do in one scope. Capabilities come from the role's entry in the family
 * catalog, while AI access comes from separate flags and ignores the role.
 */
#include "presentation/workspace/workspace_permissions.h"

#include "core/di/service_locator.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/workspace/workspace_cubit.h"

bool WorkspacePermissions::can(FamilyCapability capability) const {
    // The role, not the family id, decides: both are absent together only in the personal space.
    if (!m_scope.role)
        return true;
    // Until a catalog has been loaded, the default one answers.
    const FamilyRolesCatalogEntity& catalog = m_catalog ? *m_catalog : defaultFamilyRolesCatalog();
    return FamilyRolesCatalogPermissions::can(catalog, codeOf(*m_scope.role), capability);
}

bool WorkspacePermissions::isViewerOnly() const {
    if (!m_scope.familyId)
        return false;
    // One granted capability of those listed is enough to make the result false, so a new editing
    // capability must be added here too.
    return !(can(FamilyCapability::createAlbum) || canUploadToFamily() || can(FamilyCapability::editMedia) ||
             can(FamilyCapability::stackMedia) || can(FamilyCapability::archiveMedia) ||
             can(FamilyCapability::hideMedia) || can(FamilyCapability::deleteMediaClan) ||
             can(FamilyCapability::shareMedia) || canMoveToPersonal() ||
             can(FamilyCapability::moveMediaBetweenAlbums));
}

// With no flag cache AI counts as on; otherwise the family id picks between the personal flag and
// that family's flag.
bool WorkspacePermissions::aiEnabled() const {
    if (!m_ai)
        return true;
    if (!m_scope.familyId)
        return m_ai->personalAiEnabled();
    return m_ai->familyAiEnabled(*m_scope.familyId);
}

WorkspacePermissions WorkspacePermissions::current() {
    // The scope is copied, so later changes in the cubit do not alter this result.
    const WorkspaceScope scope = sl().get<WorkspaceCubit>()->scope();
    const auto cache = sl().get<FamilyRolesCache>(); // a process singleton: the pointer stays valid
    const FamilyRolesCatalogEntity* catalog = cache->catalog() ? &*cache->catalog() : nullptr;
    return WorkspacePermissions(scope, catalog, sl().get<AiAccessCache>().get());
}
