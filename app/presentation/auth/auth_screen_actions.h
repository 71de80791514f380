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
