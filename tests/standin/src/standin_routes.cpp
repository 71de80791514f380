#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_realtime.h"
#include "standin_gallery.h"
#include "standin_server.h"

// One line per feature module.
void registerAllStandinRoutes(StandinServer& server) {
    registerAuthRoutes(server);
    registerFamiliesRoutes(server);
    registerRealtimeRoutes(server);
    registerAlbumsRoutes(server);
    registerGalleryRoutes(server);
}
