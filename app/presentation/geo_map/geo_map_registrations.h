#pragma once

#include <optional>

#include <QtGlobal>

class GeoMapBloc;
class ServiceLocator;

// The map of places' state holder, one per screen and space: a factory taking the family id (none for
// the personal store).
void registerGeoMapBlocs(ServiceLocator& locator);
