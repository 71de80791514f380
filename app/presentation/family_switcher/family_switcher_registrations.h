#pragma once

class ServiceLocator;

// The space switcher's state holder, one per sheet or sidebar.
void registerFamilySwitcherBlocs(ServiceLocator& locator);
