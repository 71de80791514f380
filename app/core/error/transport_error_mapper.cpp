/*
 * Maps a transport error to a catalogue key and then to text in the current language. The error
 * kind decides first; for a bad response a non-empty error code in the body wins over the HTTP
 * status, which is consulted only when no such code can be read. Each path ends in a key, with
 * errorGeneric as the fallback, and the language matters only in the last step, errorText.
 */
#include "core/error/transport_error_mapper.h"

#include "core/error/error_texts.h"
#include "core/error/make_request.h"

#include <QHash>

QString TransportErrorMapper::mapTransportErrorToFailure(const TransportError& error) {
    return errorText(keyForError(error));
}

QString TransportErrorMapper::keyForError(const TransportError& error) {
    switch (error.kind()) {
    case TransportErrorKind::ConnectionTimeout:
    case TransportErrorKind::SendTimeout:
    case TransportErrorKind::ReceiveTimeout:
        return QStringLiteral("errorTimeout");
    case TransportErrorKind::BadCertificate:
        return QStringLiteral("errorBadCertificate");
    case TransportErrorKind::BadResponse: {
        if (error.response()) {
            // A code the table does not know still decides the result: status 404 with the code
            // "TEAPOT" gives errorGeneric, not errorNotFound.
            if (const auto code = errorCodeFromBody(error.response()->body))
                return keyForErrorCode(*code);
        }
        return keyForStatus(error.statusCode());
    }
    case TransportErrorKind::Cancel:
        return QStringLiteral("errorRequestCancelled");
    case TransportErrorKind::ConnectionError:
        return QStringLiteral("errorConnection");
    // Leaves the switch instead of returning, so a kind outside the listed ones would end at the
    // same generic key.
    case TransportErrorKind::Unknown:
        break;
    }
    return QStringLiteral("errorGeneric");
}

QString TransportErrorMapper::keyForErrorCode(const QString& code) {
    // Built once, on the first call. The lookup is exact and case-sensitive, so "not_found" falls
    // to the generic key.
    static const QHash<QString, QString> keys{
        {QStringLiteral("VALIDATION_FAILED"), QStringLiteral("errorValidationFailed")},
        {QStringLiteral("UNAUTHORIZED"), QStringLiteral("errorUnauthorized")},
        {QStringLiteral("FORBIDDEN"), QStringLiteral("errorForbidden")},
        {QStringLiteral("NOT_FOUND"), QStringLiteral("errorNotFound")},
        {QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("errorFileNotFound")},
        {QStringLiteral("USER_NOT_FOUND"), QStringLiteral("errorUserNotFound")},
        {QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("errorInvalidCredentials")},
        {QStringLiteral("EMAIL_EXISTS"), QStringLiteral("errorEmailExists")},
        {QStringLiteral("USERNAME_EXISTS"), QStringLiteral("errorUsernameExists")},
        {QStringLiteral("LANGUAGE_REQUIRED"), QStringLiteral("errorLanguageRequired")},
        {QStringLiteral("LANGUAGE_UNSUPPORTED"), QStringLiteral("errorLanguageUnsupported")},
        {QStringLiteral("RATE_LIMITED"), QStringLiteral("errorRateLimited")},
        {QStringLiteral("INTERNAL_ERROR"), QStringLiteral("errorInternal")},
    };
    return keys.value(code, QStringLiteral("errorGeneric"));
}

QString TransportErrorMapper::keyForStatus(std::optional<int> status) {
    // Must come before the dereference below, since reading an empty optional is undefined.
    if (!status)
        return QStringLiteral("errorGeneric");
    switch (*status) {
    case 400:
    case 422:
        return QStringLiteral("errorValidationFailed");
    case 401:
        return QStringLiteral("errorUnauthorized");
    case 403:
        return QStringLiteral("errorForbidden");
    case 404:
        return QStringLiteral("errorNotFound");
    // 409 and 410 get the upload-session texts whatever the request was; only an error code in the
    // body, looked at earlier, leads to another text.
    case 409:
        return QStringLiteral("errorUploadSessionClosed");
    case 410:
        return QStringLiteral("errorUploadSessionExpired");
    case 413:
        return QStringLiteral("errorQuotaExceeded");
    case 429:
        return QStringLiteral("errorRateLimited");
    case 498:
        return QStringLiteral("errorSessionExpired");
    case 500:
        return QStringLiteral("errorInternal");
    case 503:
        return QStringLiteral("errorServiceUnavailable");
    default:
        return QStringLiteral("errorGeneric");
    }
}
