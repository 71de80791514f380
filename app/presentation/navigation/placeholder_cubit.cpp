#include "presentation/navigation/placeholder_cubit.h"

#include "core/di/service_locator.h"

namespace {
PlaceholderCubit::Dependencies dependenciesFromLocator() {
    auto& locator = sl();
    return {locator.get<IAppearanceConfigService>(), locator.get<INavigationService>(), locator.get<IAppLogger>()};
}
} // namespace

PlaceholderCubit::PlaceholderCubit(QObject* parent)
    : PlaceholderCubit(dependenciesFromLocator(), parent) {}

PlaceholderCubit::PlaceholderCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies)) {}

void PlaceholderCubit::setRouteName(const QString& name) {
    if (name == m_routeName)
        return;
    m_routeName = name;
    emit routeNameChanged();
}

bool PlaceholderCubit::canContinue() const {
    return m_routeName == AppNavigationImpl::kAppearanceOnboarding && m_deps.appearance && m_deps.navigation;
}

void PlaceholderCubit::continueOn() {
    if (!canContinue())
        return;
    const Result<void> stored = m_deps.appearance->setOnboardingComplete();
    if (!stored.ok() && m_deps.logger)
        m_deps.logger->warning(QStringLiteral("Onboarding flag not stored: ") + stored.failure().message);
    // The session goes on either way; without the flag the next start shows the onboarding again.
    m_deps.navigation->navigateToStartupView();
}
