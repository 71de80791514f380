#include "presentation/startup/startup_bloc.h"

#include "core/di/service_locator.h"
#include "presentation/auth/session_preloads.h"

StartupBloc::StartupBloc(QObject* parent) : StartupBloc(startupDependenciesFromLocator(), parent) {}

StartupBloc::StartupBloc(Dependencies dependencies, QObject* parent) : QObject(parent), m_deps(std::move(dependencies)) {}

void StartupBloc::checkAuthenticated() { runCheck(); }

QCoro::Task<void> StartupBloc::runCheck() {
    QPointer<StartupBloc> self(this);
    setState(State::StartupLoading);
    const Result<void> loggedIn = co_await (*m_deps.isLoggedIn)();
    if (!self)
        co_return;
    if (!loggedIn.ok()) {
        setState(State::UnAuthenticated);
        m_deps.navigation->navigateToSigninView();
        co_return;
    }
    for (const auto& preload : m_deps.preloads)
        preload();
    setState(State::Authenticated);
    if (m_deps.selectPersonalSpace)
        m_deps.selectPersonalSpace();
    m_deps.navigation->navigateToHomeView();
}

void StartupBloc::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

StartupBloc::Dependencies startupDependenciesFromLocator() {
    StartupBloc::Dependencies deps;
    deps.isLoggedIn = std::make_shared<IsLoggedInUsecase>(sl().get<ILocalStorageService>());
    deps.navigation = sl().get<INavigationService>();
    addSessionPreloads(deps);
    return deps;
}
