#pragma once

class ServiceLocator;

// The public links' server interface, repository and use cases.
void registerSharesApis(ServiceLocator& locator);
void registerSharesRepositories(ServiceLocator& locator);
void registerSharesUsecases(ServiceLocator& locator);
