#pragma once

class ServiceLocator;

// The service-locator rows of the photo editor.
void registerPhotoEditor(ServiceLocator& locator);
