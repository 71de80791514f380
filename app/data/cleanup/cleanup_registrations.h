#pragma once

class ServiceLocator;

// The clean-up review's data rows: one client and one repository per process, use cases on request.
void registerCleanupApis(ServiceLocator& locator);
void registerCleanupRepositories(ServiceLocator& locator);
void registerCleanupUsecases(ServiceLocator& locator);
