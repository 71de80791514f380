/*
 * Checks form input and shortens byte counts to labels, for C++ and QML callers. Each validator
 * returns an optional error, empty when the text passes; it tests for empty input first, then
 * matches a pattern against the whole text. translateError turns that result into display text, so
 * the QML wrappers hand back an empty string for valid input. The size helpers work in steps of
 * 1024 and share no state with the checks.
 */
#include "core/design/form_validators.h"
#include "l10n/app_localizations.h"
#include "l10n/localizations_registry.h"

#include <QRegularExpression>
#include <cmath>

namespace FormValidators {

namespace {
// The pattern is built on the first call and shared by later ones.
const QRegularExpression& emailPattern() {
    // Local part: dot-separated groups of ordinary characters, or one quoted string. Domain: a bracketed
    // IPv4 literal, or dotted labels ending in a label of at least two letters.
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:[^<>()\[\]\\.,;:\s@"]+(?:\.[^<>()\[\]\\.,;:\s@"]+)*|".+")@(?:\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\]|(?:[a-zA-Z0-9-]+\.)+[a-zA-Z]{2,})$)"));
    return re;
}

// Each lookahead scans from the start, so the four required kinds may come in any order; {8,} then
// sets the minimum length. "Abcdef1!" passes, while "Abcdef1?" fails because "?" is not among the
// listed symbols.
const QRegularExpression& passwordPattern() {
    // "." never matches a line break, so a password with one fails.
    static const QRegularExpression re(
        QStringLiteral(R"(^(?=.*?[A-Z])(?=.*?[a-z])(?=.*?[0-9])(?=.*?[!@#\$&*~]).{8,}$)"));
    return re;
}

bool matchesWhole(const QRegularExpression& re, const QString& text) {
    const auto m = re.match(text);
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == text.size();
}
} // namespace

std::optional<ValidationError> emailValidator(const QString& text) {
    if (text.isEmpty())
        return ValidationError::EmailRequired;
    if (!matchesWhole(emailPattern(), text))
        return ValidationError::InvalidEmail;
    return std::nullopt;
}

std::optional<ValidationError> passwordValidator(const QString& text) {
    if (text.isEmpty())
        return ValidationError::FieldRequired;
    // "$" also matches before a final line break; the whole-text check rules that out.
    if (!matchesWhole(passwordPattern(), text))
        return ValidationError::PasswordComplexity;
    return std::nullopt;
}

std::optional<ValidationError> confirmPasswordValidator(const QString& text, const QString& other) {
    // The repeated password must meet the full password rules first, so an empty one gives
    // FieldRequired rather than PasswordsDoNotMatch.
    if (auto error = passwordValidator(text))
        return error;
    if (text != other)
        return ValidationError::PasswordsDoNotMatch;
    return std::nullopt;
}

} // namespace FormValidators

QString validationText(ValidationError error) {
    const auto texts = currentLocalizationsOrEnglish();
    switch (error) {
    case ValidationError::EmailRequired:
        return texts->emailRequired();
    case ValidationError::InvalidEmail:
        return texts->invalidEmail();
    case ValidationError::FieldRequired:
        return texts->fieldRequired();
    case ValidationError::PasswordComplexity:
        return texts->passwordComplexity();
    case ValidationError::PasswordsDoNotMatch:
        return texts->passwordsDoNotMatch();
    case ValidationError::FullNameRequired:
        return texts->fullNameRequired();
    }
    // Reached only by a value outside the enumerators; a new enumerator without its own case would
    // end here with an empty text.
    return {};
}

QString translateError(std::optional<ValidationError> error) {
    return error ? validationText(*error) : QString();
}

namespace ByteFormat {

QString autoFormat(qint64 bytes) {
    // Zero and negative counts share one label.
    if (bytes < 1)
        return QStringLiteral("0 B");
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    // Stopping at unit 4 keeps the index inside units, so 2048 TB stays "2048 TB".
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    // 1536 bytes become "1.5 KB", 150 KB stays "150 KB", and plain bytes never get a decimal.
    const int decimals = (unit > 0 && value < 100.0) ? 1 : 0;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString gb(qint64 bytes) {
    const double value = double(bytes) / double(1LL << 30);
    // Whole values and those from 100 up lose the decimal: 2 GB gives "2", 1.5 GB gives "1.5" and
    // 100.7 GB gives "101".
    if (value < 100.0 && value != std::floor(value))
        return QString::number(value, 'f', 1);
    return QString::number(std::llround(value));
}

qint64 gbRounded(qint64 bytes) {
    // Halves round away from zero, so 1.5 GB counts as 2.
    return std::llround(double(bytes) / double(1LL << 30));
}

} // namespace ByteFormat

QString FormValidatorsQml::email(const QString& text) const {
    return translateError(FormValidators::emailValidator(text));
}

QString FormValidatorsQml::password(const QString& text) const {
    return translateError(FormValidators::passwordValidator(text));
}

QString FormValidatorsQml::confirmPassword(const QString& text, const QString& other) const {
    return translateError(FormValidators::confirmPasswordValidator(text, other));
}
