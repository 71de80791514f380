#pragma once

class ServiceLocator;

// The memories' server interface, repository, process-wide memory services and use cases.
void registerTimelineApis(ServiceLocator& locator);
void registerTimelineRepositories(ServiceLocator& locator);
void registerTimelineUsecases(ServiceLocator& locator);
