/*
 * Adds up the photo counts of the held clusters; no clusters give 0.
 */
#include "presentation/geo_map/geo_map_state.h"

qint64 GeoMapState::photoCount() const {
    qint64 total = 0;
    for (const GeoClusterEntity& cluster : clusters)
        total += cluster.count;
    return total;
}
