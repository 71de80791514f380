/*
 * Registers how a GeoMapBloc is made from a family id: each factory call builds a new one, which
 * lives as long as its shared pointers.
 */
#include "presentation/geo_map/geo_map_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/geo_map/geo_map_bloc.h"
#include "presentation/workspace/family_id_value.h"

void registerGeoMapBlocs(ServiceLocator& locator) {
    locator.registerFactoryParam<GeoMapBloc, std::optional<qint64>>(
        [](ServiceLocator& s, const std::optional<qint64>& familyId) {
            return std::make_shared<GeoMapBloc>(familyId, GeoMapBlocDeps::fromLocator(s));
        },
        familyIdFromValue);
}
