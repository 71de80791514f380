/*
 * Translates the family enums to wire codes, back again and to log text, using one table per enum.
 * The enum's numeric value is the row index, so table order must equal the declaration order in
 * the header. codeOf and logText index straight into a table, while the reading functions scan the
 * codes and cast the matching index back. The member lists are made from the length of the tables
 * alone.
 */
#include "domain/families/family_codes.h"

namespace {

// One row per enum member: code is the text on the wire, member the C++ spelling used in logs.
struct CodeName {
    const char* code;
    const char* member;
};

constexpr CodeName kRoles[] = {
    {"owner", "owner"},
    {"admin", "admin"},
    {"member_full", "memberFull"},
    {"editor", "editor"},
    {"member_view", "memberView"},
};

constexpr CodeName kStatuses[] = {
    {"active", "active"},           {"ownership_transfer_pending", "ownershipTransferPending"},
    {"liquidating", "liquidating"}, {"purging", "purging"},
    {"purged", "purged"},
};

constexpr CodeName kInviteStatuses[] = {
    {"pending", "pending"}, {"accepted", "accepted"}, {"revoked", "revoked"}, {"expired", "expired"}};

// A capability inserted in the enum needs its row at the same position; otherwise the members
// after it would yield a neighbour's code.
constexpr CodeName kCapabilities[] = {
    {"create_album", "createAlbum"},
    {"upload_photo", "uploadPhoto"},
    {"upload_video", "uploadVideo"},
    {"view_media", "viewMedia"},
    {"delete_media_self", "deleteMediaSelf"},
    {"delete_media_clan", "deleteMediaClan"},
    {"add_member", "addMember"},
    {"remove_member", "removeMember"},
    {"manage_roles", "manageRoles"},
    {"move_clan_to_personal", "moveClanToPersonal"},
    {"move_media_between_albums", "moveMediaBetweenAlbums"},
    {"receive_ownership", "receiveOwnership"},
    {"edit_media", "editMedia"},
    {"stack_media", "stackMedia"},
    {"archive_media", "archiveMedia"},
    {"hide_media", "hideMedia"},
    {"favorite_media", "favoriteMedia"},
    {"download_media", "downloadMedia"},
    {"share_media", "shareMedia"},
    {"edit_people", "editPeople"},
    {"manage_memories", "manageMemories"},
    {"cleanup_media", "cleanupMedia"},
};

// N is deduced from the array, so the scan covers exactly the rows present. In kRoles, "editor"
// matches at i = 3, which casts to FamilyRole::editor; "Editor" matches no row and gives the
// fallback.
template <typename E, std::size_t N> E fromCode(const CodeName (&table)[N], const QString& code, E fallback) {
    for (std::size_t i = 0; i < N; ++i)
        if (code == QLatin1String(table[i].code))
            return static_cast<E>(i);
    return fallback;
}

// Only the array's length matters, hence the unnamed parameter: five rows give the values 0 to 4
// in order.
template <typename E, std::size_t N> QList<E> allOf(const CodeName (&)[N]) {
    QList<E> list;
    for (std::size_t i = 0; i < N; ++i)
        list.append(static_cast<E>(i));
    return list;
}

} // namespace

// The value must be a declared member, because the index is used without a check.
QString codeOf(FamilyRole role) {
    return QLatin1String(kRoles[static_cast<int>(role)].code);
}
QString codeOf(FamilyStatus status) {
    return QLatin1String(kStatuses[static_cast<int>(status)].code);
}
QString codeOf(FamilyInviteStatus status) {
    return QLatin1String(kInviteStatuses[static_cast<int>(status)].code);
}
QString codeOf(FamilyCapability capability) {
    return QLatin1String(kCapabilities[static_cast<int>(capability)].code);
}

FamilyRole familyRoleFromCode(const QString& code) {
    return fromCode(kRoles, code, FamilyRole::memberView);
}
FamilyStatus familyStatusFromCode(const QString& code) {
    return fromCode(kStatuses, code, FamilyStatus::active);
}
FamilyInviteStatus familyInviteStatusFromCode(const QString& code) {
    return fromCode(kInviteStatuses, code, FamilyInviteStatus::pending);
}

QString logText(FamilyRole role) {
    return QStringLiteral("FamilyRole.") + QLatin1String(kRoles[static_cast<int>(role)].member);
}
// ownershipTransferPending gives "FamilyStatus.ownershipTransferPending", whereas codeOf gives
// "ownership_transfer_pending".
QString logText(FamilyStatus status) {
    return QStringLiteral("FamilyStatus.") + QLatin1String(kStatuses[static_cast<int>(status)].member);
}
QString logText(FamilyInviteStatus status) {
    return QStringLiteral("FamilyInviteStatus.") +
           QLatin1String(kInviteStatuses[static_cast<int>(status)].member);
}
QString logText(FamilyCapability capability) {
    return QStringLiteral("FamilyCapability.") +
           QLatin1String(kCapabilities[static_cast<int>(capability)].member);
}

// Built on the first call and kept for the rest of the run, so the returned reference may be held.
const QList<FamilyRole>& allFamilyRoles() {
    static const QList<FamilyRole> list = allOf<FamilyRole>(kRoles);
    return list;
}
const QList<FamilyStatus>& allFamilyStatuses() {
    static const QList<FamilyStatus> list = allOf<FamilyStatus>(kStatuses);
    return list;
}
const QList<FamilyInviteStatus>& allFamilyInviteStatuses() {
    static const QList<FamilyInviteStatus> list = allOf<FamilyInviteStatus>(kInviteStatuses);
    return list;
}
const QList<FamilyCapability>& allFamilyCapabilities() {
    static const QList<FamilyCapability> list = allOf<FamilyCapability>(kCapabilities);
    return list;
}
