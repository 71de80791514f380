#pragma once

class ServiceLocator;

// The processing tracker with its realtime token and job-status sources.
void registerTrackerApis(ServiceLocator& locator);
void registerTrackerRepositories(ServiceLocator& locator);
void registerTrackerUsecases(ServiceLocator& locator);
void registerTrackerServices(ServiceLocator& locator);
