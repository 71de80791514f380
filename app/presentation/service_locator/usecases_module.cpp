/*
 * Fills the locator's use case step with the cache use cases.
 */
#include "presentation/service_locator/injection.h"

#include "core/cache/cache_registrations.h"

void UseCasesModule::setup(ServiceLocator& locator) {
    Q_UNUSED(locator);
    registerCacheUsecases(locator);
}
