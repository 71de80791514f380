#pragma once

class ServiceLocator;

// The download of originals into the photo library (once per process) and its use case (anew per
// request).
void registerMediaDownloadServices(ServiceLocator& locator);
void registerMediaDownloadUsecases(ServiceLocator& locator);
