#include "presentation/family_member_actions/family_member_permissions.h"

#include "core/di/service_locator.h"
#include "domain/families/family_roles_cache.h"

namespace {
const FamilyRolesCatalogEntity& catalogInUse() {
    return sl().isRegistered<FamilyRolesCache>() ? sl().get<FamilyRolesCache>()->effectiveCatalog()
                                                  : defaultFamilyRolesCatalog();
}
} // namespace

namespace FamilyMemberPermissions {

bool canManage(const FamilyRolesCatalogEntity& catalog, const FamilyMemberEntity& member, FamilyRole userRole) {
    if (!catalog.hasFunction(codeOf(userRole), QStringLiteral("manage_roles")))
        return false;
    if (member.isOwner || member.role == FamilyRole::owner)
        return false;
    return !(userRole == FamilyRole::admin && member.role == FamilyRole::admin);
}

bool canRemove(const FamilyRolesCatalogEntity& catalog, FamilyRole userRole) {
    return catalog.hasFunction(codeOf(userRole), QStringLiteral("remove_member"));
}

} // namespace FamilyMemberPermissions

FamilyMemberActionsQml::FamilyMemberActionsQml(QObject* parent)
    : QObject(parent) {
    if (sl().isRegistered<FamilyRolesCache>())
        connect(sl().get<FamilyRolesCache>().get(), &FamilyRolesCache::catalogChanged, this,
                &FamilyMemberActionsQml::catalogChanged);
}

void FamilyMemberActionsQml::ensureCatalog() {
    if (!sl().isRegistered<FamilyRolesCache>())
        return;
    auto cache = sl().get<FamilyRolesCache>();
    QCoro::connect(cache->ensureLoaded(), this, [cache] {});
}

bool FamilyMemberActionsQml::canManage(const FamilyMemberEntity& member, const QString& userRoleCode) const {
    return FamilyMemberPermissions::canManage(catalogInUse(), member, familyRoleFromCode(userRoleCode));
}

bool FamilyMemberActionsQml::canRemove(const QString& userRoleCode) const {
    return FamilyMemberPermissions::canRemove(catalogInUse(), familyRoleFromCode(userRoleCode));
}

QVariantList FamilyMemberActionsQml::selectableRoles() const {
    QVariantList out;
    for (const auto& role : catalogInUse().selectableRoles())
        out << QVariant::fromValue(role);
    return out;
}
