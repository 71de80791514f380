/*
 * Turns a transport error into a Failure: the text comes from TransportErrorMapper, while the
 * status and the body's error code are kept beside it.
 */
#include "core/error/make_request.h"

#include "core/error/transport_error_mapper.h"

#include <QJsonDocument>
#include <QJsonObject>

std::optional<QString> errorCodeFromBody(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // Malformed or empty JSON gives a null document, which is no object, so it ends here too.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue code = doc.object().value(QStringLiteral("error_code"));
    if (!code.isString() || code.toString().isEmpty())
        return std::nullopt;
    return code.toString();
}

Failure failureFromTransportError(const TransportError& error) {
    Failure failure;
    failure.message = mapTransportErrorToMessage(error);
    failure.statusCode = error.statusCode();
    if (error.response())
        failure.errorCode = errorCodeFromBody(error.response()->body);
    return failure;
}

QString mapTransportErrorToMessage(const TransportError& error) {
    return TransportErrorMapper::mapTransportErrorToFailure(error);
}
