#pragma once

#include "presentation/navigation/app_route.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

// The named route table and the generator of routes that carry an argument. Features put their
// pages on their routes from their own registration (registerRoute); the table itself knows only
// the route names and starts every one of them on the placeholder page, which the registrations
// replace.
class IAppNavigation {
public:
    virtual ~IAppNavigation() = default;
    // The page of a route built without an argument; empty when the name is unknown or the route
    // needs its argument.
    virtual QUrl pageFor(const QString& name) const = 0;
    // The page of a route that takes an argument, else the navigation error page.
    virtual QUrl generatePage(const QString& name, const QVariant& argument) const = 0;
    // Adds the route, or replaces the row of that name.
    virtual void addRoute(const AppRoute& route) = 0;
    virtual QStringList routeNames() const = 0;
    // The row of that name; an empty row for an unknown name.
    virtual AppRoute route(const QString& name) const = 0;

    // What opening the route with this argument (invalid: none) shows: its page, or the navigation
    // error page for an unknown name or a missing or mistyped argument.
    virtual QUrl resolve(const QString& name, const QVariant& argument) const = 0;

    static QUrl navigationErrorPage() { return appPage("navigation/NavigationErrorPage.qml"); }
    static QUrl placeholderPage() { return appPage("navigation/PlaceholderPage.qml"); }
};

class AppNavigationImpl : public IAppNavigation {
public:
    static inline const QString kStartup = QStringLiteral("/");
    static inline const QString kAppearanceOnboarding = QStringLiteral("/appearance-onboarding");
    static inline const QString kSignin = QStringLiteral("/signin-view");
    static inline const QString kSignup = QStringLiteral("/signup-view");
    static inline const QString kHome = QStringLiteral("/home-view");
    static inline const QString kSocialPassword = QStringLiteral("/social-password");
    // Opened as an unnamed page; the row is where its screen puts its page.
    static inline const QString kArchiveExport = QStringLiteral("/archive-export");

    AppNavigationImpl();
    QUrl pageFor(const QString& name) const override;
    QUrl generatePage(const QString& name, const QVariant& argument) const override;
    QUrl resolve(const QString& name, const QVariant& argument) const override;
    void addRoute(const AppRoute& route) override { m_routes.insert(route.name, route); }
    QStringList routeNames() const override { return m_routes.keys(); }
    AppRoute route(const QString& name) const override { return m_routes.value(name); }

    // Kept for tests that build a table by hand.
    void setPage(const QString& name, const QUrl& page) { addRoute({name, page}); }
    void setArgumentPage(const QString& name, const QUrl& page, const char* argumentType) {
        addRoute({name, page, AppRoute::Argument::Required, QByteArray(argumentType)});
    }

private:
    QHash<QString, AppRoute> m_routes;
};
