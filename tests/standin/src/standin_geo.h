#pragma once

#include "standin_server.h"

// The places of the server over the one media store's coordinates, each cluster route also under
// "/families/{id}":
//   "/geo/clusters?bbox=w,s,e,n&zoom=z": the visible media of the space inside the box, grouped on a
//     grid of 360 ÷ 2^(z + 2) degrees; each cluster at its media's mean with their count and the newest
//     of them as sample ("sample_public_id" null); a bad box or zoom answers 400;
//   "/geo/clusters/photos?lat&lon&zoom&page&per_page": the media of the grid cell holding (lat, lon),
//     newest first;
//   "/geo/countries" (the countries of the table of places) and "/geo/places?country&q&page": that
//     country's places whose name holds "q" (any case), 50 a page, the most populous first;
//   "/tiles/{z}/{x}/{y}.png", without sign-in: the stand-in's map tiles (src/standin_map_tiles.h),
//     404 for a tile outside the world or beyond zoom 19.
// Query values are read as servers read forms: a "+" is a blank.
void registerGeoRoutes(StandinServer& server);
