/*
 * Builds a family with some media already purged and a quota only 1 MiB above what the rest use,
 * and seeds one for the demo account. Media are generated first, then purged, and the quota is
 * measured last, so the purged ones do not count.
 */
#include "standin_trash_seed.h"

#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_ops.h"

#include <QDateTime>

qint64 standinAddCrampedFamily(StandinServer& server, qint64 ownerId, const QString& name, int media,
                               int purged) {
    auto& families = server.state<StandinFamiliesStore>();
    StandinFamily& family = families.addFamily(name, ownerId);
    auto& store = server.state<StandinMediaStore>();
    auto& trash = server.state<StandinTrashStore>();
    const qint64 space = StandinMediaStore::familySpace(family.id);
    store.generate(space, media, QDate::currentDate(), 1, quint32(700 + family.id), false);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The ids are gathered first because removing media would disturb a loop over the space. With
    // fewer ids than `purged`, all are purged.
    QList<qint64> ids;
    for (const StandinMediaRecord& r : store.space(space))
        if (!r.trashed())
            ids.append(r.id);
    for (qsizetype i = 0; i < ids.size() && i < purged; ++i) {
        StandinMediaRecord* r = store.find(ids.at(i));
        // The record, its hash and its albums are copied before remove drops them.
        trash.purged.insert(r->id, StandinPurgedMedia{space, now - 3600, *r, store.extra(r->id),
                                                      store.fileHash(*r), store.albumsOf(r->id), {}});
        store.remove(r->id);
    }
    // Room for a little more, never for the purged media.
    family.quotaBytes = standinSpaceUsed(server, space) + 1024 * 1024;
    return family.id;
}

void registerTrashSeed(StandinServer& server) {
    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        if (!demo)
            return;
        // Keeps a repeated seed from adding a second family.
        for (const StandinFamily* family : seeded.state<StandinFamiliesStore>().familiesOf(demo->id))
            if (family->name == QLatin1String("Attic"))
                return;
        standinAddCrampedFamily(seeded, demo->id, QStringLiteral("Attic"));
    });
}
