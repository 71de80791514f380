#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace ChangePassword {
Q_NAMESPACE
enum class Status { editing, submitting, success, failure };
Q_ENUM_NS(Status)
enum class FieldError { tooShort, mismatch };
Q_ENUM_NS(FieldError)
} // namespace ChangePassword

// The new password and its confirmation; nothing is flagged before the first submit.
struct ChangePasswordState {
    using Error = std::optional<ChangePassword::FieldError>;
    static constexpr int kMinLength = 6;

    QString newPassword;
    QString confirmPassword;
    Error newPasswordError;
    Error confirmPasswordError;
    ChangePassword::Status status = ChangePassword::Status::editing;
    bool submitAttempted = false;

    bool canSubmit() const {
        return !newPassword.isEmpty() && !confirmPassword.isEmpty() && status != ChangePassword::Status::submitting;
    }
    bool hasError() const { return newPasswordError || confirmPasswordError; }
    // The state with its errors worked out again (see the form's rules).
    ChangePasswordState validated(bool force) const;
    bool operator==(const ChangePasswordState&) const = default;
};

QString changePasswordErrorKey(ChangePasswordState::Error error);
