#pragma once

class ServiceLocator;

// The archive export screen's state holder (made anew for each opened screen) and its page on the
// "/archive-export" route.
void registerArchiveExportBlocs(ServiceLocator& locator);
