#include "presentation/service_locator/injection.h"

#include "data/families/families_registrations.h"

void BlocModule::setup(ServiceLocator& locator) {
    registerFamiliesBlocs(locator);
}
