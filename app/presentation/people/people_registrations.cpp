/*
 * Tells the service locator how to build the state holders of the people screens and which page
 * each people route opens. A factory row pairs a maker with a reader: the reader turns the value a
 * screen gives into typed arguments, and the maker passes them on together with dependencies taken
 * from the locator. Routes are registered apart from the factories, with the page's file and
 * whether it needs an argument.
 */
#include "presentation/people/people_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/people/people_bloc.h"
#include "presentation/people/people_routes.h"
#include "presentation/people_hidden/people_hidden_bloc.h"
#include "presentation/person_cover/person_cover_cubit.h"
#include "presentation/person_detail/person_detail_bloc.h"
#include "presentation/person_merge/person_merge_bloc.h"
#include "presentation/workspace/family_id_value.h"

using L = ServiceLocator;
using FamilyId = std::optional<qint64>;

void registerPeopleBlocs(ServiceLocator& locator) {
    // The screens ask for these by name (StateHolderProvider); each row reads its arguments from
    // the value the screen gives.
    locator.registerFactoryParam<PeopleBloc, FamilyId>(
        [](L& s, const FamilyId& familyId) { return std::make_shared<PeopleBloc>(familyId, PeopleBlocDeps::from(s)); },
        familyIdFromValue);
    locator.registerFactoryParam<PeopleHiddenBloc, FamilyId>(
        [](L& s, const FamilyId& familyId) {
            return std::make_shared<PeopleHiddenBloc>(familyId, PeopleHiddenBlocDeps::from(s));
        },
        familyIdFromValue);
    // The whole person is handed over, so the holder has a person and an id before any request is
    // made.
    locator.registerFactoryParam<PersonDetailBloc, PersonDetailArgs>(
        [](L& s, const PersonDetailArgs& args) {
            return std::make_shared<PersonDetailBloc>(args.person, args.familyId, PersonDetailBlocDeps::from(s));
        },
        PersonDetailArgs::fromVariant);
    // The person's id is enough here, as both the faces and the new cover are requested by id.
    locator.registerFactoryParam<PersonCoverCubit, PersonCoverArgs>(
        [](L& s, const PersonCoverArgs& args) {
            return std::make_shared<PersonCoverCubit>(args.personId, args.familyId, PersonCoverCubitDeps::from(s));
        },
        PersonCoverArgs::fromVariant);
    // The merge is built from the selected people alone, without a family id.
    locator.registerFactoryParam<PersonMergeBloc, QList<PersonEntity>>(
        [](L& s, const QList<PersonEntity>& people) {
            return std::make_shared<PersonMergeBloc>(people, PersonMergeBlocDeps::from(s));
        },
        mergePeopleFromVariant);
}

void registerPeoplePages(ServiceLocator& locator) {
    // The argument may be left out, since no family id stands for the personal store.
    registerRoute(locator, {PeopleRoutes::kHidden, appPage("people_hidden/PeopleHiddenPage.qml"),
                            AppRoute::Argument::Optional, AppRoute::kWholeNumber});
    // Script objects from QML, so their type is not checked.
    registerRoute(locator, {PeopleRoutes::kPersonDetail, appPage("person_detail/PersonDetailPage.qml"),
                            AppRoute::Argument::Required});
    registerRoute(locator, {PeopleRoutes::kPersonMerge, appPage("person_merge/PersonMergePage.qml"),
                            AppRoute::Argument::Required});
    registerRoute(locator, {PeopleRoutes::kPersonCover, appPage("person_cover/PersonCoverPage.qml"),
                            AppRoute::Argument::Required});
}
