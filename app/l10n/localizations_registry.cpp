/*
 * Keeps the current catalogue in the service locator and reads it back. The overloads without a
 * locator use the global one.
 */
#include "l10n/localizations_registry.h"

#include "core/di/service_locator.h"
#include "l10n/app_localizations.h"

void registerCurrentLocalizations(ServiceLocator& locator, std::shared_ptr<AppLocalizations> catalogue) {
    // A null catalogue leaves the earlier registration in place.
    if (!catalogue)
        return;
    // The old entry is removed first, so the new catalogue takes its place.
    if (locator.isRegistered<AppLocalizations>())
        locator.unregister<AppLocalizations>();
    locator.registerSingleton<AppLocalizations>(std::move(catalogue));
}

std::shared_ptr<AppLocalizations> currentLocalizations(ServiceLocator& locator) {
    return locator.isRegistered<AppLocalizations>() ? locator.get<AppLocalizations>() : nullptr;
}

std::shared_ptr<AppLocalizations> currentLocalizations() {
    return currentLocalizations(sl());
}

std::shared_ptr<AppLocalizations> currentLocalizationsOrEnglish(ServiceLocator& locator) {
    if (auto current = currentLocalizations(locator))
        return current;
    // The English catalogue is not registered, so a later call still finds none and makes another.
    return std::make_shared<AppLocalizationsEn>();
}

std::shared_ptr<AppLocalizations> currentLocalizationsOrEnglish() {
    return currentLocalizationsOrEnglish(sl());
}
