#pragma once

class ServiceLocator;

// The people's data rows: one client and one repository per process, use cases on request.
void registerPeopleApis(ServiceLocator& locator);
void registerPeopleRepositories(ServiceLocator& locator);
void registerPeopleUsecases(ServiceLocator& locator);
