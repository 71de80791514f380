#pragma once

class ServiceLocator;

// The archive export's data rows: one client, one repository and one part download service per
// process, use cases on request.
void registerExportsApis(ServiceLocator& locator);
void registerExportsRepositories(ServiceLocator& locator);
void registerExportsUsecases(ServiceLocator& locator);
void registerExportsServices(ServiceLocator& locator);
