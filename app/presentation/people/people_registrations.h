#pragma once

class ServiceLocator;

// The people screens' state holders (made anew for each screen with the space's family id) and the
// pages they push.
void registerPeopleBlocs(ServiceLocator& locator);
void registerPeoplePages(ServiceLocator& locator);
