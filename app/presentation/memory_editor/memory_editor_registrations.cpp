/*
 * Registers a factory that builds a cubit from the caller's arguments, and the route that ties the
 * editor's path to its QML page with a required argument.
 */
#include "presentation/memory_editor/memory_editor_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/memory_editor/memory_editor_cubit.h"
#include "presentation/memory_editor/memory_editor_page.h"
#include "presentation/navigation/navigation_registrations.h"

void registerMemoryEditorBlocs(ServiceLocator& locator) {
    // The dependencies are resolved at each creation, not at registration.
    locator.registerFactoryParam<MemoryEditorCubit, MemoryEditorArgs>(
        [](ServiceLocator&, const MemoryEditorArgs& args) {
            return std::make_shared<MemoryEditorCubit>(args, MemoryEditorCubitDeps::fromLocator());
        });
}

void registerMemoryEditorPages(ServiceLocator& locator) {
    registerRoute(locator, {MemoryEditorPage::kRoute, appPage("memory_editor/MemoryEditorPage.qml"),
                            AppRoute::Argument::Required, "QVariantMap"});
}
