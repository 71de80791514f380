/*
 * Registers the update installer as a lazily built singleton, assembled from its standard
 * dependencies with the logger and the address opener taken from the locator.
 */
#include "data/services/update_registrations.h"

#include "core/di/service_locator.h"
#include "core/platform/url_opener.h"
#include "core/services/app_logger.h"
#include "data/services/desktop_update_installer_impl.h"

void registerUpdateServices(ServiceLocator& locator) {
    locator.registerLazySingleton<IDesktopUpdateInstaller>([](ServiceLocator& s) {
        return std::make_shared<DesktopUpdateInstallerImpl>(
            DesktopUpdateInstallerImpl::Dependencies::standard(s.get<IAppLogger>(), s.get<IUrlOpener>()));
    });
}
