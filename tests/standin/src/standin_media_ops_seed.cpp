#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_ops.h"

#include <QDateTime>

namespace {
constexpr qint64 kDay = 86400;

// The ids of a space's media that `pick` wants, newest first, at most `count`.
template <typename Pick>
QList<qint64> pickMedia(const StandinMediaStore& store, qint64 space, int count, Pick pick) {
    QList<qint64> ids;
    for (const StandinMediaRecord& r : store.space(space)) {
        if (ids.size() >= count)
            break;
        if (pick(r))
            ids.append(r.id);
    }
    return ids;
}

bool plain(const StandinMediaRecord& r) {
    return !r.trashed() && !r.archived && r.stackId == 0;
}
} // namespace

void registerMediaOpsSeed(StandinServer& server) {
    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        if (!demo)
            return;
        auto& store = seeded.state<StandinMediaStore>();
        auto& trash = seeded.state<StandinTrashStore>();
        const qint64 personal = store.personalSpace(demo->id);
        if (!trash.purged.isEmpty())
            return;
        const qint64 now = QDateTime::currentSecsSinceEpoch();

        // A personal trash of 450, deleted over the last 25 days (the generator's own trash makes way).
        QList<qint64> trashed;
        for (const StandinMediaRecord& r : store.space(personal))
            if (r.trashed())
                trashed.append(r.id);
        for (const qint64 id : trashed)
            store.find(id)->trashedAtSecs = 0;
        // Leave the newest days alone: the gallery opens on them.
        int seen = 0;
        const QList<qint64> toTrash = pickMedia(store, personal, 450, [&seen](const StandinMediaRecord& r) {
            return ++seen > 400 && seen % 7 == 0 && plain(r);
        });
        for (qsizetype i = 0; i < toTrash.size(); ++i)
            store.find(toTrash.at(i))->trashedAtSecs = now - (qint64(i) % 25) * kDay - qint64(i) * 60;

        // Purged media in the quarantine: today, yesterday, three and ten days ago.
        seen = 0;
        const QList<qint64> toPurge = pickMedia(store, personal, 16, [&seen](const StandinMediaRecord& r) {
            return ++seen > 4000 && seen % 11 == 0 && plain(r);
        });
        const qint64 ages[] = {0, 1, 3, 10};
        for (qsizetype i = 0; i < toPurge.size(); ++i) {
            StandinMediaRecord* r = store.find(toPurge.at(i));
            StandinPurgedMedia purged{
                personal,           now - ages[i % 4] * kDay - 600, *r, store.extra(r->id),
                store.fileHash(*r), store.albumsOf(r->id),          {}};
            trash.purged.insert(r->id, purged);
            store.remove(r->id);
        }

        // Photos with two edits each.
        seen = 0;
        for (const qint64 id : pickMedia(store, personal, 40, [&seen](const StandinMediaRecord& r) {
                 return ++seen % 37 == 5 && !r.video && plain(r);
             }))
            store.find(id)->editCount = 2;
        // One of them has lost the thumbnail of its newest edit.
        for (const qint64 id :
             pickMedia(store, personal, 1, [](const StandinMediaRecord& r) { return r.editCount == 2; }))
            standinEditVersions(store, *store.find(id))[2].thumbMissing = true;

        // A few trashed media in the family the demo account owns.
        for (const StandinFamily* family : seeded.state<StandinFamiliesStore>().familiesOf(demo->id)) {
            if (family->ownerId != demo->id)
                continue;
            const qint64 space = StandinMediaStore::familySpace(family->id);
            seen = 0;
            const QList<qint64> familyTrash =
                pickMedia(store, space, 12, [&seen](const StandinMediaRecord& r) {
                    return ++seen > 50 && seen % 5 == 0 && plain(r);
                });
            for (qsizetype i = 0; i < familyTrash.size(); ++i)
                store.find(familyTrash.at(i))->trashedAtSecs = now - qint64(i) * kDay;
            break;
        }
    });
}
