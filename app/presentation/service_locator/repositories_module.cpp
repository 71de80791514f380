#include "presentation/service_locator/injection.h"

#include "data/local_gallery/local_gallery_registrations.h"

void RepositoriesModule::setup(ServiceLocator& locator) {
    registerLocalGalleryRepositories(locator);
}
