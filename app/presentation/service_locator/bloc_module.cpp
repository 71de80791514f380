#include "presentation/service_locator/injection.h"

void BlocModule::setup(ServiceLocator& locator) {
    Q_UNUSED(locator);
}
