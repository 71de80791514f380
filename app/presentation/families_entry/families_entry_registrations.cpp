#include "presentation/families_entry/families_entry_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/create_family/create_family_bloc.h"
#include "presentation/families_entry/families_entry_bloc.h"
#include "presentation/families_entry/families_list_bloc.h"
#include "presentation/families_entry/families_routes.h"
#include "presentation/navigation/navigation_registrations.h"

using L = ServiceLocator;

void registerFamiliesEntryBlocs(ServiceLocator& locator) {
    locator.registerFactory<FamiliesEntryBloc>(
        [](L& s) { return std::make_shared<FamiliesEntryBloc>(s.get<FetchFamiliesUsecase>()); });
    locator.registerFactory<FamiliesListBloc>(
        [](L& s) { return std::make_shared<FamiliesListBloc>(s.get<FetchFamiliesUsecase>()); });
    locator.registerFactory<CreateFamilyBloc>(
        [](L& s) { return std::make_shared<CreateFamilyBloc>(s.get<CreateFamilyUsecase>()); });
}

void registerFamiliesPages(ServiceLocator& locator) {
    registerRoute(locator, {FamiliesRoutes::kAcceptInvite, appPage("family_invite/AcceptInvitePage.qml"),
                            AppRoute::Argument::Optional, "QString"});
    registerRoute(locator, {FamiliesRoutes::kFamilyDetail, appPage("family_detail/FamilyDetailPage.qml"),
                            AppRoute::Argument::Required, AppRoute::kWholeNumber});
}
