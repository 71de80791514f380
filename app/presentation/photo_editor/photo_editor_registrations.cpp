#include "presentation/photo_editor/photo_editor_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/photo_editor/photo_editor_launcher_impl.h"

void registerPhotoEditor(ServiceLocator& locator) {
    locator.registerLazySingleton<PhotoEditorLauncher>(
        [](ServiceLocator&) { return std::make_shared<PhotoEditorLauncherImpl>(); });
}
