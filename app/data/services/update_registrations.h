#pragma once

class ServiceLocator;

// The installer of application updates (one per process).
void registerUpdateServices(ServiceLocator& locator);
