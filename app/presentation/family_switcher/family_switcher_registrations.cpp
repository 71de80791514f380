#include "presentation/family_switcher/family_switcher_registrations.h"

#include "core/di/service_locator.h"
#include "data/profile/ai_access_cache.h"
#include "presentation/family_switcher/family_switcher_bloc.h"

using L = ServiceLocator;

void registerFamilySwitcherBlocs(ServiceLocator& locator) {
    locator.registerFactory<FamilySwitcherBloc>([](L& s) {
        return std::make_shared<FamilySwitcherBloc>(s.get<FetchFamiliesUsecase>(), s.get<IProfileSnapshotSource>(),
                                                    s.get<AiAccessCache>());
    });
}
