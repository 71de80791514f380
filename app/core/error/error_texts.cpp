#include "core/error/error_texts.h"

#include <QHash>

namespace {
// English texts of the keys the error mapping needs.
const QHash<QString, QString>& englishTexts() {
    static const QHash<QString, QString> texts{
        {QStringLiteral("errorTimeout"),
         QStringLiteral("The server is taking too long to respond. Check your connection and try again.")},
        {QStringLiteral("errorBadCertificate"),
         QStringLiteral("Secure connection failed. Please try again later.")},
        {QStringLiteral("errorRequestCancelled"), QStringLiteral("The request was cancelled.")},
        {QStringLiteral("errorConnection"),
         QStringLiteral("No connection to the server. Check your internet connection.")},
        {QStringLiteral("errorGeneric"), QStringLiteral("Something went wrong. Please try again later.")},
        {QStringLiteral("errorValidationFailed"), QStringLiteral("Please check your input and try again.")},
        {QStringLiteral("errorUnauthorized"),
         QStringLiteral("Sign-in required. Please log in and try again.")},
        {QStringLiteral("errorForbidden"), QStringLiteral("You do not have permission for this action.")},
        {QStringLiteral("errorNotFound"), QStringLiteral("The requested data was not found.")},
        {QStringLiteral("errorFileNotFound"), QStringLiteral("File not found or unavailable.")},
        {QStringLiteral("errorUserNotFound"), QStringLiteral("User not found.")},
        {QStringLiteral("errorInvalidCredentials"), QStringLiteral("Incorrect email or password.")},
        {QStringLiteral("errorEmailExists"), QStringLiteral("A user with this email already exists.")},
        {QStringLiteral("errorUsernameExists"), QStringLiteral("This username is already taken.")},
        {QStringLiteral("errorLanguageRequired"), QStringLiteral("No language specified.")},
        {QStringLiteral("errorLanguageUnsupported"), QStringLiteral("This language is not supported.")},
        {QStringLiteral("errorRateLimited"), QStringLiteral("Too many requests. Please try again later.")},
        {QStringLiteral("errorInternal"), QStringLiteral("Internal server error. Please try again later.")},
        {QStringLiteral("errorUploadSessionClosed"),
         QStringLiteral("Upload session is no longer open. Retrying with a new session.")},
        {QStringLiteral("errorUploadSessionExpired"),
         QStringLiteral("Upload session expired. Please try syncing again.")},
        {QStringLiteral("errorQuotaExceeded"),
         QStringLiteral("Storage quota exceeded. Free up space and try again.")},
        {QStringLiteral("errorServiceUnavailable"),
         QStringLiteral("Service temporarily unavailable. Please try again later.")},
        {QStringLiteral("errorSessionExpired"),
         QStringLiteral("Your session has expired. Please sign in again.")},
    };
    return texts;
}
} // namespace

QString errorText(const QString& key) {
    return englishTexts().value(key, key);
}
