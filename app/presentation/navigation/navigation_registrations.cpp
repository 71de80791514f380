/*
 * Wires the navigation objects into the locator: the route table, the navigator-backed service
 * built on it, and an adapter that lets push messages reach their screens through that service.
 * The factories are lazy and fetch what they need from the locator, so construction follows first
 * use. registerRoute resolves the table at once, so the table must be registered before it.
 */
#include "presentation/navigation/navigation_registrations.h"

#include "core/di/service_locator.h"
#include "domain/services/push_notification_service.h"
#include "presentation/navigation/app_navigation.h"
#include "presentation/navigation/navigation_service.h"

using L = ServiceLocator;

namespace {
// The push messages' way to their screens, through the navigator.
class NavigatorPushScreens : public IPushScreens {
public:
    explicit NavigatorPushScreens(std::shared_ptr<INavigationService> navigation)
        : m_navigation(std::move(navigation)) {}
    QCoro::Task<void> openArchiveExport() override { return m_navigation->navigateToArchiveExport(); }
    bool hasNavigator() const override { return m_navigation->hasNavigator(); }

private:
    std::shared_ptr<INavigationService> m_navigation;
};
} // namespace

void registerNavigationServices(ServiceLocator& locator) {
    locator.registerLazySingleton<IAppNavigation>([](L&) { return std::make_shared<AppNavigationImpl>(); });
    locator.registerLazySingleton<NavigationServiceImpl>(
        [](L& s) { return std::make_shared<NavigationServiceImpl>(s.get<IAppNavigation>()); });
    // Hands out the instance registered above. A second object would never see the navigator
    // attached to the first.
    locator.registerLazySingleton<INavigationService>([](L& s) { return s.get<NavigationServiceImpl>(); });
    locator.registerLazySingleton<IPushScreens>(
        [](L& s) { return std::make_shared<NavigatorPushScreens>(s.get<INavigationService>()); });
}

void registerRoute(ServiceLocator& locator, const AppRoute& route) { locator.get<IAppNavigation>()->addRoute(route); }
