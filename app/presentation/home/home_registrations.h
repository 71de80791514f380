#pragma once

class ServiceLocator;

// The service-locator rows of the home shell.
void registerHomeBlocs(ServiceLocator& locator);
