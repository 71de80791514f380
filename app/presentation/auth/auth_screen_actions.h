#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the sign-in and sign-up pages ask of the rest of the application.
class AuthScreenActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
public:
    using QObject::QObject;

    QString appVersion() const;
    // Pushes "/signup-view" over the current page.
    Q_INVOKABLE void openSignup();
    // Replaces the whole stack with a new "/signin-view".
    Q_INVOKABLE void openSignin();
};

// The social sign-in section's entry point. Social sign-in comes later: every attempt reports that it
// is not available.
class SocialSignInFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    Q_INVOKABLE void signIn(const QString& provider, const QString& mode);

signals:
    void unavailable(const QString& message);
};
