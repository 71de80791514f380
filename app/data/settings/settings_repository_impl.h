#pragma once

#include "domain/settings/settings_entity.h"

// The defaults at once: nothing is asked of the server or the storage.
class SettingsRepositoryImpl : public ISettingsRepository {
public:
    QCoro::Task<Result<SettingsEntity>> getSettings() override { co_return Result<SettingsEntity>(SettingsEntity{}); }
};
