// Members, invitations and ownership of the stand-in's families. Only members see a family (anyone
// else gets 404); an action the caller's role lacks gets 403 FORBIDDEN.
#include "standin_auth.h"
#include "standin_families.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>

namespace {
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

qint64 now() {
    return QDateTime::currentSecsSinceEpoch();
}

StandinReply forbidden() {
    return StandinReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed"));
}

StandinReply notFound(const QString& what) {
    return StandinReply::error(404, QStringLiteral("NOT_FOUND"), what + QStringLiteral(" not found"));
}

StandinReply invalid(const QString& message) {
    return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"), message);
}

// Reads a number from the path. A segment that is absent or not a whole number, such as "abc",
// gives -1; the handlers don't test for that value but pass it on to their id lookups, so it takes
// the same path as an unknown id.
qint64 param(const StandinRequest& request, const QString& name) {
    bool ok = false;
    const qint64 value = request.params.value(name).toLongLong(&ok);
    return ok ? value : -1;
}

// The family of the path when the caller is a member of it.
StandinFamily* memberFamily(StandinServer& server, const StandinRequest& request, const StandinAccount& account) {
    // An unknown family and one the caller is not in both give null, so the handlers answer both
    // with the same 404. The pointer refers to the store's own family, so changes made through it
    // persist; don't hold it across adding a family, which may move the others.
    StandinFamily* family = server.state<StandinFamiliesStore>().byId(param(request, QStringLiteral("id")));
    return family && family->roles.contains(account.id) ? family : nullptr;
}

bool may(const StandinFamily& family, qint64 accountId, const QString& function) {
    return standinRoleHas(family.roles.value(accountId), function);
}

const StandinRoleDef* roleById(qint64 id) {
    for (const auto& role : standinRoleDefs())
        if (role.id == id)
            return &role;
    return nullptr;
}

const StandinRoleDef* roleByCode(const QString& code) {
    for (const auto& role : standinRoleDefs())
        if (role.code == code)
            return &role;
    return nullptr;
}

// Joins four random 32-bit numbers, each as eight hex digits, into a token of 32 characters. The
// padding keeps the length fixed: 0x1f adds "0000001f" rather than "1f".
QString randomToken() {
    QString token;
    for (int i = 0; i < 4; ++i)
        token += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    return token;
}

// The status is worked out on each call from the stored fields, so nothing has to update an
// invitation when its time runs out. The order of the tests decides between overlapping states: a
// used invitation that is later revoked reads "revoked", and one that was used and has since
// passed its deadline stays "accepted".
QString inviteStatus(const StandinInvite& invite) {
    if (invite.revoked)
        return QStringLiteral("revoked");
    if (invite.usesCount > 0)
        return QStringLiteral("accepted");
    // The deadline itself is already too late: with expiresAt 1000 the invitation is pending at
    // 999 and expired at 1000.
    if (invite.expiresAt <= now())
        return QStringLiteral("expired");
    return QStringLiteral("pending");
}

QJsonObject inviteJson(const StandinServer& server, const StandinInvite& invite) {
    // The token goes into the URL unescaped, so it must hold only characters that are valid in a
    // query; the hex digits of randomToken do.
    const QString url = server.baseUrl().toString() + QStringLiteral("/invite?token=") + invite.token;
    return {{QStringLiteral("id"), invite.id},
            {QStringLiteral("token"), invite.token},
            {QStringLiteral("invite_url"), url},
            {QStringLiteral("qr_url"), url},
            {QStringLiteral("role_id"), invite.roleId},
            {QStringLiteral("max_uses"), 1},
            {QStringLiteral("uses_count"), invite.usesCount},
            {QStringLiteral("status"), inviteStatus(invite)},
            {QStringLiteral("expires_at"), invite.expiresAt},
            {QStringLiteral("created_at"), invite.createdAt}};
}

// Combines three sources: the role in the family, the member info kept beside it, and the account
// store when that info has no name. callerId only sets is_me.
QJsonObject memberJson(StandinServer& server, const StandinFamily& family, qint64 userId, qint64 callerId) {
    const StandinMemberInfo info = family.members.value(userId);
    QString name = info.username;
    if (name.isEmpty())
        if (const StandinAccount* account = server.state<StandinAuthStore>().byId(userId))
            name = account->username;
    const QString role = family.roles.value(userId);
    const StandinRoleDef* def = roleByCode(role);
    return {{QStringLiteral("user_id"), userId},
            {QStringLiteral("username"), name},
            {QStringLiteral("role"), role},
            {QStringLiteral("role_name"), def ? def->name : role},
            {QStringLiteral("is_owner"), family.ownerId == userId},
            {QStringLiteral("is_me"), callerId == userId},
            {QStringLiteral("used_bytes"), info.usedBytes},
            {QStringLiteral("joined_at"), info.joinedAt}};
}

QJsonObject ownershipJson(const StandinFamily& family) {
    QJsonObject json{{QStringLiteral("id"), family.id},
                     {QStringLiteral("status"), family.status},
                     {QStringLiteral("owner_user_id"), family.ownerId}};
    // The pending owner and the deadline are left out, not sent as null, when no transfer is open.
    if (family.pendingOwnerId)
        json.insert(QStringLiteral("pending_owner_id"), *family.pendingOwnerId);
    if (family.transferDeadline)
        json.insert(QStringLiteral("transfer_deadline"), *family.transferDeadline);
    return json;
}

// A member other than the owner whose role may receive the family.
bool eligibleSuccessor(const StandinFamily& family, qint64 userId) {
    // The owner is ruled out, and so is an id without a role in the family; that covers the -1 the
    // routes use for a missing successor_user_id.
    return userId != family.ownerId && family.roles.contains(userId) &&
           standinRoleHas(family.roles.value(userId), QStringLiteral("receive_ownership"));
}

// Both pointers are set or both are null, so testing invite is enough. They point into the store's
// lists and may dangle once a family or an invitation is added.
struct FoundInvite {
    StandinFamily* family = nullptr;
    StandinInvite* invite = nullptr;
};

// Searches the invitations of each family, since a token comes without a family id. An empty token
// matches nothing, so a request without one is treated as an unknown invitation.
FoundInvite findInvite(StandinServer& server, const QString& token) {
    for (StandinFamily& family : server.state<StandinFamiliesStore>().all())
        for (auto& invite : family.invites)
            if (!token.isEmpty() && invite.token == token)
                return {&family, &invite};
    return {};
}

// Why an invitation cannot be used, or empty when it can.
QString refusal(const FoundInvite& found) {
    if (!found.invite)
        return QStringLiteral("Invitation not found");
    const QString status = inviteStatus(*found.invite);
    if (status == QStringLiteral("revoked"))
        return QStringLiteral("Invitation revoked");
    if (status == QStringLiteral("accepted"))
        return QStringLiteral("Invitation already used");
    if (status == QStringLiteral("expired"))
        return QStringLiteral("Invitation expired");
    // Tested last, so an expired invitation to a full family is refused as expired. With
    // maxMembers 2, a memberCount of 2 already refuses a third person.
    if (found.family->memberCount >= found.family->maxMembers)
        return QStringLiteral("The clan is full");
    return {};
}
} // namespace

