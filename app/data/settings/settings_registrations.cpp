/*
 * Registers the settings source, the repository over it and the use case over that. Each lambda
 * resolves the layer below when it runs, so both functions must have been called before the use
 * case is requested.
 */
#include "data/settings/settings_registrations.h"

#include "core/di/service_locator.h"
#include "data/settings/settings_repository_impl.h"

using L = ServiceLocator;

void registerSettingsRepositories(ServiceLocator& locator) {
    locator.registerLazySingleton<SettingsMockSource>([](L&) { return std::make_shared<SettingsMockSource>(); });
    locator.registerLazySingleton<ISettingsRepository>(
        [](L& s) { return std::make_shared<SettingsRepositoryImpl>(s.get<SettingsMockSource>()); });
}

void registerSettingsUsecases(ServiceLocator& locator) {
    locator.registerFactory<GetSettingsUsecase>(
        [](L& s) { return std::make_shared<GetSettingsUsecase>(s.get<ISettingsRepository>()); });
}
