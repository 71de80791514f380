/*
 * Registers a factory for PublicShareCubit, whose dependencies are gathered when it runs, and the
 * "/public-share" route to its QML page, which declares its argument as required.
 */
#include "presentation/public_share/public_share_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/public_share/public_share_cubit.h"

using L = ServiceLocator;

void registerPublicShareBlocs(ServiceLocator& locator) {
    locator.registerFactory<PublicShareCubit>(
        [](L&) { return std::make_shared<PublicShareCubit>(PublicShareCubitDeps::fromLocator()); });
    // The argument: {publicId, title}.
    registerRoute(locator, {QStringLiteral("/public-share"), appPage("public_share/PublicSharePage.qml"),
                            AppRoute::Argument::Required, "QVariantMap"});
}
