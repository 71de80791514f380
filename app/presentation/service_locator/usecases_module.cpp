#include "presentation/service_locator/injection.h"

void UseCasesModule::setup(ServiceLocator& locator) {
    Q_UNUSED(locator);
}
