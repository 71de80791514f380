/*
 * Appends three callbacks to the start page's preloads and fills in the personal space selector.
 * Each callback checks at call time that its service is registered, so an application set up
 * without one simply skips that step.
 */
#include "presentation/auth/session_preloads.h"

#include "core/di/service_locator.h"
#include "data/profile/ai_access_cache.h"
#include "domain/auth/auth_usecases.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/workspace/workspace_cubit.h"

void addSessionPreloads(StartupBloc::Dependencies& deps) {
    deps.preloads.push_back([] {
        if (sl().isRegistered<SyncServerLanguageUsecase>())
            (*sl().get<SyncServerLanguageUsecase>())();
    });
    deps.preloads.push_back([] {
        if (sl().isRegistered<FamilyRolesCache>())
            sl().get<FamilyRolesCache>()->ensureLoaded();
    });
    deps.preloads.push_back([] {
        if (sl().isRegistered<AiAccessCache>())
            sl().get<AiAccessCache>()->ensurePersonalLoaded();
    });
    // A selector the caller has already set is kept; only an empty one gets this default.
    if (!deps.selectPersonalSpace)
        deps.selectPersonalSpace = [] {
            if (sl().isRegistered<WorkspaceCubit>())
                sl().get<WorkspaceCubit>()->selectPersonal();
        };
}
