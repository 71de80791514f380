#include "presentation/app_update/app_update_registrations.h"

#include "core/di/service_locator.h"
#include "core/platform/url_opener.h"
#include "core/services/app_logger.h"
#include "data/services/desktop_update_installer_impl.h"
#include "presentation/app_update/app_update_cubit.h"

void registerAppUpdate(ServiceLocator& locator) {
    locator.registerLazySingleton<IDesktopUpdateInstaller>([](ServiceLocator& s) {
        return std::make_shared<DesktopUpdateInstallerImpl>(
            DesktopUpdateInstallerImpl::Dependencies::standard(s.get<IAppLogger>(), s.get<IUrlOpener>()));
    });
    locator.registerFactory<AppUpdateCubit>([](ServiceLocator&) {
        return std::make_shared<AppUpdateCubit>(AppUpdateCubit::Dependencies::fromLocator());
    });
}
