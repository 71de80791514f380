/*
 * Registers the push settings client, its repository and its use cases with the service locator.
 * Each lambda asks the locator for the layer below when it runs: use cases get the repository, the
 * repository gets the api, and the api gets the HTTP client. Registration order therefore does not
 * matter, but all three functions must have run before a use case is requested.
 */
#include "data/notifications/notifications_registrations.h"

#include "core/config/app_environment.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "data/notifications/notifications_api.h"
#include "data/notifications/notifications_repository_impl.h"
#include "domain/notifications/notifications_usecases.h"

using L = ServiceLocator;

void registerNotificationsApis(ServiceLocator& locator) {
    locator.registerLazySingleton<NotificationsApi>(
        [](L& s) { return std::make_shared<NotificationsApi>(s.get<IHttpClient>(), ApiSettings::baseUrl()); });
}

void registerNotificationsRepositories(ServiceLocator& locator) {
    // Registered under the interface, which is the type the use cases ask for.
    locator.registerLazySingleton<INotificationsRepository>(
        [](L& s) { return std::make_shared<NotificationsRepositoryImpl>(s.get<NotificationsApi>()); });
}

void registerNotificationsUsecases(ServiceLocator& locator) {
    locator.registerFactory<GetPushSettingsUsecase>(
        [](L& s) { return std::make_shared<GetPushSettingsUsecase>(s.get<INotificationsRepository>()); });
    locator.registerFactory<UpdatePushSettingsUsecase>(
        [](L& s) { return std::make_shared<UpdatePushSettingsUsecase>(s.get<INotificationsRepository>()); });
    locator.registerFactory<SetNotificationsMuteUsecase>(
        [](L& s) { return std::make_shared<SetNotificationsMuteUsecase>(s.get<INotificationsRepository>()); });
}
