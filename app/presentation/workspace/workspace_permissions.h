#pragma once

#include "domain/families/family_roles_catalog.h"
#include "presentation/workspace/workspace_scope.h"

#include <QMetaType>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class AiAccessCache;

// What the user may do in a scope: everything in the personal space; inside a family only what the
// catalog's role with the user's role code lists. Short-lived: make one per question, never keep it.
class WorkspacePermissions {
    Q_GADGET
    QML_VALUE_TYPE(workspacePermissions)
    Q_PROPERTY(bool canCreateFamilyAlbum READ canCreateFamilyAlbum CONSTANT)
    Q_PROPERTY(bool canDeleteClan READ canDeleteClan CONSTANT)
    Q_PROPERTY(bool canMoveBetweenAlbums READ canMoveBetweenAlbums CONSTANT)
    Q_PROPERTY(bool canEdit READ canEdit CONSTANT)
    Q_PROPERTY(bool canStack READ canStack CONSTANT)
    Q_PROPERTY(bool canArchive READ canArchive CONSTANT)
    Q_PROPERTY(bool canHide READ canHide CONSTANT)
    Q_PROPERTY(bool canFavorite READ canFavorite CONSTANT)
    Q_PROPERTY(bool canDownload READ canDownload CONSTANT)
    Q_PROPERTY(bool canShare READ canShare CONSTANT)
    Q_PROPERTY(bool canCleanupMedia READ canCleanupMedia CONSTANT)
    Q_PROPERTY(bool canUploadToFamily READ canUploadToFamily CONSTANT)
    Q_PROPERTY(bool canMoveToPersonal READ canMoveToPersonal CONSTANT)
    Q_PROPERTY(bool canEditPeople READ canEditPeople CONSTANT)
    Q_PROPERTY(bool canManageMemories READ canManageMemories CONSTANT)
    Q_PROPERTY(bool isViewerOnly READ isViewerOnly CONSTANT)
    Q_PROPERTY(bool aiEnabled READ aiEnabled CONSTANT)
public:
    WorkspacePermissions() = default;
    // The cache may be null (then AI counts as on everywhere).
    WorkspacePermissions(WorkspaceScope scope, const FamilyRolesCatalogEntity* catalog,
                         const AiAccessCache* ai)
        : m_scope(std::move(scope))
        , m_catalog(catalog)
        , m_ai(ai) {}

    // From the service locator: the current scope, the held catalog (else the default) and the AI flags.
    static WorkspacePermissions current();

    bool can(FamilyCapability capability) const;

    bool canCreateFamilyAlbum() const { return can(FamilyCapability::createAlbum); }
    bool canDeleteClan() const { return can(FamilyCapability::deleteMediaClan); }
    bool canMoveBetweenAlbums() const { return can(FamilyCapability::moveMediaBetweenAlbums); }
    bool canEdit() const { return can(FamilyCapability::editMedia); }
    bool canStack() const { return can(FamilyCapability::stackMedia); }
    bool canArchive() const { return can(FamilyCapability::archiveMedia); }
    bool canHide() const { return can(FamilyCapability::hideMedia); }
    bool canFavorite() const { return can(FamilyCapability::favoriteMedia); }
    bool canDownload() const { return can(FamilyCapability::downloadMedia); }
    bool canShare() const { return can(FamilyCapability::shareMedia); }
    bool canCleanupMedia() const { return can(FamilyCapability::cleanupMedia); }
    bool canUploadToFamily() const {
        return can(FamilyCapability::uploadPhoto) || can(FamilyCapability::uploadVideo);
    }
    bool canMoveToPersonal() const { return can(FamilyCapability::moveClanToPersonal); }
    bool canEditPeople() const { return can(FamilyCapability::editPeople); }
    bool canManageMemories() const { return can(FamilyCapability::manageMemories); }
    bool isViewerOnly() const;

    // Whether AI features are on in the scope; independent of the capabilities.
    bool aiEnabled() const;

    const WorkspaceScope& scope() const { return m_scope; }

private:
    WorkspaceScope m_scope;
    const FamilyRolesCatalogEntity* m_catalog = nullptr; // null: the built-in default
    const AiAccessCache* m_ai = nullptr;
};
