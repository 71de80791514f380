#pragma once

class ServiceLocator;

// The album screens' state holders and routes.
void registerAlbumsBlocs(ServiceLocator& locator);
