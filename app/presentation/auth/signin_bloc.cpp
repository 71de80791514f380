/*
 * Holds the sign-in form and carries a submit through to home. Edits are ignored until
 * initialize() has run; submit() then starts a coroutine that sends the typed values, and its
 * answer leads either to a notice and failed() or to the role preload and enterHome().
 */
#include "presentation/auth/signin_bloc.h"

#include "core/di/service_locator.h"
#include "presentation/auth/session_entry.h"
#include "domain/families/family_roles_cache.h"

#include <QPointer>

SigninBloc::SigninBloc(QObject* parent)
    : SigninBloc(signinDependenciesFromLocator(), parent) {}

SigninBloc::SigninBloc(Dependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {}

void SigninBloc::initialize() {
    m_ready = true;
    m_email.clear();
    m_password.clear();
    m_loading = false;
    m_authenticated = false;
    emit stateChanged();
}

void SigninBloc::changeEmail(const QString& text) {
    // Unchanged text is dropped, so writing the same value back from the page raises no further
    // signal.
    if (!m_ready || m_email == text)
        return;
    m_email = text;
    emit stateChanged();
}

void SigninBloc::changePassword(const QString& text) {
    if (!m_ready || m_password == text)
        return;
    m_password = text;
    emit stateChanged();
}

void SigninBloc::submit() {
    if (m_ready)
        runSubmit();
}

QCoro::Task<void> SigninBloc::runSubmit() {
    QPointer<SigninBloc> self(this);
    m_loading = true;
    emit stateChanged();
    // This local copy keeps the use case alive while the request runs, even if the form is
    // destroyed meanwhile.
    auto signin = m_deps.signin;
    SigninRequestEntity request{m_email, m_password};
    const Result<bool> result = co_await (*signin)(std::move(request));
    // The page may have closed during the wait; no member may be touched before this check.
    if (!self)
        co_return;
    m_loading = false;
    if (!result.ok()) {
        const QString message = result.failure().message;
        // An empty message shows no notice, but failed() is still emitted.
        if (m_deps.snackbar && !message.isEmpty())
            m_deps.snackbar->showSnackbar(message);
        emit failed(message);
        emit stateChanged();
        co_return;
    }
    // The roles start loading before home is opened. A successful result holding false skips this
    // and the navigation, and leaves the form in place without a notice.
    if (result.value() && m_deps.preloadRoles)
        m_deps.preloadRoles();
    m_authenticated = result.value();
    emit stateChanged();
    if (m_authenticated)
        enterHome(m_deps.selectPersonalSpace, m_deps.navigation);
}

SigninBloc::Dependencies signinDependenciesFromLocator() {
    SigninBloc::Dependencies deps;
    deps.signin = sl().get<SigninUsecase>();
    deps.snackbar = sl().get<ISnackbarService>();
    deps.navigation = sl().get<INavigationService>();
    deps.selectPersonalSpace = personalSpaceSelector();
    deps.preloadRoles = [roles = sl().get<FamilyRolesCache>()] { roles->ensureLoaded(); };
    return deps;
}
