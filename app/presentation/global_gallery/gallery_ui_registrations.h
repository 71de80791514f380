#pragma once

class ServiceLocator;

// The gallery state holder: a new one for every request, so each view has its own.
void registerGalleryBlocs(ServiceLocator& locator);

// The gallery's own pushed pages (the stack page of a narrow list's stack tile).
void registerGalleryPages(ServiceLocator& locator);
