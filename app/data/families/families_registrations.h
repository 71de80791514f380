#pragma once

class ServiceLocator;

// The service-locator rows of families and spaces, one function per module.
void registerFamiliesApis(ServiceLocator& locator);
void registerFamiliesRepositories(ServiceLocator& locator);
void registerFamiliesUsecases(ServiceLocator& locator);
// The process-wide holders of the signed-in account (AI access, roles catalog); use-case module.
void registerFamiliesHolders(ServiceLocator& locator);
