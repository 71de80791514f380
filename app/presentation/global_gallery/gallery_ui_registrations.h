#pragma once

class ServiceLocator;

// The gallery state holder: a new one for every request, so each view has its own.
void registerGalleryBlocs(ServiceLocator& locator);
