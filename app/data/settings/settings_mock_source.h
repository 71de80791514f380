#pragma once

#include "domain/settings/settings_entity.h"

// Where the settings screen's starting values come from: nothing is stored or asked of the server,
// so it holds nothing and answers the defaults.
class SettingsMockSource {
public:
    SettingsEntity settings() const { return SettingsEntity{}; }
};
