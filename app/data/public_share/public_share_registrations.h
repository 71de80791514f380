#pragma once

class ServiceLocator;

// The public link viewer's server interface (on the public HTTP client), repository and use case.
void registerPublicShareApis(ServiceLocator& locator);
void registerPublicShareRepositories(ServiceLocator& locator);
void registerPublicShareUsecases(ServiceLocator& locator);
