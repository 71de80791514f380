#pragma once

#include "standin_server.h"

// Pictures drawn for each medium, so a screenshot shows which file is on screen:
//   "/gallery/photo/{id}?w=&h=&dpr=": a JPEG of the medium's tile colour with its id and shot time
//     written large, at w × dpr by h × dpr, never larger than the medium's original (4000 × 3000 at
//     most); a missing or non-numeric w, h or dpr gets 400;
//   "/gallery/file/{id}": the original, 4000 × 3000 (or the record's own size) with EXIF capture time
//     and camera; "raw=1" gives the same bytes.
// Unknown or invisible ids get 404; every route needs the bearer token. Drawn pictures stay in a
// small LRU, so a seed of 100,000 media costs a few megabytes.
void registerMediaContentRoutes(StandinServer& server);
