/*
 * Selects the personal space before asking for home. The selector looks up the workspace holder
 * only when called, and an empty function or null navigation skips just its own step.
 */
#include "presentation/auth/session_entry.h"

#include "core/di/service_locator.h"
#include "presentation/workspace/workspace_cubit.h"

std::function<void()> personalSpaceSelector() {
    return [] { sl().get<WorkspaceCubit>()->selectPersonal(); };
}

void enterHome(const std::function<void()>& selectPersonalSpace, const std::shared_ptr<INavigationService>& navigation) {
    if (selectPersonalSpace)
        selectPersonalSpace();
    if (navigation)
        navigation->navigateToHomeView();
}
