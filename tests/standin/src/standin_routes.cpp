#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_realtime.h"
#include "standin_gallery.h"
#include "standin_server.h"
#include "standin_sync.h"

#include <QDateTime>
#include <QStringList>

// One line per feature module.
void registerAllStandinRoutes(StandinServer& server) {
    registerAuthRoutes(server);
    registerFamiliesRoutes(server);
    registerRealtimeRoutes(server);
    registerAlbumsRoutes(server);
    registerGalleryRoutes(server);
    registerSyncRoutes(server);

    // A new upload shows in the gallery of its space under the same id.
    standinOnSyncStored(server, [](StandinServer& s, const StandinSyncMedia& media) {
        StandinMediaRecord record;
        record.id = media.id;
        record.shotAtSecs = QDateTime::fromString(media.createdAt, Qt::ISODate).toSecsSinceEpoch();
        const QString suffix = media.fileName.section(QLatin1Char('.'), -1).toLower();
        record.video = QStringList{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("mkv"),
                                   QStringLiteral("webm"), QStringLiteral("m4v"), QStringLiteral("avi")}
                           .contains(suffix);
        record.colour = quint8(media.id % StandinGalleryStore::kColours);
        s.state<StandinGalleryStore>().addMedia(media.familyId.value_or(0), record);
    });
}
