#pragma once

#include <memory>

class AppLocalizations;
class ServiceLocator;

// The catalogue that code without a view reads (the HTTP error mapper, the session-expiry notice).
// The root view's localisation state registers the catalogue of the current language whenever the
// language changes; the registration replaces the one made before.
void registerCurrentLocalizations(ServiceLocator& locator, std::shared_ptr<AppLocalizations> catalogue);

// The registered catalogue, or nullptr while none is registered.
std::shared_ptr<AppLocalizations> currentLocalizations(ServiceLocator& locator);
std::shared_ptr<AppLocalizations> currentLocalizations();

// The registered catalogue, or a fresh English one while none is registered.
std::shared_ptr<AppLocalizations> currentLocalizationsOrEnglish(ServiceLocator& locator);
std::shared_ptr<AppLocalizations> currentLocalizationsOrEnglish();
