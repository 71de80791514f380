#pragma once

class ServiceLocator;

// The picker's state holder (a new one per page, made with its MusicPickerArgs) and its page's route.
void registerMusicPickerBlocs(ServiceLocator& locator);
void registerMusicPickerPages(ServiceLocator& locator);
