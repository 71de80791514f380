#include "presentation/service_locator/injection.h"

QCoro::Task<void> initializeDependencies(ServiceLocator& locator, const PlatformRegistry& platform) {
    // Each row remembers its module, so the walk over the filled locator can hold it to its list.
    locator.beginModule(QStringLiteral("ServiceModule"));
    ServiceModule::setup(locator, platform);
    locator.beginModule(QStringLiteral("DatabaseModule"));
    DatabaseModule::setup(locator);
    locator.beginModule(QStringLiteral("RepositoriesModule"));
    RepositoriesModule::setup(locator);
    locator.beginModule(QStringLiteral("UseCasesModule"));
    UseCasesModule::setup(locator);
    locator.beginModule(QStringLiteral("BlocModule"));
    BlocModule::setup(locator);
    locator.beginModule(QStringLiteral("ApiModule"));
    ApiModule::setup(locator);
    locator.beginModule(QString());
    co_return;
}
