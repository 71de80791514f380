// Compiled into every program that links the test support (an interface source of that library, so
// no suite can forget it): the tile template of SuiteTiles before main() runs.
#include "suite_tiles.h"

#include "core/map/map_tile_source.h"

namespace {
const bool kTilesGoNowhere = [] {
    MapTileSource::overrideTemplateForTesting(SuiteTiles::kNowhere);
    return true;
}();
} // namespace
