/*
 * Holds what the registration page shows, from the typed texts and their errors to the progress
 * flags, and offers it to QML through read-only properties. QML cannot write these; it calls the
 * invokable methods instead, and the new values come back through the getters. All properties
 * share one change signal, so a single emission makes every binding read its value again. Errors
 * are kept as values and turned into text only when read. The services come in as one bundle,
 * which a caller can fill itself or have built by the free function at the end.
 */
#pragma once

#include "core/design/form_validators.h"
#include "core/services/snackbar_service.h"
#include "domain/auth/auth_usecases.h"
#include "presentation/navigation/navigation_service.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// The registration form: each field is checked as it changes; a form with an error is not sent.
class SignupBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY stateChanged)
    Q_PROPERTY(QString email READ email NOTIFY stateChanged)
    Q_PROPERTY(QString password READ password NOTIFY stateChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword NOTIFY stateChanged)
    Q_PROPERTY(QString displayNameError READ displayNameError NOTIFY stateChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY stateChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY stateChanged)
    Q_PROPERTY(QString confirmPasswordError READ confirmPasswordError NOTIFY stateChanged)
    Q_PROPERTY(bool isFormValid READ isFormValid NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isRegistered READ isRegistered NOTIFY stateChanged)
public:
    // The three services are shared with whoever else holds them, so the form does not control
    // when they are destroyed.
    struct Dependencies {
        std::shared_ptr<SignupUsecase> signup;
        std::shared_ptr<ISnackbarService> snackbar;
        std::shared_ptr<INavigationService> navigation;
        std::function<void()> selectPersonalSpace;
    };

    // QML creates the type through this constructor, since a QML element must be constructible
    // without arguments; the other one takes the bundle from the caller.
    explicit SignupBloc(QObject* parent = nullptr);
    SignupBloc(Dependencies deps, QObject* parent = nullptr);

    bool ready() const { return m_ready; }
    QString displayName() const { return m_displayName; }
    QString email() const { return m_email; }
    QString password() const { return m_password; }
    QString confirmPassword() const { return m_confirm; }
    // Translation happens at each read, so no translated text is stored; a binding reads it again
    // only after stateChanged.
    QString displayNameError() const { return translateError(m_displayNameError); }
    QString emailError() const { return translateError(m_emailError); }
    QString passwordError() const { return translateError(m_passwordError); }
    QString confirmPasswordError() const { return translateError(m_confirmError); }
    // The four untranslated errors let C++ callers compare the reason itself rather than a text.
    std::optional<ValidationError> displayNameErrorValue() const { return m_displayNameError; }
    std::optional<ValidationError> emailErrorValue() const { return m_emailError; }
    std::optional<ValidationError> passwordErrorValue() const { return m_passwordError; }
    std::optional<ValidationError> confirmPasswordErrorValue() const { return m_confirmError; }
    // Every field filled and free of errors.
    bool isFormValid() const;
    bool isLoading() const { return m_loading; }
    bool isRegistered() const { return m_registered; }

    Q_INVOKABLE void initialize();
    Q_INVOKABLE void changeDisplayName(const QString& text);
    Q_INVOKABLE void changeEmail(const QString& text);
    Q_INVOKABLE void changePassword(const QString& text);
    Q_INVOKABLE void changeConfirmPassword(const QString& text);
    Q_INVOKABLE void submit();

signals:
    void stateChanged();
    void failed(const QString& message);

private:
    QCoro::Task<void> runSubmit();

    Dependencies m_deps;
    bool m_ready = false;
    QString m_displayName;
    QString m_email;
    QString m_password;
    QString m_confirm;
    // An empty optional means no error is recorded, which is also how a field starts out. That is
    // why form validity asks for filled fields as well as for missing errors.
    std::optional<ValidationError> m_displayNameError;
    std::optional<ValidationError> m_emailError;
    std::optional<ValidationError> m_passwordError;
    std::optional<ValidationError> m_confirmError;
    bool m_loading = false;
    bool m_registered = false;
};

SignupBloc::Dependencies signupDependenciesFromLocator();
