/*
 * Registers how a search bloc is made and which page answers the search route.
 */
#include "presentation/search/search_ui_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/search/search_bloc.h"
#include "presentation/workspace/family_id_value.h"

void registerSearchBlocs(ServiceLocator& locator) {
    // Each run of the lambda makes a new bloc and looks up its dependencies then, not at
    // registration.
    locator.registerFactoryParam<SearchBloc, std::optional<qint64>>(
        [](ServiceLocator& s, const std::optional<qint64>& familyId) {
            return std::make_shared<SearchBloc>(familyId, SearchBlocDeps::fromLocator(s));
        },
        familyIdFromValue);
}

void registerSearchPages(ServiceLocator& locator) {
    // The argument is marked as required, so the route is meant to be opened with its map.
    registerRoute(locator, {QStringLiteral("/search"), appPage("search/SearchPage.qml"), AppRoute::Argument::Required,
                            "QVariantMap"});
}
