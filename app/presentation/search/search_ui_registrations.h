#pragma once

class ServiceLocator;

// The search's state holder (a factory taking the family id, absent for the personal space) and its
// full-window page on "/search" (argument {familyId}).
void registerSearchBlocs(ServiceLocator& locator);
void registerSearchPages(ServiceLocator& locator);
