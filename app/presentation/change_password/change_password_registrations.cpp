/*
 * Registers a factory for the password change form, whose dependencies are looked up when the
 * factory runs rather than at registration, and ties the /change-password route to its page.
 */
#include "presentation/change_password/change_password_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/change_password/change_password_bloc.h"
#include "presentation/navigation/navigation_registrations.h"

void registerChangePasswordBlocs(ServiceLocator& locator) {
    locator.registerFactory<ChangePasswordBloc>([](ServiceLocator&) {
        return std::make_shared<ChangePasswordBloc>(ChangePasswordBloc::Dependencies::fromLocator());
    });
    registerRoute(locator, {QStringLiteral("/change-password"), appPage("change_password/ChangePasswordPage.qml")});
}
