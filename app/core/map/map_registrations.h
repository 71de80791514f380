#pragma once

class ServiceLocator;

// The map tiles of every map of the process (one store, made on first use).
void registerMapServices(ServiceLocator& locator);
