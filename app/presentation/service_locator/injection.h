#pragma once

#include "core/di/service_locator.h"
#include "core/platform/platform_registry.h"

#include <QCoroTask>

// Fills the locator by its six modules, in this order: services, database, repositories, use cases,
// screen state holders, server interfaces. Each subsystem adds its rows to the module they belong to.
QCoro::Task<void> initializeDependencies(ServiceLocator& locator, const PlatformRegistry& platform);

namespace ServiceModule {
void setup(ServiceLocator& locator, const PlatformRegistry& platform);
}
namespace DatabaseModule {
void setup(ServiceLocator& locator);
}
namespace RepositoriesModule {
void setup(ServiceLocator& locator);
}
namespace UseCasesModule {
void setup(ServiceLocator& locator);
}
namespace BlocModule {
void setup(ServiceLocator& locator);
}
namespace ApiModule {
void setup(ServiceLocator& locator);
}
