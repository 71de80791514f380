#pragma once

class ServiceLocator;

// The root view's state holder.
void registerAppBlocs(ServiceLocator& locator);
