#include "presentation/startup/startup_bloc.h"

#include "core/di/logged_resolve.h"
#include "data/profile/ai_access_cache.h"
#include "domain/auth/auth_usecases.h"
#include "domain/families/family_roles_cache.h"
#include "presentation/workspace/workspace_cubit.h"

namespace {
// The start page is built by QML: a failing registration must not throw through the engine. What
// cannot be made is logged and left out.
template <typename T> std::shared_ptr<T> resolve(const char* what) {
    return resolveOrLog<T>(sl(), QStringLiteral("Start page: no ") + QLatin1String(what));
}
} // namespace

StartupBloc::StartupBloc(QObject* parent)
    : StartupBloc(startupDependenciesFromLocator(), parent) {}

StartupBloc::StartupBloc(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies)) {}

void StartupBloc::checkAuthenticated() {
    runCheck();
}

QCoro::Task<void> StartupBloc::runCheck() {
    QPointer<StartupBloc> self(this);
    setState(State::StartupLoading);
    // Without the signed-in check there is no session to find.
    Result<void> loggedIn = Failure::withMessage(QString());
    if (auto isLoggedIn = m_deps.isLoggedIn)
        loggedIn = co_await (*isLoggedIn)();
    if (!self)
        co_return;
    if (!loggedIn.ok()) {
        setState(State::UnAuthenticated);
        if (m_deps.navigation)
            m_deps.navigation->navigateToSigninView();
        co_return;
    }
    for (const auto& preload : m_deps.preloads)
        preload();
    setState(State::Authenticated);
    if (m_deps.selectPersonalSpace)
        m_deps.selectPersonalSpace();
    if (m_deps.navigation)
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
    deps.isLoggedIn = resolve<IsLoggedInUsecase>("signed-in check");
    deps.navigation = resolve<INavigationService>("navigation");
    // In this order: the server language, the roles catalog and the personal AI flag. Each is made
    // when it starts, started without waiting, and handles its own failures; harnesses that register
    // only part of the locator get the preloads they registered.
    if (sl().isRegistered<SyncServerLanguageUsecase>()) {
        deps.preloads.push_back([] {
            if (auto sync = resolve<SyncServerLanguageUsecase>("language sync")) {
                auto task = (*sync)();
                Q_UNUSED(task);
            }
        });
    }
    if (sl().isRegistered<FamilyRolesCache>()) {
        deps.preloads.push_back([] {
            if (auto roles = resolve<FamilyRolesCache>("roles catalog")) {
                auto task = roles->ensureLoaded();
                Q_UNUSED(task);
            }
        });
    }
    if (sl().isRegistered<AiAccessCache>()) {
        deps.preloads.push_back([] {
            if (auto ai = resolve<AiAccessCache>("AI flag")) {
                auto task = ai->ensurePersonalLoaded();
                Q_UNUSED(task);
            }
        });
    }
    if (sl().isRegistered<WorkspaceCubit>()) {
        deps.selectPersonalSpace = [] {
            if (auto workspace = resolve<WorkspaceCubit>("workspace"))
                workspace->selectPersonal();
        };
    }
    return deps;
}
