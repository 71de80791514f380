#include "presentation/service_locator/injection.h"

void ApiModule::setup(ServiceLocator& locator) {
    Q_UNUSED(locator);
}
