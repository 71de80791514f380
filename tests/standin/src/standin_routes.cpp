#include "standin_auth.h"
#include "standin_gallery.h"
#include "standin_server.h"

// One line per feature module.
void registerAllStandinRoutes(StandinServer& server) {
    registerAuthRoutes(server);
    registerGalleryRoutes(server);
}
