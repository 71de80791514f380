#include "presentation/service_locator/injection.h"

#include "data/global_gallery/gallery_registrations.h"

void ApiModule::setup(ServiceLocator& locator) {
    Q_UNUSED(locator);
    registerGalleryApis(locator);
}
