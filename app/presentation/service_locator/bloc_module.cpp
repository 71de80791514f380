#include "presentation/service_locator/injection.h"

#include "presentation/app/main_app_bloc.h"

using L = ServiceLocator;

void BlocModule::setup(ServiceLocator& locator) {
    locator.registerLazySingleton<MainAppBloc>([](L& s) {
        MainAppBloc::Dependencies deps;
        deps.appearance = s.get<IAppearanceConfigService>();
        deps.expiry = s.get<ISessionExpiryNotifier>();
        deps.navigation = s.get<INavigationService>();
        deps.snackbar = s.get<ISnackbarService>();
        return std::make_shared<MainAppBloc>(deps);
    });
}
