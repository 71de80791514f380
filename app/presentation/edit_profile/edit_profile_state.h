#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace EditProfile {
Q_NAMESPACE
enum class Status { editing, submitting, saved, failure };
Q_ENUM_NS(Status)
enum class FieldError { nameRequired, nameTaken, emailRequired, emailInvalid, emailTaken };
Q_ENUM_NS(FieldError)
} // namespace EditProfile

// The catalogue key of a field error; empty for none.
QString editProfileErrorKey(std::optional<EditProfile::FieldError> error);

// The edit form as typed and as the server last confirmed it.
struct EditProfileState {
    using Error = std::optional<EditProfile::FieldError>;
    QString displayName;
    QString email;
    QString initialDisplayName;
    QString initialEmail;
    Error nameError;
    Error emailError;
    EditProfile::Status status = EditProfile::Status::editing;

    bool isDirty() const { return displayName != initialDisplayName || email != initialEmail; }
    bool isValid() const {
        return !displayName.trimmed().isEmpty() && !email.trimmed().isEmpty() && !nameError && !emailError;
    }
    bool canSave() const { return isDirty() && isValid() && status != EditProfile::Status::submitting; }

    // The errors are given as functions of nothing, so that one can be set to none; a field left
    // out keeps its value.
    struct Changes {
        std::optional<QString> displayName;
        std::optional<QString> email;
        std::optional<QString> initialDisplayName;
        std::optional<QString> initialEmail;
        std::function<Error()> nameError;
        std::function<Error()> emailError;
        std::optional<EditProfile::Status> status;
    };
    EditProfileState copyWith(const Changes& c) const {
        EditProfileState next = *this;
        if (c.displayName) next.displayName = *c.displayName;
        if (c.email) next.email = *c.email;
        if (c.initialDisplayName) next.initialDisplayName = *c.initialDisplayName;
        if (c.initialEmail) next.initialEmail = *c.initialEmail;
        if (c.nameError) next.nameError = c.nameError();
        if (c.emailError) next.emailError = c.emailError();
        if (c.status) next.status = *c.status;
        return next;
    }
    bool operator==(const EditProfileState&) const = default;
};

// The e-mail rule of this form: something@something.something without blanks or further at signs.
EditProfileState::Error editProfileEmailError(const QString& text);
