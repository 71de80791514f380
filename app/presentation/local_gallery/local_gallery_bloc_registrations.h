#pragma once

class ServiceLocator;

// The device gallery's state holders, the sync state holder and the folder picker.
void registerDeviceGalleryBlocs(ServiceLocator& locator);
