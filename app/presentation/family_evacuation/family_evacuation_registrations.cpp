/*
 * Binds the two evacuation routes to their QML pages. Both require an argument and accept it under
 * the kWholeNumber rule, because each page needs a family id to open.
 */
#include "presentation/family_evacuation/family_evacuation_registrations.h"

#include "presentation/navigation/navigation_registrations.h"

void registerFamilyEvacuationPages(ServiceLocator& locator) {
    registerRoute(locator, {FamilyEvacuationRoutes::kEvacuation, appPage("family_evacuation/EvacuationPage.qml"),
                            AppRoute::Argument::Required, AppRoute::kWholeNumber});
    registerRoute(locator, {FamilyEvacuationRoutes::kEvacuationMove,
                            appPage("family_evacuation/EvacuationMovePage.qml"), AppRoute::Argument::Required,
                            AppRoute::kWholeNumber});
}
