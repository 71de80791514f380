/*
 * Queues responses and errors in one list and decides on sending which of them is returned and
 * which is thrown. Requests are recorded first, so failed ones are seen too.
 */
#include "fake_http_client.h"

void FakeHttpClient::respondJson(const QJsonValue& json, int status) {
    // A value that is neither array nor object becomes an empty object, "{}".
    const QByteArray body = json.isArray() ? QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    respondRaw(body, status);
}

void FakeHttpClient::respondRaw(const QByteArray& body, int status) {
    HttpResponse response;
    response.statusCode = status;
    response.body = body;
    replies.append(response);
}

void FakeHttpClient::fail(TransportErrorKind kind, const QString& message) {
    replies.append(TransportError(kind, message));
}

QCoro::Task<HttpResponse> FakeHttpClient::send(HttpRequest request) {
    requests.append(request);
    if (replies.isEmpty())
        throw TransportError(TransportErrorKind::ConnectionError, QStringLiteral("no canned reply"));
    const Reply reply = replies.size() > 1 ? replies.takeFirst() : replies.first();
    if (const auto* error = std::get_if<TransportError>(&reply))
        throw *error;
    HttpResponse response = std::get<HttpResponse>(reply);
    // Set before the status check, so the response inside a thrown error carries the address as
    // well.
    response.url = QUrl(request.path);
    // A queued 404 is thrown as BadResponse, while 200 to 299 are returned.
    if (response.statusCode < 200 || response.statusCode > 299)
        throw TransportError(TransportErrorKind::BadResponse,
                             QStringLiteral("status %1").arg(response.statusCode), response);
    co_return response;
}
