#pragma once

class ServiceLocator;

// The strip's state holder: a new one for every request, so each gallery has its own.
void registerMemoriesBlocs(ServiceLocator& locator);

// The memories player and the memory editor, opened from the strip. Their screens put their pages on
// these rows; until then they open the placeholder.
void registerMemoriesPages(ServiceLocator& locator);
