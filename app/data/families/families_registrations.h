#pragma once

class ServiceLocator;

// The service-locator rows of families and spaces, one function per module.
void registerFamiliesApis(ServiceLocator& locator);
void registerFamiliesRepositories(ServiceLocator& locator);
void registerFamiliesUsecases(ServiceLocator& locator);
void registerFamiliesBlocs(ServiceLocator& locator);
