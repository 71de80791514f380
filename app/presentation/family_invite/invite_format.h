#pragma once

#include "domain/families/family_entities.h"
#include "domain/families/family_roles_catalog.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Why an invitation cannot be used, as the join screen explains it.
enum class InviteErrorKind { expired, revoked, limitReached, generic };

// The small rules of the invitation screens, in one place.
namespace InviteFormat {
// A pasted link gives its "token" query value, else its last path segment; anything else (a bare
// token, a link without a scheme) is used whole. Always trimmed; empty when there is nothing.
QString normalizeToken(const QString& text);
// Matched in any letter case, in this order: "expire", "revok", then "limit", "full" or "member".
InviteErrorKind errorKindFromReason(const std::optional<QString>& reason);
QString codeOf(InviteErrorKind kind);

// The contact of an invite: trimmed; with an at sign it is the e-mail, else the phone; blank is neither.
struct Contact {
    std::optional<QString> email;
    std::optional<QString> phone;
    bool operator==(const Contact&) const = default;
};
Contact splitContact(const QString& typed);

// Up to 12 characters whole, else the first 6, "…" and the last 4.
QString shortToken(const QString& token);
// Whole hours from creation to expiry, truncated; 72 when that is not above 0.
qint64 validityHours(const FamilyInviteEntity& invite);
// The display name of the role with that id; nullopt when the catalog has none ("Member" in the view).
std::optional<QString> roleName(const FamilyRolesCatalogEntity& catalog, qint64 roleId);
} // namespace InviteFormat

// The same for QML: InviteFormat.shortToken(token), InviteFormat.roleLabel(roleId), …
class InviteFormatQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(InviteFormat)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString shortToken(const QString& token) const { return InviteFormat::shortToken(token); }
    // The role's name from the roles cache (its built-in catalog until the server's has loaded); empty
    // when unknown (the view then says familyRoleMember).
    Q_INVOKABLE QString roleLabel(qint64 roleId) const;
    // "dd.MM HH:mm" in local time.
    Q_INVOKABLE QString createdText(const QDateTime& createdAt) const;
};
