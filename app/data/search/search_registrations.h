#pragma once

class ServiceLocator;

// The search's data rows: one client and one repository per process, the use case on request.
void registerSearchApis(ServiceLocator& locator);
void registerSearchRepositories(ServiceLocator& locator);
void registerSearchUsecases(ServiceLocator& locator);
