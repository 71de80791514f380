/*
 * Declares the sign-in form's state holder for QML. The page writes through the change methods and
 * reads the properties, which share one change signal, so a single emission refreshes them all.
 * initialize() has to come first, since the other invokable methods do nothing before it.
 */
#pragma once

#include "core/services/snackbar_service.h"
#include "domain/auth/auth_usecases.h"
#include "presentation/navigation/navigation_service.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// The sign-in form: e-mail and password as typed, one request per press of the button.
class SigninBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(QString email READ email NOTIFY stateChanged)
    Q_PROPERTY(QString password READ password NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY stateChanged)
public:
    // Only signin must be set, because a submit calls it unchecked. The snackbar, the navigation
    // and both functions may be empty, and their steps are then skipped.
    struct Dependencies {
        std::shared_ptr<SigninUsecase> signin;
        std::shared_ptr<ISnackbarService> snackbar;
        std::shared_ptr<INavigationService> navigation;
        std::function<void()> selectPersonalSpace;
        std::function<void()> preloadRoles;
    };

    explicit SigninBloc(QObject* parent = nullptr);
    // Takes the dependencies directly, so the form can be built without the locator.
    SigninBloc(Dependencies deps, QObject* parent = nullptr);

    bool ready() const { return m_ready; }
    QString email() const { return m_email; }
    QString password() const { return m_password; }
    bool isLoading() const { return m_loading; }
    bool isAuthenticated() const { return m_authenticated; }

    // Also serves as a reset: it clears both fields and flags.
    Q_INVOKABLE void initialize();
    Q_INVOKABLE void changeEmail(const QString& text);
    Q_INVOKABLE void changePassword(const QString& text);
    Q_INVOKABLE void submit();

signals:
    void stateChanged();
    // A refused sign-in; the message is also shown as the notice.
    void failed(const QString& message);

private:
    // Runs on after submit() returns; the outcome arrives through the signals.
    QCoro::Task<void> runSubmit();

    Dependencies m_deps;
    // Set by initialize() and not cleared again.
    bool m_ready = false;
    QString m_email;
    QString m_password;
    bool m_loading = false;
    bool m_authenticated = false;
};

SigninBloc::Dependencies signinDependenciesFromLocator();
