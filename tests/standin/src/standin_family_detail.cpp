// What the family detail changes on the stand-in: the family's AI switch, leaving it and deleting it
// (which starts its 30-day liquidation).
#include "standin_auth.h"
#include "standin_families.h"

#include <QDateTime>

namespace {
// Gives nullptr alike for an id that is not a number, an unknown family and one the caller is not
// in, so the routes below answer all three with the same 404. The pointer leads into the store's
// list and is meant for the current request only.
StandinFamily* memberFamily(StandinServer& server, const StandinRequest& request, const StandinAccount& account) {
    bool ok = false;
    const qint64 id = request.params.value(QStringLiteral("id")).toLongLong(&ok);
    StandinFamily* family = ok ? server.state<StandinFamiliesStore>().byId(id) : nullptr;
    return family && family->roles.contains(account.id) ? family : nullptr;
}

// Same status, code and text as "GET /families/{id}" uses, so a client handles both alike.
StandinReply notFound() {
    return StandinReply::error(404, QStringLiteral("FAMILY_NOT_FOUND"), QStringLiteral("Family not found"));
}

// Must follow the same rule as "can_manage_ai" in familyJson, or the client would offer a switch
// that is then refused. A set canManageAi overrides the role for everyone: true lets a viewer
// switch, false stops even the owner.
bool canManageAi(const StandinFamily& family, qint64 accountId) {
    const QString role = family.roles.value(accountId);
    return family.canManageAi.value_or(role == QStringLiteral("owner") || role == QStringLiteral("admin"));
}
} // namespace

void registerFamilyDetailRoutes(StandinServer& server) {
    StandinServer* s = &server;

    server.route("PUT", QStringLiteral("/families/{id}/ai"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound();
                     if (!canManageAi(*family, account.id))
                         return StandinReply::error(403, QStringLiteral("FORBIDDEN"),
                                                    QStringLiteral("Not allowed to switch AI"));
                     // A missing or non-boolean "enabled" reads as false and turns the AI off.
                     family->aiEnabled = request.object().value(QStringLiteral("enabled")).toBool();
                     return StandinReply::json(s->state<StandinFamiliesStore>().familyJson(*family, account.id));
                 }));

    server.route("POST", QStringLiteral("/families/{id}/leave"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound();
                     // Checked before the removal, since removeMember would leave ownerId pointing
                     // at an account that is no longer a member.
                     if (family->ownerId == account.id)
                         return StandinReply::error(409, QStringLiteral("OWNER_CANNOT_LEAVE"),
                                                    QStringLiteral("The owner cannot leave the family"));
                     // From here on the caller gets 404 for this family, because memberFamily no
                     // longer finds a role.
                     s->state<StandinFamiliesStore>().removeMember(*family, account.id);
                     return StandinReply::empty(204);
                 }));

    server.route("DELETE", QStringLiteral("/families/{id}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound();
                     // Goes by ownerId and not by role, so admins get 403 too.
                     if (family->ownerId != account.id)
                         return StandinReply::error(403, QStringLiteral("FORBIDDEN"),
                                                    QStringLiteral("Only the owner can delete the family"));
                     // The family stays in the store with its members and can still be read; only
                     // its status and end time change. A repeated DELETE starts the 30 days
                     // (2,592,000 seconds) anew.
                     family->status = QStringLiteral("liquidating");
                     family->liquidationEndsAt = QDateTime::currentSecsSinceEpoch() + 30 * 24 * 3600;
                     return StandinReply::json(QJsonObject{{QStringLiteral("status"), family->status},
                                                           {QStringLiteral("liquidation_ends_at"),
                                                            *family->liquidationEndsAt}});
                 }));
}
