#pragma once

#include "domain/families/family_codes.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A permission function of the roles catalog.
struct FamilyFunctionEntity {
    QString code;
    QString name; // display name
    qint64 sort = 0;
    bool operator==(const FamilyFunctionEntity&) const = default;
};

// A role of the roles catalog with the function codes it grants.
struct FamilyRoleDefEntity {
    Q_GADGET
    QML_VALUE_TYPE(familyRoleDef)
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool isOwner MEMBER isOwner CONSTANT)
    Q_PROPERTY(bool isSystem MEMBER isSystem CONSTANT)
    Q_PROPERTY(qint64 sort MEMBER sort CONSTANT)
public:
    qint64 id = 0;
    QString code;
    QString name;
    bool isOwner = false; // the role of the family's creator
    bool isSystem = false;
    qint64 sort = 0;
    QSet<QString> functions;

    bool hasFunction(const QString& functionCode) const { return functions.contains(functionCode); }
    bool operator==(const FamilyRoleDefEntity&) const = default;
};

// Functions and roles, each in the order received (never re-sorted).
struct FamilyRolesCatalogEntity {
    QList<FamilyFunctionEntity> functions;
    QList<FamilyRoleDefEntity> roles;

    // The first role whose code equals the given one exactly.
    std::optional<FamilyRoleDefEntity> roleByCode(const QString& roleCode) const;
    // False when no role has the code.
    bool hasFunction(const QString& roleCode, const QString& functionCode) const;
    // The roles an invitation or a role change may grant: not the owner's, by sort, ties in catalog order.
    QList<FamilyRoleDefEntity> selectableRoles() const;
    std::optional<FamilyRoleDefEntity> roleById(qint64 id) const;

    bool operator==(const FamilyRolesCatalogEntity&) const = default;
};

namespace FamilyRolesCatalogPermissions {
bool can(const FamilyRolesCatalogEntity& catalog, const QString& roleCode, FamilyCapability capability);
}

// Answers while no server catalog is held.
const FamilyRolesCatalogEntity& defaultFamilyRolesCatalog();
