/*
 * Holds the text and display rules of the invitation screens: finding a token in pasted text,
 * sorting a failure reason, splitting a contact and shortening values for display. The namespace
 * functions work from their arguments alone, whereas roleLabel() looks up the roles cache on each
 * call. Input that does not fit gives a fallback value, not an error.
 */
#include "presentation/family_invite/invite_format.h"

#include "core/di/service_locator.h"
#include "domain/families/family_roles_cache.h"

#include <QUrl>
#include <QUrlQuery>

namespace InviteFormat {

QString normalizeToken(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    // A bare token such as abc123 parses as a relative URL without a scheme, and text with inner
    // spaces fails strict parsing; both are returned whole.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return trimmed;
    // The query wins over the path. Decoding turns %2B into a plus sign, so the token comes back
    // as it was before encoding.
    const QString queryToken =
        QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).trimmed();
    if (!queryToken.isEmpty())
        return queryToken;
    // The path's segments after its leading "/", empty ones kept: a link ending in "/" ends in an
    // empty segment and is used whole, like a link without a token.
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    const QStringList segments = path.isEmpty() ? QStringList() : path.split(QLatin1Char('/'));
    // A path of /join/abc gives the segments join and abc, and so the token abc.
    if (!segments.isEmpty() && !segments.last().trimmed().isEmpty())
        return segments.last().trimmed();
    return trimmed;
}

InviteErrorKind errorKindFromReason(const std::optional<QString>& reason) {
    // A missing reason becomes an empty string, matches nothing and ends as generic.
    const QString lower = reason.value_or(QString()).toLower();
    // The order decides when several words occur: "member invite expired" is expired, not
    // limitReached.
    if (lower.contains(QLatin1String("expire")))
        return InviteErrorKind::expired;
    if (lower.contains(QLatin1String("revok")))
        return InviteErrorKind::revoked;
    if (lower.contains(QLatin1String("limit")) || lower.contains(QLatin1String("full")) ||
        lower.contains(QLatin1String("member")))
        return InviteErrorKind::limitReached;
    return InviteErrorKind::generic;
}

QString codeOf(InviteErrorKind kind) {
    switch (kind) {
    case InviteErrorKind::expired:
        return QStringLiteral("expired");
    case InviteErrorKind::revoked:
        return QStringLiteral("revoked");
    case InviteErrorKind::limitReached:
        return QStringLiteral("limitReached");
    case InviteErrorKind::generic:
        return QStringLiteral("generic");
    }
    return QStringLiteral("generic");
}

Contact splitContact(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (trimmed.contains(QLatin1Char('@')))
        return {trimmed, std::nullopt};
    return {std::nullopt, trimmed};
}

QString shortToken(const QString& token) {
    // The short form has 6 + 1 + 4 = 11 characters, so only tokens longer than 12 gain from it:
    // abcdefghijklmnop becomes abcdef…mnop.
    if (token.size() <= 12)
        return token;
    return token.left(6) + QStringLiteral("…") + token.right(4);
}

qint64 validityHours(const FamilyInviteEntity& invite) {
    const qint64 seconds =
        invite.createdAt.isValid() && invite.expiresAt.isValid() ? invite.createdAt.secsTo(invite.expiresAt) : 0;
    // 25 hours 59 minutes is 93540 s and gives 25. Invalid dates, an expiry before creation and a
    // span under one hour all fail the test below and give 72.
    const qint64 hours = seconds / 3600; // truncated toward zero
    return hours > 0 ? hours : 72;
}

std::optional<QString> roleName(const FamilyRolesCatalogEntity& catalog, qint64 roleId) {
    const auto role = catalog.roleById(roleId);
    return role ? std::optional<QString>(role->name) : std::nullopt;
}

} // namespace InviteFormat

QString InviteFormatQml::roleLabel(qint64 roleId) const {
    return InviteFormat::roleName(sl().get<FamilyRolesCache>()->effectiveCatalog(), roleId).value_or(QString());
}

// An invalid date gives an empty string.
QString InviteFormatQml::createdText(const QDateTime& createdAt) const {
    return createdAt.toLocalTime().toString(QStringLiteral("dd.MM HH:mm"));
}
