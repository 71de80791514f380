#include "presentation/service_locator/injection.h"

#include "core/network/network_registrations.h"

void ApiModule::setup(ServiceLocator& locator) {
    registerNetworkServices(locator);
}
