// The seeded invitations: a pending one in the account's own family (its invite sheet opens on the
// result), and tokens of families the account is not in, to join and to see each refusal.
#include "standin_families.h"

#include <QDateTime>

namespace {
constexpr qint64 kHour = 3600;

StandinInvite invite(StandinFamiliesStore& store, const QString& token, qint64 roleId, qint64 createdAt,
                     qint64 expiresAt) {
    StandinInvite seeded;
    seeded.id = store.nextInviteId();
    seeded.token = token;
    seeded.roleId = roleId;
    seeded.createdAt = createdAt;
    seeded.expiresAt = expiresAt;
    return seeded;
}
} // namespace

void seedFamilyInvites(StandinFamiliesStore& store, StandinFamily& own) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    own.invites.append(invite(store, QStringLiteral("harbour-pending-2718"), 3, now - 2 * kHour, now + 70 * kHour));

    // Added after `own` is done with: adding families may move it.
    StandinFamily& lighthouse = store.addFamily(StandinSeedInvites::kJoinFamily, 900007);
    lighthouse.members[900007] = {QStringLiteral("Ines"), 2LL * 1024 * 1024 * 1024, now - 50 * 24 * kHour};
    store.addMember(lighthouse, 900008, QStringLiteral("member_full"), {QStringLiteral("Tomas"), 0, now - 20 * 24 * kHour});
    lighthouse.invites.append(invite(store, StandinSeedInvites::kJoin, 3, now - kHour, now + 71 * kHour));
    lighthouse.invites.append(invite(store, StandinSeedInvites::kExpired, 3, now - 80 * kHour, now - 8 * kHour));
    StandinInvite revoked = invite(store, StandinSeedInvites::kRevoked, 5, now - 5 * kHour, now + 67 * kHour);
    revoked.revoked = true;
    lighthouse.invites.append(revoked);

    StandinFamily& full = store.addFamily(QStringLiteral("Full House"), 900009);
    full.maxMembers = 2;
    store.addMember(full, 900010, QStringLiteral("member_full"), {QStringLiteral("Rosa"), 0, now - 10 * 24 * kHour});
    full.invites.append(invite(store, StandinSeedInvites::kFull, 3, now - kHour, now + 71 * kHour));
}
