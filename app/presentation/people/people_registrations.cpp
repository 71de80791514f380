#include "presentation/people/people_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/people/people_bloc.h"
#include "presentation/people/people_routes.h"
#include "presentation/people_hidden/people_hidden_bloc.h"

using L = ServiceLocator;
using FamilyId = std::optional<qint64>;

void registerPeopleBlocs(ServiceLocator& locator) {
    // The holders QML declares take their dependencies from the same recipes (PeopleBlocDeps::from).
    locator.registerFactoryParam<PeopleBloc, FamilyId>([](L& s, const FamilyId& familyId) {
        return std::make_shared<PeopleBloc>(familyId, PeopleBlocDeps::from(s));
    });
    locator.registerFactoryParam<PeopleHiddenBloc, FamilyId>([](L& s, const FamilyId& familyId) {
        return std::make_shared<PeopleHiddenBloc>(familyId, PeopleHiddenBlocDeps::from(s));
    });
}

void registerPeoplePages(ServiceLocator& locator) {
    registerRoute(locator, {PeopleRoutes::kHidden, appPage("people_hidden/PeopleHiddenPage.qml"),
                            AppRoute::Argument::Optional, AppRoute::kWholeNumber});
    // Script objects from QML, so their type is not checked.
    registerRoute(locator, {PeopleRoutes::kPersonDetail, appPage("person_detail/PersonDetailPage.qml"),
                            AppRoute::Argument::Required});
    registerRoute(locator, {PeopleRoutes::kPersonMerge, appPage("person_merge/PersonMergePage.qml"),
                            AppRoute::Argument::Required});
}
