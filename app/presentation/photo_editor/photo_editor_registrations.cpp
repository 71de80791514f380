/*
 * Makes the editor reachable: binds the launcher interface to its implementation, which gets the
 * navigation service from the locator, and ties the editor's route to its QML page.
 */
#include "presentation/photo_editor/photo_editor_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/navigation/navigation_service.h"
#include "presentation/photo_editor/photo_editor_bloc.h"
#include "presentation/photo_editor/photo_editor_launcher_impl.h"

void registerPhotoEditor(ServiceLocator& locator) {
    locator.registerLazySingleton<PhotoEditorLauncher>(
        [](ServiceLocator& s) { return std::make_shared<PhotoEditorLauncherImpl>(s.get<INavigationService>()); });
    // The argument's type name comes from the metatype, so it follows the class if that is
    // renamed.
    registerRoute(locator, {PhotoEditorLauncherImpl::kRoute, appPage("photo_editor/PhotoEditorPage.qml"),
                            AppRoute::Argument::Required, QMetaType::fromType<PhotoEditorBloc*>().name()});
}
