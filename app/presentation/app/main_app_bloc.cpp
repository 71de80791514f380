/*
 * Feeds the root view its theme, language and first route, and sends the user to sign-in when the
 * session expires. Appearance changes count only between start() and close(), while expiry is
 * handled from construction on.
 */
#include "presentation/app/main_app_bloc.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/app_navigation.h"

#include <QQmlEngine>

MainAppBloc::MainAppBloc(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies)) {
    m_appearanceConnection = connect(m_deps.appearance.get(), &IAppearanceConfigService::changed, this,
                                     [this] { onAppearanceChanged(); });
    m_expiryConnection =
        connect(m_deps.expiry.get(), &ISessionExpiryNotifier::expired, this, [this] { onSessionExpired(); });
}

void MainAppBloc::start() {
    if (m_closed)
        return;
    m_themeId = m_deps.appearance->themeId();
    m_languageCode = m_deps.appearance->languageCode();
    // onAppearanceChanged() leaves this alone, so completing the onboarding later doesn't change
    // the root view's first route.
    m_initialRoute = m_deps.appearance->onboardingComplete() ? AppNavigationImpl::kStartup
                                                             : AppNavigationImpl::kAppearanceOnboarding;
    m_loaded = true;
    emit stateChanged();
}

void MainAppBloc::attachNoticePresenter(QObject* presenter) {
    if (m_deps.attachNoticePresenter)
        m_deps.attachNoticePresenter(presenter);
}

void MainAppBloc::close() {
    m_closed = true;
    disconnect(m_appearanceConnection);
    disconnect(m_expiryConnection);
}

void MainAppBloc::onAppearanceChanged() {
    // Before start() the first route is still empty, so an early change isn't announced; start()
    // reads the current values itself.
    if (m_closed || !m_loaded)
        return;
    m_themeId = m_deps.appearance->themeId();
    m_languageCode = m_deps.appearance->languageCode();
    emit stateChanged();
}

void MainAppBloc::onSessionExpired() {
    m_deps.navigation->navigateToSigninView();
    const QString text = m_deps.sessionExpiredText ? m_deps.sessionExpiredText() : QString();
    if (!text.isEmpty())
        m_deps.snackbar->showSnackbar(text);
}

MainAppBloc* MainAppBlocForeign::create(QQmlEngine*, QJSEngine*) {
    auto bloc = sl().get<MainAppBloc>();
    // Without explicit C++ ownership the QML engine would delete the singleton at its end, though
    // the locator's shared_ptr manages it.
    QQmlEngine::setObjectOwnership(bloc.get(), QQmlEngine::CppOwnership);
    return bloc.get();
}
