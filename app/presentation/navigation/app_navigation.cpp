#include "presentation/navigation/app_navigation.h"

#include <cmath>

bool AppRoute::isWholeNumber(const QVariant& argument) {
    switch (argument.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Double: {
        const double value = argument.toDouble();
        return std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 9.0e15;
    }
    default:
        return false;
    }
}

AppNavigationImpl::AppNavigationImpl() {
    // The table alone knows the names and shapes of the core routes. Every one of these screens has
    // landed and puts its page on its row from its own registration, so the application never shows
    // the placeholder; it is what a bare table (the navigator's own suites) opens.
    for (const QString& name : {kStartup, kAppearanceOnboarding, kSignin, kSignup, kHome, kArchiveExport})
        addRoute({name, placeholderPage()});
    addRoute({kSocialPassword, placeholderPage(), AppRoute::Argument::Required});
}

QUrl AppNavigationImpl::pageFor(const QString& name) const {
    const auto it = m_routes.constFind(name);
    if (it == m_routes.constEnd() || it->argument == AppRoute::Argument::Required)
        return {};
    return it->page;
}

QUrl AppNavigationImpl::generatePage(const QString& name, const QVariant& argument) const {
    const auto it = m_routes.constFind(name);
    if (it == m_routes.constEnd() || it->argument == AppRoute::Argument::None)
        return navigationErrorPage();
    if (!argument.isValid())
        return it->argument == AppRoute::Argument::Optional ? it->page : navigationErrorPage();
    if (it->argumentType == AppRoute::kWholeNumber) {
        if (!AppRoute::isWholeNumber(argument))
            return navigationErrorPage();
    } else if (!it->argumentType.isEmpty() && argument.typeName() != it->argumentType) {
        return navigationErrorPage();
    }
    return it->page;
}

QUrl AppNavigationImpl::resolve(const QString& name, const QVariant& argument) const {
    const auto it = m_routes.constFind(name);
    if (it != m_routes.constEnd() && it->argument == AppRoute::Argument::None)
        return it->page;
    return generatePage(name, argument);
}
