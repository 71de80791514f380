/*
 * Connects the sign-in, sign-up and social password pages to their routes and registers factories
 * for the three state holders behind them. Routes and holders are registered by separate
 * functions, and each factory gathers its dependencies from the locator when it runs.
 */
#include "presentation/auth/auth_pages.h"

#include "core/di/service_locator.h"
#include "presentation/auth/signin_bloc.h"
#include "presentation/auth/signup_bloc.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/social/social_auth_cubit.h"

using L = ServiceLocator;

void registerAuthPages(ServiceLocator& locator) {
    registerRoute(locator, {AppNavigationImpl::kSignin, appPage("auth/SigninPage.qml")});
    registerRoute(locator, {AppNavigationImpl::kSignup, appPage("auth/SignupPage.qml")});
    // Unlike the two routes above, this one declares a required argument, so whoever opens it has
    // to supply a SocialPasswordArgs.
    registerRoute(locator, {AppNavigationImpl::kSocialPassword, appPage("social/SocialPasswordPage.qml"),
                            AppRoute::Argument::Required, "SocialPasswordArgs"});
}

void registerAuthBlocs(ServiceLocator& locator) {
    locator.registerFactory<SignupBloc>([](L&) { return std::make_shared<SignupBloc>(signupDependenciesFromLocator()); });
    locator.registerFactory<SigninBloc>([](L&) { return std::make_shared<SigninBloc>(signinDependenciesFromLocator()); });
    locator.registerFactory<SocialAuthCubit>(
        [](L&) { return std::make_shared<SocialAuthCubit>(socialAuthDependenciesFromLocator()); });
}
