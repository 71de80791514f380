#pragma once

#include "domain/families/family_codes.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Where the user works: the personal space (no family) or one family with the user's role there.
struct WorkspaceScope {
    Q_GADGET
    QML_VALUE_TYPE(workspaceScope)
    Q_PROPERTY(bool isPersonal READ isPersonal CONSTANT)
    Q_PROPERTY(bool hasFamily READ hasFamily CONSTANT)
    Q_PROPERTY(qint64 familyIdValue READ familyIdValue CONSTANT)    // 0 in the personal space
    Q_PROPERTY(QString familyNameText READ familyNameText CONSTANT) // empty in the personal space
    Q_PROPERTY(QString roleCode READ roleCode CONSTANT)             // empty in the personal space
    Q_PROPERTY(bool isOwner MEMBER isOwner CONSTANT)
public:
    std::optional<qint64> familyId;
    std::optional<QString> familyName;
    std::optional<FamilyRole> role;
    bool isOwner = false;

    static WorkspaceScope personal() { return {}; }
    static WorkspaceScope family(qint64 id, const QString& name, bool owner, FamilyRole role) {
        return {id, name, role, owner};
    }

    bool isPersonal() const { return !familyId.has_value(); }
    bool hasFamily() const { return familyId.has_value(); }
    qint64 familyIdValue() const { return familyId.value_or(0); }
    QString familyNameText() const { return familyName.value_or(QString()); }
    QString roleCode() const { return role ? codeOf(*role) : QString(); }

    bool operator==(const WorkspaceScope&) const = default;
};
