#include "presentation/service_locator/injection.h"

void RepositoriesModule::setup(ServiceLocator& locator) {
    Q_UNUSED(locator);
}
