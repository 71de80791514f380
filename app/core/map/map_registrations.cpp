/*
 * Registers one shared tile store; its factory, and so its configuration, runs only on first
 * request.
 */
#include "core/map/map_registrations.h"

#include "core/di/service_locator.h"
#include "core/map/map_tile_store.h"

void registerMapServices(ServiceLocator& locator) {
    locator.registerLazySingleton<MapTileStore>(
        [](ServiceLocator&) { return std::make_shared<MapTileStore>(MapTileStoreConfig::application()); });
}
