#pragma once

class ServiceLocator;

// The push settings client, its repository and its use cases.
void registerNotificationsApis(ServiceLocator& locator);
void registerNotificationsRepositories(ServiceLocator& locator);
void registerNotificationsUsecases(ServiceLocator& locator);
