#pragma once

class PlatformRegistry;
class ServiceLocator;

// The shared services of the core and the platform services the runner registered.
void registerCoreServices(ServiceLocator& locator, const PlatformRegistry& platform);
