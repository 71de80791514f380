#include "presentation/service_locator/injection.h"

#include "core/cache/cache_registrations.h"

void RepositoriesModule::setup(ServiceLocator& locator) {
    Q_UNUSED(locator);
    registerCacheRepositories(locator);
}
