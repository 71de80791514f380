#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariant>

// The named route table and the generator of routes that carry an argument.
class IAppNavigation {
public:
    virtual ~IAppNavigation() = default;
    // The page of a named route; an empty URL when the name is not in the table.
    virtual QUrl pageFor(const QString& name) const = 0;
    // Pages for names outside the table: those that take an argument, else the navigation error page.
    virtual QUrl generatePage(const QString& name, const QVariant& argument) const = 0;
    virtual QStringList routeNames() const = 0;
};

class AppNavigationImpl : public IAppNavigation {
public:
    static inline const QString kStartup = QStringLiteral("/");
    static inline const QString kAppearanceOnboarding = QStringLiteral("/appearance-onboarding");
    static inline const QString kSignin = QStringLiteral("/signin-view");
    static inline const QString kSignup = QStringLiteral("/signup-view");
    static inline const QString kHome = QStringLiteral("/home-view");
    static inline const QString kSocialPassword = QStringLiteral("/social-password");

    AppNavigationImpl();
    QUrl pageFor(const QString& name) const override;
    QUrl generatePage(const QString& name, const QVariant& argument) const override;
    QStringList routeNames() const override { return m_routes.keys(); }

    // Screens register their page here when they land (a feature replaces a placeholder).
    void setPage(const QString& name, const QUrl& page) { m_routes.insert(name, page); }
    void setArgumentPage(const QString& name, const QUrl& page, const char* argumentType);
    static QUrl navigationErrorPage();
    static QUrl placeholderPage();

private:
    QHash<QString, QUrl> m_routes;
    QHash<QString, QPair<QUrl, QByteArray>> m_argumentRoutes;
};
