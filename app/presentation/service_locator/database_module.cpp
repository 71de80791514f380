#include "presentation/service_locator/injection.h"



void DatabaseModule::setup(ServiceLocator& locator) {
}
