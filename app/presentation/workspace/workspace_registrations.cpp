/*
 * Registers a lazily built WorkspaceCubit, exposes that same object as the family departure
 * listener, and has an account memory reset return it to the personal space.
 */
#include "presentation/workspace/workspace_registrations.h"

#include "core/di/service_locator.h"
#include "core/services/account_memory_resets.h"
#include "data/profile/ai_access_cache.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/workspace/workspace_cubit.h"

using L = ServiceLocator;

void registerWorkspaceBlocs(ServiceLocator& locator) {
    locator.registerLazySingleton<WorkspaceCubit>([](L& s) {
        return std::make_shared<WorkspaceCubit>(s.get<FamilyRolesCache>(), s.get<AiAccessCache>());
    });
    locator.registerLazySingleton<IFamilyDepartureListener>([](L& s) { return s.get<WorkspaceCubit>(); });
    // Another account starts in its personal space.
    auto* holders = &locator;
    // The callback keeps a plain pointer, so the locator must outlive the resets.
    locator.get<AccountMemoryResets>()->add([holders] { holders->get<WorkspaceCubit>()->selectPersonal(); });
}
