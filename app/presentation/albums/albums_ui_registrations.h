#pragma once

class ServiceLocator;

// The album screens' state holders.
void registerAlbumsBlocs(ServiceLocator& locator);
// The album pages on their routes (after the navigation rows).
void registerAlbumsPages(ServiceLocator& locator);
