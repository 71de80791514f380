#include "presentation/service_locator/injection.h"

#include "core/network/network_registrations.h"
#include "data/auth/auth_registrations.h"
#include "data/families/families_registrations.h"
#include "data/global_gallery/gallery_registrations.h"

void ApiModule::setup(ServiceLocator& locator) {
    registerNetworkServices(locator); // the HTTP clients come first
    registerFamiliesApis(locator);
    registerGalleryApis(locator);
    registerAuthApis(locator);
}
