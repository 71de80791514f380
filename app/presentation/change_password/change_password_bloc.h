/*
 * Offers the password change form to QML: edits and submit go in through invokable methods, and
 * error keys and progress come back through properties that share one signal. Everything shown is
 * derived from one state object, replaced as a whole, so the properties cannot disagree with each
 * other.
 */
#pragma once

#include "core/services/snackbar_service.h"
#include "domain/auth/auth_usecases.h"
#include "presentation/change_password/change_password_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The password change form: validates locally, then sends the new password alone.
class ChangePasswordBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString newPasswordErrorKey READ newPasswordErrorKey NOTIFY stateChanged)
    Q_PROPERTY(QString confirmPasswordErrorKey READ confirmPasswordErrorKey NOTIFY stateChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY stateChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY stateChanged)
public:
    // Both pointers are shared. The snackbar may be null, in which case a failure shows only in
    // the state; the use case is called without a check and must be set.
    struct Dependencies {
        std::shared_ptr<ChangePasswordUsecase> changePassword;
        std::shared_ptr<ISnackbarService> snackbar;
        static Dependencies fromLocator();
    };

    explicit ChangePasswordBloc(QObject* parent = nullptr);
    ChangePasswordBloc(Dependencies deps, QObject* parent = nullptr);

    const ChangePasswordState& state() const { return m_state; }
    // Gives a localization key, not a text, and an empty string when there is no error.
    QString newPasswordErrorKey() const { return changePasswordErrorKey(m_state.newPasswordError); }
    QString confirmPasswordErrorKey() const { return changePasswordErrorKey(m_state.confirmPasswordError); }
    bool canSubmit() const { return m_state.canSubmit(); }
    bool submitting() const { return m_state.status == ChangePassword::Status::submitting; }
    bool succeeded() const { return m_state.status == ChangePassword::Status::success; }

    Q_INVOKABLE void changeNewPassword(const QString& text);
    Q_INVOKABLE void changeConfirmPassword(const QString& text);
    Q_INVOKABLE void submit();
    // The awaitable form of submit, for callers that need to know when the attempt has finished.
    QCoro::Task<void> handleSubmit();

signals:
    void stateChanged();

private:
    void emitState(ChangePasswordState next);

    Dependencies m_deps;
    ChangePasswordState m_state;
};
