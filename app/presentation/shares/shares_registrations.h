#pragma once

class ServiceLocator;

// The create-link sheet's state holder (a new one per sheet), the links list's (a new one per space,
// given its family id) and the public link viewer's route, which opens the placeholder until its
// screen lands.
void registerSharesBlocs(ServiceLocator& locator);
