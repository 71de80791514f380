#pragma once

#include <QList>
#include <QString>

// The wire codes of families. Codes are compared exactly (letter case counts); an unknown code reads as
// the safest member of its kind.

// The user's role in a family.
enum class FamilyRole { owner, admin, memberFull, editor, memberView };

// The life cycle of a family.
enum class FamilyStatus { active, ownershipTransferPending, liquidating, purging, purged };

// The state of an invitation.
enum class FamilyInviteStatus { pending, accepted, revoked, expired };

// One member per permission function of the roles catalog, in catalog order.
enum class FamilyCapability {
    createAlbum,
    uploadPhoto,
    uploadVideo,
    viewMedia,
    deleteMediaSelf,
    deleteMediaClan,
    addMember,
    removeMember,
    manageRoles,
    moveClanToPersonal,
    moveMediaBetweenAlbums,
    receiveOwnership,
    editMedia,
    stackMedia,
    archiveMedia,
    hideMedia,
    favoriteMedia,
    downloadMedia,
    shareMedia,
    editPeople,
    manageMemories,
    cleanupMedia,
};

QString codeOf(FamilyRole role);
QString codeOf(FamilyStatus status);
QString codeOf(FamilyInviteStatus status);
QString codeOf(FamilyCapability capability);

// Any other code reads as memberView.
FamilyRole familyRoleFromCode(const QString& code);
// Any other code reads as active.
FamilyStatus familyStatusFromCode(const QString& code);
// Any other code reads as pending.
FamilyInviteStatus familyInviteStatusFromCode(const QString& code);

// The text form used in logs: "FamilyRole.memberView".
QString logText(FamilyRole role);
QString logText(FamilyStatus status);
QString logText(FamilyInviteStatus status);
QString logText(FamilyCapability capability);

const QList<FamilyRole>& allFamilyRoles();
const QList<FamilyStatus>& allFamilyStatuses();
const QList<FamilyInviteStatus>& allFamilyInviteStatuses();
const QList<FamilyCapability>& allFamilyCapabilities();
