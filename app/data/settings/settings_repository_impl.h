#pragma once

#include "data/settings/settings_mock_source.h"
#include "domain/settings/settings_entity.h"

#include <memory>

// The source's defaults at once: nothing is asked of the server or the storage.
class SettingsRepositoryImpl : public ISettingsRepository {
public:
    explicit SettingsRepositoryImpl(std::shared_ptr<const SettingsMockSource> source)
        : m_source(std::move(source)) {}

    QCoro::Task<Result<SettingsEntity>> getSettings() override {
        co_return Result<SettingsEntity>(m_source->settings());
    }

private:
    std::shared_ptr<const SettingsMockSource> m_source;
};
