#pragma once

#include "standin_media_store.h"
#include "standin_server.h"

// The gallery reads the one media store; older suites still name it this way.
using StandinGalleryStore = StandinMediaStore;

// "/gallery/list", "/gallery/timeline", "/gallery/statistics", "/gallery/tags/used" (each also under
// "/families/{id}" for the members of that family), "/gallery/file/favorite" and "/gallery/file/hidden".
void registerGalleryRoutes(StandinServer& server);
