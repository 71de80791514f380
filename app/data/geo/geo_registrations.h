#pragma once

class ServiceLocator;

// The places feature's data rows: one client and one repository per process, use cases on request.
void registerGeoApis(ServiceLocator& locator);
void registerGeoRepositories(ServiceLocator& locator);
void registerGeoUsecases(ServiceLocator& locator);
