#pragma once

class ServiceLocator;

// The strip's state holder: a new one for every request, so each gallery has its own.
void registerMemoriesBlocs(ServiceLocator& locator);

// The memories player, opened from the strip. Its screen puts its page on this row; until then it
// opens the placeholder.
void registerMemoriesPages(ServiceLocator& locator);
