#pragma once

class ServiceLocator;

// The state holders of the families section (the entry, the list and the create form, as factories)
// and the pages it pushes.
void registerFamiliesEntryBlocs(ServiceLocator& locator);
