#pragma once

class ServiceLocator;

// The service-locator rows of the session and the profile, one function per module.
void registerAuthApis(ServiceLocator& locator);
void registerAuthRepositories(ServiceLocator& locator);
void registerAuthUsecases(ServiceLocator& locator);
