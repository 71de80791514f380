#include "presentation/service_locator/injection.h"

QCoro::Task<void> initializeDependencies(ServiceLocator& locator, const PlatformRegistry& platform) {
    ServiceModule::setup(locator, platform);
    DatabaseModule::setup(locator);
    RepositoriesModule::setup(locator);
    UseCasesModule::setup(locator);
    BlocModule::setup(locator);
    ApiModule::setup(locator);
    co_return;
}
