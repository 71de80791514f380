/*
 * Connects the families section to the service locator: one function registers factories for its
 * state holders, the other binds route names to QML pages and states what argument each page
 * takes.
 */
#include "presentation/families_entry/families_entry_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/create_family/create_family_bloc.h"
#include "presentation/families_entry/families_entry_bloc.h"
#include "presentation/families_entry/families_list_bloc.h"
#include "presentation/families_entry/families_routes.h"
#include "presentation/navigation/navigation_registrations.h"

using L = ServiceLocator;

void registerFamiliesEntryBlocs(ServiceLocator& locator) {
    // Built by the constructor QML uses, so the row and the screens take the same collaborators.
    locator.registerFactory<FamiliesEntryBloc>([](L&) { return std::make_shared<FamiliesEntryBloc>(); });
    // The default constructor fetches its use case through sl() when an object is made, so that
    // use case must be registered before the first creation, not before this call.
    locator.registerFactory<FamiliesListBloc>([](L&) { return std::make_shared<FamiliesListBloc>(); });
    locator.registerFactory<CreateFamilyBloc>([](L&) { return std::make_shared<CreateFamilyBloc>(); });
}

void registerFamiliesPages(ServiceLocator& locator) {
    registerRoute(locator, {FamiliesRoutes::kAcceptInvite, appPage("family_invite/AcceptInvitePage.qml"),
                            AppRoute::Argument::Optional, "QString"});
    // The whole number is the family id; unlike the invitation page, this one cannot be opened
    // without its argument.
    registerRoute(locator, {FamiliesRoutes::kFamilyDetail, appPage("family_detail/FamilyDetailPage.qml"),
                            AppRoute::Argument::Required, AppRoute::kWholeNumber});
}
