#include "standin_media_transfer_seed.h"

#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media_store.h"

void registerMediaTransferSeed(StandinServer& server) {
    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        if (!demo)
            return;
        auto& families = seeded.state<StandinFamiliesStore>();
        for (const StandinFamily* family : families.familiesOf(demo->id))
            if (family->name == QStringLiteral("Tiny Attic"))
                return; // seeded already
        auto& albums = seeded.state<StandinAlbumsStore>();

        // Owned, and a few kilobytes short of its quota: any move or copy into it is refused.
        StandinFamily& attic = families.addFamily(QStringLiteral("Tiny Attic"), demo->id);
        attic.quotaBytes = 1024LL * 1024 * 1024;
        attic.usedBytes = attic.quotaBytes - 4096;
        albums.addFamily(attic.id, QStringLiteral("General"), true);
        albums.addFamily(attic.id, QStringLiteral("Boxes"));

        // Being wound up: its admin may move media by role, but the family is not active.
        StandinFamily& mill = families.addFamily(QStringLiteral("Old Mill"), 900007);
        mill.status = QStringLiteral("liquidating");
        mill.members[900007] = {QStringLiteral("Ruth"), 0, mill.createdAt};
        families.addMember(mill, demo->id, QStringLiteral("admin"));
        albums.addFamily(mill.id, QStringLiteral("General"), true);
    });
}
