/*
 * Tells the service locator how to build the two state holders of the link screens, each on
 * request and with dependencies taken from the locator. The list's holder also takes a family id,
 * for which familyIdFromValue is registered as the converter.
 */
#include "presentation/shares/shares_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/shares/create_share_cubit.h"
#include "presentation/shares/shares_bloc.h"
#include "presentation/workspace/family_id_value.h"

#include <optional>

using L = ServiceLocator;

void registerSharesBlocs(ServiceLocator& locator) {
    locator.registerFactory<CreateShareCubit>(
        [](L&) { return std::make_shared<CreateShareCubit>(CreateShareCubitDeps::fromLocator()); });
    // The family id of the space whose links it lists; none for the personal store.
    locator.registerFactoryParam<SharesBloc, std::optional<qint64>>(
        [](L&, const std::optional<qint64>& familyId) {
            // An empty familyId is passed through unchanged and stands for the personal store.
            return std::make_shared<SharesBloc>(familyId, SharesBlocDeps::fromLocator());
        },
        familyIdFromValue);
}
