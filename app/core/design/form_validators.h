#pragma once

#include <QObject>
#include <QString>
#include <optional>

// What a form field check found wrong; turned into a text of the current language by validationText.
namespace ValidationErrors {
Q_NAMESPACE
enum class ValidationError {
    EmailRequired,
    InvalidEmail,
    FieldRequired,
    PasswordComplexity,
    PasswordsDoNotMatch,
    FullNameRequired,
};
Q_ENUM_NS(ValidationError)
} // namespace ValidationErrors
using ValidationErrors::ValidationError;

namespace FormValidators {
std::optional<ValidationError> emailValidator(const QString& text);
std::optional<ValidationError> passwordValidator(const QString& text);
std::optional<ValidationError> confirmPasswordValidator(const QString& text, const QString& other);
} // namespace FormValidators

// The one place that turns a validation error into its text. English until the catalogue is wired in.
QString validationText(ValidationError error);
// Empty for no error.
QString translateError(std::optional<ValidationError> error);

// Short size labels of storage figures.
namespace ByteFormat {
QString autoFormat(qint64 bytes);
QString gb(qint64 bytes);
qint64 gbRounded(qint64 bytes);
} // namespace ByteFormat

// The same helpers for QML: Validators.email(text) gives the error text or "".
class FormValidatorsQml : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString email(const QString& text) const;
    Q_INVOKABLE QString password(const QString& text) const;
    Q_INVOKABLE QString confirmPassword(const QString& text, const QString& other) const;
    Q_INVOKABLE QString bytes(qint64 bytes) const { return ByteFormat::autoFormat(bytes); }
    Q_INVOKABLE QString gigabytes(qint64 bytes) const { return ByteFormat::gb(bytes); }
};
