#include "presentation/global_gallery/gallery_ui_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/global_gallery/global_gallery_bloc.h"

void registerGalleryBlocs(ServiceLocator& locator) {
    locator.registerFactory<GlobalGalleryBloc>([](ServiceLocator&) {
        return std::make_shared<GlobalGalleryBloc>(GlobalGalleryBlocDeps::fromLocator());
    });
}
