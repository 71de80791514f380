/*
 * Wires the root view's bloc into the service locator, resolving its services inside the factory
 * and passing the catalogue text and the presenter hand-over as callbacks, so the bloc needs
 * neither the localization headers nor the concrete snackbar class.
 */
#include "presentation/app/app_registrations.h"

#include "core/di/service_locator.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"
#include "presentation/app/main_app_bloc.h"

void registerAppBlocs(ServiceLocator& locator) {
    locator.registerLazySingleton<MainAppBloc>([](ServiceLocator& s) {
        MainAppBloc::Dependencies deps;
        deps.appearance = s.get<IAppearanceConfigService>();
        deps.expiry = s.get<ISessionExpiryNotifier>();
        deps.navigation = s.get<INavigationService>();
        deps.snackbar = s.get<ISnackbarService>();
        // Only a catalogue the root view registered gives the notice; none, no notice.
        deps.sessionExpiredText = [] {
            // Looked up on each call, so the notice uses the catalogue current at expiry.
            const auto catalogue = currentLocalizations();
            return catalogue ? catalogue->errorSessionExpired() : QString();
        };
        deps.attachNoticePresenter = [notices = s.get<SnackbarServiceImpl>()](QObject* presenter) {
            notices->attachPresenter(presenter);
        };
        return std::make_shared<MainAppBloc>(deps);
    });
}
