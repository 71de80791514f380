#include "presentation/family_switcher/family_switcher_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/family_switcher/family_switcher_bloc.h"

using L = ServiceLocator;

void registerFamilySwitcherBlocs(ServiceLocator& locator) {
    // Built by the constructor QML uses, so the row and the space switcher take the same collaborators.
    locator.registerFactory<FamilySwitcherBloc>([](L&) { return std::make_shared<FamilySwitcherBloc>(); });
}
