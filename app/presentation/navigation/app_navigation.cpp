#include "presentation/navigation/app_navigation.h"

#include "presentation/auth/auth_pages.h"

namespace {
QUrl page(const char* path) { return QUrl(QStringLiteral("qrc:/Quillane/presentation/") + QLatin1String(path)); }
} // namespace

AppNavigationImpl::AppNavigationImpl() {
    m_routes.insert(kStartup, page("startup/StartupPage.qml"));
    // Until their screens land these routes show the placeholder page with their name.
    for (const QString& name : {kAppearanceOnboarding, kSignin, kSignup, kHome})
        m_routes.insert(name, placeholderPage());
    setPage(kHome, page("home/HomePage.qml"));
    setPage(kAppearanceOnboarding, page("appearance_onboarding/AppearanceOnboardingPage.qml"));
    registerAuthPages(*this);
    setArgumentPage(kSocialPassword, page("social/SocialPasswordPage.qml"), "SocialPasswordArgs");
}

QUrl AppNavigationImpl::pageFor(const QString& name) const { return m_routes.value(name); }

void AppNavigationImpl::setArgumentPage(const QString& name, const QUrl& pageUrl, const char* argumentType) {
    m_argumentRoutes.insert(name, {pageUrl, QByteArray(argumentType)});
}

QUrl AppNavigationImpl::generatePage(const QString& name, const QVariant& argument) const {
    const auto it = m_argumentRoutes.constFind(name);
    if (it != m_argumentRoutes.constEnd() && argument.isValid() && argument.typeName() == it->second)
        return it->first;
    return navigationErrorPage();
}

QUrl AppNavigationImpl::navigationErrorPage() { return page("navigation/NavigationErrorPage.qml"); }

QUrl AppNavigationImpl::placeholderPage() { return page("navigation/PlaceholderPage.qml"); }
