/*
 * Fills the locator's database step with the sync database's rows.
 */
#include "presentation/service_locator/injection.h"

#include "data/sync/sync_registrations.h"

void DatabaseModule::setup(ServiceLocator& locator) {
    registerSyncDatabase(locator);
}
