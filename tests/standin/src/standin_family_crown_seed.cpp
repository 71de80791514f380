// The seeded hand-over of a crown: a family whose owner is handing it to the seeded account (an
// admin there, five days left), with two more members the crown may be passed on to.
#include "standin_families.h"

#include <QDateTime>

void seedCrownTransfer(StandinFamiliesStore& store, qint64 accountId) {
    constexpr qint64 kDay = 24 * 3600;
    constexpr qint64 kGiB = 1024LL * 1024 * 1024;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    StandinFamily& family = store.addFamily(StandinSeedCrown::kFamily, 900011);
    family.createdAt = now - 200 * kDay;
    family.members[900011] = {QStringLiteral("Henrik"), 6 * kGiB, family.createdAt};
    store.addMember(family, accountId, QStringLiteral("admin"), {QString(), kGiB, now - 150 * kDay});
    store.addMember(family, 900012, QStringLiteral("admin"), {QStringLiteral("Lea"), 2 * kGiB, now - 120 * kDay});
    store.addMember(family, 900013, QStringLiteral("editor"), {QStringLiteral("Omar"), 0, now - 90 * kDay});
    family.usedBytes = 9 * kGiB;
    family.quotaBytes = 50 * kGiB;
    family.status = QStringLiteral("ownership_transfer_pending");
    family.pendingOwnerId = accountId;
    // Five whole days and a little more, so that the count still reads five a minute later.
    family.transferDeadline = now + 5 * kDay + 3600;
}
