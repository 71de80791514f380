/*
 * Registers a factory that builds the edit history's state holder from the caller's arguments,
 * taking its other dependencies from the locator at creation.
 */
#include "presentation/edit_versions/edit_versions_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/edit_versions/edit_versions_bloc.h"

void registerEditVersionsBlocs(ServiceLocator& locator) {
    locator.registerFactoryParam<EditVersionsBloc, EditVersionsArgs>([](ServiceLocator&, const EditVersionsArgs& args) {
        return std::make_shared<EditVersionsBloc>(args.mediaId, args.canEdit, EditVersionsBlocDeps::fromLocator());
    });
}
