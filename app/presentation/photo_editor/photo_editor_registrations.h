#pragma once

class ServiceLocator;

// The service-locator rows of the photo editor and its page on the navigator.
void registerPhotoEditor(ServiceLocator& locator);
