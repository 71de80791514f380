#pragma once

#include "standin_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>

#include <optional>

struct StandinInvite {
    qint64 id = 0;
    QString token;
    qint64 roleId = 0;
    QString email;
    QString phone;
    qint64 usesCount = 0;
    bool revoked = false;
    qint64 expiresAt = 0; // seconds since the epoch
    qint64 createdAt = 0;
};

// What the stand-in knows of a member besides the role.
struct StandinMemberInfo {
    QString username; // empty: the account's own name
    qint64 usedBytes = 0;
    qint64 joinedAt = 0;
};

struct StandinFamily {
    qint64 id = 0;
    QString name;
    QString status = QStringLiteral("active");
    qint64 memberCount = 1;
    qint64 maxMembers = 10;
    bool premium = false;
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;
    bool aiEnabled = true;
    // Unset: the owner and admins may switch the family's AI.
    std::optional<bool> canManageAi;
    qint64 createdAt = 0;
    // Account id -> role code of the members; the owner's role is "owner".
    QHash<qint64, QString> roles;
    qint64 ownerId = 0;
    // Member account ids in joining order, and what is known of each.
    QList<qint64> memberIds;
    QHash<qint64, StandinMemberInfo> members;
    std::optional<qint64> pendingOwnerId;
    std::optional<qint64> transferDeadline;
    std::optional<qint64> liquidationEndsAt; // seconds since the epoch, while liquidating
    QList<StandinInvite> invites;
};

// One archive of a family's export plan.
struct StandinExportChunk {
    qint64 index = 0;
    qint64 bytes = 0;
    qint64 itemCount = 0;
};

// How the stand-in answers a family's export: the plan (made from the family's media unless given)
// and scripted faults of single chunks.
struct StandinExportScript {
    // Each item of the family adds this many bytes to its archive; archives hold up to chunkBytes.
    qint64 bytesPerItem = 40 * 1024;
    qint64 chunkBytes = 4 * 1024 * 1024;
    // Set: the plan's chunks as given instead of the ones made from the media.
    QList<StandinExportChunk> chunks;
    // Chunk index -> bytes after which its connection drops (Content-Length says the whole).
    QHash<qint64, qint64> dropAfter;
    // Chunk index -> bytes its answer lacks against the plan (its Content-Length says the short size;
    // a negative number makes the answer longer than planned).
    QHash<qint64, qint64> shortBy;
    // Chunk indexes whose connection closed, in the order seen (a download given up shows here).
    QList<qint64> closedConnections;
};

// The families of the stand-in, in memory, in creation order.
class StandinFamiliesStore {
public:
    // `id` 0: the next free id.
    StandinFamily& addFamily(const QString& name, qint64 ownerId, qint64 id = 0);
    void addMember(StandinFamily& family, qint64 accountId, const QString& roleCode,
                   const StandinMemberInfo& info = {});
    void removeMember(StandinFamily& family, qint64 accountId);
    qint64 nextInviteId() { return m_nextInviteId++; }
    // The families the account belongs to, in creation order.
    QList<const StandinFamily*> familiesOf(qint64 accountId) const;
    StandinFamily* byId(qint64 id);
    QList<StandinFamily>& all() { return m_families; }
    // Four families of different roles for one account: owner, editor, viewer, and an admin offered the
    // crown.
    void seedFor(qint64 accountId);

    QJsonObject familyJson(const StandinFamily& family, qint64 accountId) const;

    // The role of an account in a family; nullopt when it is not a member (or there is no such family).
    std::optional<QString> roleOf(qint64 familyId, qint64 accountId) const;
    // Whether the catalogue's role holds the function ("upload_photo", "edit_media", …).
    bool roleAllows(const QString& roleCode, const QString& functionCode) const;

    // The "/families/roles" answer: every function and role with English names. Tests may replace it.
    QJsonObject rolesCatalogue = defaultRolesCatalogue();
    // Family id -> its export's plan and faults.
    QHash<qint64, StandinExportScript> exports;
    // Media ids -> the status their move to the personal space reports instead of moving ("error").
    QHash<qint64, QString> moveScript;

    // Off: "/families/roles" answers 503, so the client's built-in catalogue keeps answering.
    bool serveRoles = true;
    static QJsonObject defaultRolesCatalogue();
    // The default catalogue whose view-only role may share and do nothing else with media: a role that
    // grants none of the gallery's media actions (favourite, edit, move, stack, archive, delete)
    // without being view-only. The client reads any role code but the five as view-only, so the
    // stand-in gives such a role to the one code, for tests that seat the account in it.
    static QJsonObject shareOnlyViewersCatalogue();

private:
    qint64 m_nextId = 1;
    qint64 m_nextInviteId = 1;
    QList<StandinFamily> m_families;
};

// The seeded invitation tokens of families the seeded account is not in: one to join, one expired, one
// revoked and one of a full family. The account's own family gets one pending invite besides.
namespace StandinSeedInvites {
inline const QString kJoin = QStringLiteral("lighthouse-join-4711");
inline const QString kExpired = QStringLiteral("lighthouse-expired-0815");
inline const QString kRevoked = QStringLiteral("lighthouse-revoked-1234");
inline const QString kFull = QStringLiteral("fullhouse-join-9999");
inline const QString kJoinFamily = QStringLiteral("Lighthouse Keepers");
} // namespace StandinSeedInvites
// Adds the invitations above (called by seedFor).
void seedFamilyInvites(StandinFamiliesStore& store, StandinFamily& own);

// The seeded hand-over of a crown to the seeded account (called by seedFor).
namespace StandinSeedCrown {
inline const QString kFamily = QStringLiteral("Oak Hollow");
} // namespace StandinSeedCrown
void seedCrownTransfer(StandinFamiliesStore& store, qint64 accountId);

// The built-in roles: id, code, English name and whether the role lists the function code.
struct StandinRoleDef {
    qint64 id;
    QString code;
    QString name;
};
const QList<StandinRoleDef>& standinRoleDefs();
bool standinRoleHas(const QString& roleCode, const QString& functionCode);

// "/families" (the caller's families, creating one), "/families/{id}" and "/families/roles".
void registerFamiliesRoutes(StandinServer& server);
// Members, invitations and ownership of "/families/{id}/…" and "/families/invites/…".
void registerFamilyMembershipRoutes(StandinServer& server);
// The family's AI switch, leaving a family and deleting it.
void registerFamilyDetailRoutes(StandinServer& server);
// Liquidation and evacuation: cancelling, the export plan and its archives, moving to the personal space.
void registerFamilyEvacuationRoutes(StandinServer& server);
// The plan of a family's export as the stand-in answers it, and the bytes of one of its archives.
QList<StandinExportChunk> standinExportPlan(StandinServer& server, qint64 familyId);
QByteArray standinExportBytes(qint64 familyId, qint64 index, qint64 offset, qint64 length);
// The liquidating families of the demo account: one it is a full member of, one it owns.
void seedEvacuationFamilies(StandinServer& server, qint64 accountId);
