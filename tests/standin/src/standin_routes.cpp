#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_cleanup.h"
#include "standin_demo.h"
#include "standin_families.h"
#include "standin_gallery.h"
#include "standin_geo.h"
#include "standin_media.h"
#include "standin_media_content.h"
#include "standin_media_ops.h"
#include "standin_media_pool.h"
#include "standin_memories.h"
#include "standin_memory_audio.h"
#include "standin_media_store.h"
#include "standin_realtime.h"
#include "standin_server.h"
#include "standin_sync.h"
#include "standin_media_transfer_seed.h"
#include "standin_trash_seed.h"
#include "standin_notifications.h"
#include "standin_exports.h"
#include "standin_people.h"
#include "standin_search.h"
#include "standin_partners.h"
#include "standin_shares.h"
#include "standin_public_share.h"

#include <QDateTime>
#include <QImageReader>

// One line per feature module.
void registerAllStandinRoutes(StandinServer& server) {
    // StandinServer::route replaces an earlier route with the same method and pattern, so if two
    // modules share one, the lower line wins. The public share seed is meant to follow the shares
    // seed; keep that order.
    registerAuthRoutes(server);
    registerFamiliesRoutes(server);
    registerRealtimeRoutes(server);
    registerAlbumsRoutes(server);
    registerGalleryRoutes(server);
    registerMediaRoutes(server);
    registerMediaContentRoutes(server);
    registerMediaOpsRoutes(server);
    registerSyncRoutes(server);
    registerDemoSeed(server);
    registerMediaOpsSeed(server);
    registerMediaTransferSeed(server);
    registerTrashSeed(server);
    registerNotificationsRoutes(server);
    registerDevicesRoutes(server);
    registerCleanupRoutes(server);
    registerCleanupSeed(server);
    registerExportsRoutes(server);
    registerExportsSeed(server);
    registerMemoriesRoutes(server);
    registerPeopleRoutes(server);
    registerSearchRoutes(server);
    registerPartnersRoutes(server);
    registerPartnersSeed(server);
    registerMemoryAudioRoutes(server);
    registerSharesRoutes(server);
    registerSharesSeed(server);
    registerGeoRoutes(server);
    registerPublicShareRoutes(server);
    registerPublicShareSeed(server);

    // A new upload is a medium of its space under the same id, in its album when it was sent to one.
    standinOnSyncStored(server, [](StandinServer& s, const StandinSyncMedia& media) {
        auto& store = s.state<StandinMediaStore>();
        StandinMediaRecord record;
        record.id = media.id;
        record.ownerId = qint32(media.accountId);
        record.shotAtSecs = QDateTime::fromString(media.createdAt, Qt::ISODate).toSecsSinceEpoch();
        record.video = standinIsVideoName(media.fileName);
        record.sizeBytes = media.sizeBytes;
        // The bytes shown for it come from the pool, chosen by its content.
        const quint32 pick = qHash(media.hash);
        // Needs record.video, which picks the count to divide by. The remainder runs from 0 to
        // count - 1, and two uploads with the same hash show the same pool file.
        record.pool = quint8(pick % (record.video ? StandinMediaPool::kClips : StandinMediaPool::kPhotos));
        if (record.video)
            record.durationSec = StandinMediaPool::clipDurationSec(record.pool);
        // An upload with a family goes to the family's space, any other to the account's own. The
        // album check below compares against this value.
        const qint64 space = media.familyId ? StandinMediaStore::familySpace(*media.familyId)
                                            : store.personalSpace(media.accountId);
        // The record goes in before the rest: find(media.id) below counts on it being there.
        store.addMedia(space, record);
        store.setFileHash(media.id, media.hash);
        store.extra(media.id).fileName = media.fileName;
        if (!media.contentPath.isEmpty()) {
            store.extra(media.id).originalPath = media.contentPath;
            // A photo the stand-in can read tells its own size.
            const QSize size = record.video ? QSize() : QImageReader(media.contentPath).size();
            // Width and height are stored in 16 bits, hence the limit of 65535. A video, an
            // unreadable file or a larger picture leaves the record's size as it was.
            if (size.isValid() && size.width() <= 65535 && size.height() <= 65535) {
                StandinMediaRecord* stored = store.find(media.id);
                stored->width = quint16(size.width());
                stored->height = quint16(size.height());
            }
        }
        if (media.albumId) {
            StandinAlbum* album = s.state<StandinAlbumsStore>().byId(*media.albumId);
            // An album that is gone or belongs to another space is passed over without an error;
            // the upload then stays in its space, outside any album.
            if (album && album->space(store) == space) {
                store.addToAlbum(album->id, media.id);
                album->updatedAt = QDateTime::currentSecsSinceEpoch();
            }
        }
    });
}