// Handlers that act on a single family check in a fixed order: membership for the 404, then the
// caller's right, where one is needed, for the 403, then the target and the body. With the right
// tested before the target, a caller without it can't learn from the answer whether a member or an
// invitation exists.
void registerFamilyMembershipRoutes(StandinServer& server) {
    // The handlers copy this pointer, so the server must outlive its routes.
    StandinServer* s = &server;

    server.route("GET", QStringLiteral("/families/{id}/members"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     QJsonArray members;
                     for (qint64 id : family->memberIds)
                         members.append(memberJson(*s, *family, id, account.id));
                     return StandinReply::json(QJsonObject{{QStringLiteral("members"), members}});
                 }));

    server.route("PATCH", QStringLiteral("/families/{id}/members/{userId}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     if (!may(*family, account.id, QStringLiteral("manage_roles")))
                         return forbidden();
                     const qint64 userId = param(request, QStringLiteral("userId"));
                     if (!family->roles.contains(userId))
                         return notFound(QStringLiteral("Member"));
                     // The owner's role is changed by the ownership routes, which update ownerId
                     // along with it; changing it here would leave an ownerId whose role is not
                     // "owner".
                     if (userId == family->ownerId)
                         return forbidden();
                     const QString role = request.object().value(QStringLiteral("role")).toString();
                     // A role that is missing or not a string reads as an empty code and is looked
                     // up like any other. "owner" is refused separately, because assigning it here
                     // would give a second owner role while ownerId stayed put.
                     if (!roleByCode(role) || role == QStringLiteral("owner"))
                         return invalid(QStringLiteral("Unknown role"));
                     family->roles.insert(userId, role);
                     return StandinReply::json(memberJson(*s, *family, userId, account.id));
                 }));

    server.route("DELETE", QStringLiteral("/families/{id}/members/{userId}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     if (!may(*family, account.id, QStringLiteral("remove_member")))
                         return forbidden();
                     const qint64 userId = param(request, QStringLiteral("userId"));
                     if (!family->roles.contains(userId))
                         return notFound(QStringLiteral("Member"));
                     // Removing the owner would leave ownerId naming someone outside the family.
                     if (userId == family->ownerId)
                         return forbidden();
                     // Left to the store because a membership is spread over roles, members,
                     // memberIds and memberCount, which have to stay in step.
                     s->state<StandinFamiliesStore>().removeMember(*family, userId);
                     return StandinReply::empty();
                 }));

    server.route("GET", QStringLiteral("/families/{id}/invites"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     if (!may(*family, account.id, QStringLiteral("add_member")))
                         return forbidden();
                     QJsonArray invites;
                     // Revoked, used and expired invitations are listed too, told apart by their
                     // status.
                     for (const auto& invite : family->invites)
                         invites.append(inviteJson(*s, invite));
                     return StandinReply::json(QJsonObject{{QStringLiteral("invites"), invites}});
                 }));

    server.route("POST", QStringLiteral("/families/{id}/invites"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     if (!may(*family, account.id, QStringLiteral("add_member")))
                         return forbidden();
                     const QJsonObject body = request.object();
                     // role_id has to be a JSON number; the string "3" is refused with 422 instead
                     // of being converted.
                     const QJsonValue roleId = body.value(QStringLiteral("role_id"));
                     const StandinRoleDef* role = roleId.isDouble() ? roleById(roleId.toInteger()) : nullptr;
                     if (!role || role->code == QStringLiteral("owner"))
                         return invalid(QStringLiteral("Unknown role"));
                     StandinInvite invite;
                     invite.id = s->state<StandinFamiliesStore>().nextInviteId();
                     invite.token = randomToken();
                     invite.roleId = role->id;
                     invite.email = body.value(QStringLiteral("email")).toString();
                     invite.phone = body.value(QStringLiteral("phone")).toString();
                     invite.createdAt = now();
                     // Derived from createdAt, not from a second clock reading, so the lifetime is
                     // exactly 72 hours: created at 1000, it expires at 1000 + 259200 = 260200.
                     invite.expiresAt = invite.createdAt + 72 * kHour;
                     family->invites.append(invite);
                     return StandinReply::json(inviteJson(*s, invite), 201);
                 }));

    server.route("DELETE", QStringLiteral("/families/{id}/invites/{inviteId}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     if (!may(*family, account.id, QStringLiteral("add_member")))
                         return forbidden();
                     const qint64 inviteId = param(request, QStringLiteral("inviteId"));
                     for (auto& invite : family->invites)
                         if (invite.id == inviteId) {
                             // The invitation is marked, not erased, so that its token is later
                             // answered with "Invitation revoked" instead of "Invitation not
                             // found". Revoking it again succeeds and changes nothing.
                             invite.revoked = true;
                             return StandinReply::empty();
                         }
                     return notFound(QStringLiteral("Invitation"));
                 }));

    server.route("GET", QStringLiteral("/families/invites/preview"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount&) {
                     const FoundInvite found =
                         findInvite(*s, request.query.queryItemValue(QStringLiteral("token")));
                     // A refusal is a normal answer here, with valid false and the reason, while
                     // the accept route turns it into an error reply.
                     const QString reason = refusal(found);
                     if (!reason.isEmpty())
                         return StandinReply::json(
                             QJsonObject{{QStringLiteral("valid"), false}, {QStringLiteral("reason"), reason}});
                     // Used without a null test, so an invitation's roleId has to be in the role
                     // table. The create route checks this before storing one; seeded invitations
                     // must keep to it too.
                     const StandinRoleDef* role = roleById(found.invite->roleId);
                     return StandinReply::json(QJsonObject{{QStringLiteral("family_id"), found.family->id},
                                                           {QStringLiteral("name"), found.family->name},
                                                           {QStringLiteral("role_id"), found.invite->roleId},
                                                           {QStringLiteral("role_name"), role->name},
                                                           {QStringLiteral("valid"), true}});
                 }));

    server.route("POST", QStringLiteral("/families/invites/accept"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     const FoundInvite found = findInvite(
                         *s, request.object().value(QStringLiteral("token")).toString());
                     if (!found.invite)
                         return notFound(QStringLiteral("Invitation"));
                     // Asked before refusal(), so a member who opens the invitation they joined
                     // with is told of the membership, not that the invitation is used up.
                     if (found.family->roles.contains(account.id))
                         return StandinReply::error(409, QStringLiteral("ALREADY_MEMBER"),
                                                    QStringLiteral("You are already a member of this clan"));
                     const QString reason = refusal(found);
                     if (!reason.isEmpty())
                         return StandinReply::error(410, QStringLiteral("INVITE_UNUSABLE"), reason);
                     // From here on inviteStatus gives "accepted", so another account that tries
                     // the token is refused.
                     found.invite->usesCount += 1;
                     s->state<StandinFamiliesStore>().addMember(*found.family, account.id,
                                                                roleById(found.invite->roleId)->code);
                     return StandinReply::json(QJsonObject{{QStringLiteral("family_id"), found.family->id},
                                                           {QStringLiteral("name"), found.family->name},
                                                           {QStringLiteral("status"), QStringLiteral("joined")}});
                 }));

    server.route("GET", QStringLiteral("/families/{id}/ownership/successors"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     // An empty optional equals no id, so without an open transfer only the owner
                     // passes. The pending owner may ask too, because declining requires naming
                     // the next successor.
                     if (family->ownerId != account.id && family->pendingOwnerId != account.id)
                         return forbidden();
                     // A mix of bare ids and objects, as the server sends them.
                     QJsonArray successors;
                     // The kind of entry alternates by the number already added, not by position
                     // in memberIds: eligible members 11, 12 and 13 give 11, {"user_id": 12}, 13.
                     // The caller is skipped because a pending owner is eligible and would
                     // otherwise be offered themselves.
                     for (qint64 id : family->memberIds)
                         if (eligibleSuccessor(*family, id) && id != account.id)
                             successors.append(successors.size() % 2 == 0
                                                   ? QJsonValue(id)
                                                   : QJsonValue(QJsonObject{{QStringLiteral("user_id"), id}}));
                     return StandinReply::json(QJsonObject{{QStringLiteral("successors"), successors}});
                 }));

    server.route("POST", QStringLiteral("/families/{id}/ownership/transfer"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     if (family->ownerId != account.id)
                         return forbidden();
                     const qint64 successor =
                         request.object().value(QStringLiteral("successor_user_id")).toInteger(-1);
                     if (!eligibleSuccessor(*family, successor))
                         return invalid(QStringLiteral("This member cannot receive the clan"));
                     // This only opens the transfer: ownerId and both roles stay as they are until
                     // the successor accepts. A second request replaces the pending owner and
                     // restarts the 30 days (2592000 seconds).
                     family->status = QStringLiteral("ownership_transfer_pending");
                     family->pendingOwnerId = successor;
                     family->transferDeadline = now() + 30 * kDay;
                     return StandinReply::json(ownershipJson(*family));
                 }));

    server.route("POST", QStringLiteral("/families/{id}/ownership/accept"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     if (family->pendingOwnerId != account.id)
                         return forbidden();
                     // The former owner must be demoted before ownerId is overwritten, as ownerId
                     // is the key to their role. With owner 7 and successor 9, 7 becomes admin,
                     // ownerId becomes 9, and 9 gets the owner role.
                     family->roles.insert(family->ownerId, QStringLiteral("admin"));
                     family->ownerId = account.id;
                     family->roles.insert(account.id, QStringLiteral("owner"));
                     family->status = QStringLiteral("active");
                     // Clearing the pending owner makes a repeated accept answer 403, and clearing
                     // both fields drops the transfer keys from the JSON.
                     family->pendingOwnerId.reset();
                     family->transferDeadline.reset();
                     return StandinReply::json(ownershipJson(*family));
                 }));

    server.route("POST", QStringLiteral("/families/{id}/ownership/decline"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     StandinFamily* family = memberFamily(*s, request, account);
                     if (!family)
                         return notFound(QStringLiteral("Family"));
                     if (family->pendingOwnerId != account.id)
                         return forbidden();
                     // Declining passes the offer on instead of cancelling it, so the body must
                     // name someone else. A missing id becomes -1 and is answered as a non-member.
                     const qint64 next = request.object().value(QStringLiteral("successor_user_id")).toInteger(-1);
                     if (!family->roles.contains(next))
                         return StandinReply::error(409, QStringLiteral("NOT_A_MEMBER"),
                                                    QStringLiteral("This person is not a member of the clan"));
                     // Someone in the family can still be unsuitable: the decliner, the current
                     // owner, or a member whose role lacks receive_ownership.
                     if (next == account.id || !eligibleSuccessor(*family, next))
                         return invalid(QStringLiteral("This member cannot receive the clan"));
                     // Status and deadline are left alone, so the next candidate gets what remains
                     // of the original 30 days.
                     family->pendingOwnerId = next;
                     return StandinReply::json(ownershipJson(*family));
                 }));
}
