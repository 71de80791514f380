/*
 * Tells the service locator how to make the gallery's state holder and ties the /gallery-stack
 * route to the QML page that shows one stack.
 */
#include "presentation/global_gallery/gallery_ui_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/global_gallery/global_gallery_bloc.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"

void registerGalleryBlocs(ServiceLocator& locator) {
    locator.registerFactory<GlobalGalleryBloc>([](ServiceLocator&) {
        // The lambda ignores the locator it is given, because fromLocator() collects the
        // dependencies itself.
        return std::make_shared<GlobalGalleryBloc>(GlobalGalleryBlocDeps::fromLocator());
    });
}

void registerGalleryPages(ServiceLocator& locator) {
    // The argument: {scope: {stackId}, familyId, title}; the page closes with true once ungrouped.
    registerRoute(locator, {QStringLiteral("/gallery-stack"), appPage("global_gallery/GlobalGalleryScopedPage.qml"),
                            AppRoute::Argument::Required});
}
