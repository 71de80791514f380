/*
 * Answers QML's questions about member management by turning a role code into a FamilyRole and
 * passing it, with the catalog now in use, to FamilyMemberRules. No catalog is kept here: each
 * call reads it afresh from the roles cache, whose change signal is passed on so that bindings
 * read the role list again.
 */
#include "presentation/family_member_actions/family_member_permissions.h"

#include "core/di/service_locator.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/family_shared/family_member_rules.h"

namespace {
// The cache is a process-wide singleton: the reference stays valid.
const FamilyRolesCatalogEntity& catalogInUse() {
    return sl().get<FamilyRolesCache>()->effectiveCatalog();
}
} // namespace

FamilyMemberActionsQml::FamilyMemberActionsQml(QObject* parent)
    : QObject(parent) {
    connect(sl().get<FamilyRolesCache>().get(), &FamilyRolesCache::catalogChanged, this,
            &FamilyMemberActionsQml::catalogChanged);
}

void FamilyMemberActionsQml::ensureCatalog() {
    auto cache = sl().get<FamilyRolesCache>();
    // The continuation holds the cache pointer until the load ends and does nothing else, since
    // QML hears of a new catalog through catalogChanged.
    QCoro::connect(cache->ensureLoaded(), this, [cache] {});
}

bool FamilyMemberActionsQml::canManage(const FamilyMemberEntity& member, const QString& userRoleCode) const {
    return FamilyMemberRules::canManage(member, familyRoleFromCode(userRoleCode), catalogInUse());
}

bool FamilyMemberActionsQml::canRemove(const QString& userRoleCode) const {
    return FamilyMemberRules::canRemove(familyRoleFromCode(userRoleCode), catalogInUse());
}

QVariantList FamilyMemberActionsQml::selectableRoles() const {
    QVariantList out;
    for (const auto& role : catalogInUse().selectableRoles())
        out << QVariant::fromValue(role);
    return out;
}
