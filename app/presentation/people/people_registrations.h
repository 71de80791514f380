#pragma once

class ServiceLocator;

// The people screens' state holders, made anew for each screen (the list and the hidden people with
// the space's family id, a person's detail with the person and the family id, the cover picker with
// the person's id and the family id, the merge with the selected people), and the pages they push.
void registerPeopleBlocs(ServiceLocator& locator);
void registerPeoplePages(ServiceLocator& locator);
