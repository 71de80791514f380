#include "presentation/auth/auth_pages.h"

#include "presentation/navigation/app_navigation.h"

void registerAuthPages(AppNavigationImpl& navigation) {
    navigation.setPage(AppNavigationImpl::kSignin,
                       QUrl(QStringLiteral("qrc:/Quillane/presentation/auth/SigninPage.qml")));
    navigation.setPage(AppNavigationImpl::kSignup,
                       QUrl(QStringLiteral("qrc:/Quillane/presentation/auth/SignupPage.qml")));
}
