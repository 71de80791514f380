#pragma once

class ServiceLocator;

// The state holders of the families section: the entry, the list and the create form (factories).
void registerFamiliesEntryBlocs(ServiceLocator& locator);
// The pages the families screens push, on their routes.
void registerFamiliesPages(ServiceLocator& locator);
