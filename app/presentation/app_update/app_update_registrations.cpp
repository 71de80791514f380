/*
 * Registers a factory that builds each update cubit from the global locator's services, not from
 * the locator argument it receives.
 */
#include "presentation/app_update/app_update_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/app_update/app_update_cubit.h"

void registerAppUpdate(ServiceLocator& locator) {
    locator.registerFactory<AppUpdateCubit>([](ServiceLocator&) {
        return std::make_shared<AppUpdateCubit>(AppUpdateCubit::Dependencies::fromLocator());
    });
}
