#pragma once

#include "domain/families/family_entities.h"
#include "domain/families/family_roles_catalog.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Who may manage whom in a family (FamilyMemberRules) for QML, over the roles cache's catalog (the
// built-in one while it holds none): FamilyMemberActions.canManage(member, userRoleCode),
// FamilyMemberActions.canRemove(userRoleCode).
// selectableRoles follows the cache: ensureCatalog() asks for the server's catalog once.
class FamilyMemberActionsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FamilyMemberActions)
    QML_SINGLETON
    // The roles a member may be given (familyRoleDef values): not the owner's, by sort.
    Q_PROPERTY(QVariantList selectableRoles READ selectableRoles NOTIFY catalogChanged)
public:
    explicit FamilyMemberActionsQml(QObject* parent = nullptr);
    Q_INVOKABLE bool canManage(const FamilyMemberEntity& member, const QString& userRoleCode) const;
    Q_INVOKABLE bool canRemove(const QString& userRoleCode) const;
    QVariantList selectableRoles() const;
    Q_INVOKABLE void ensureCatalog();

signals:
    void catalogChanged();
};
