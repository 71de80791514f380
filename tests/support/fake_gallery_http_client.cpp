/*
 * Records each request, then uses up the oldest queued reply, throwing its error or building a
 * response from its status and body.
 */
#include "fake_gallery_http_client.h"

void FakeGalleryHttpClient::replyErrorStatus(int status, const QByteArray& body) {
    HttpResponse response;
    response.statusCode = status;
    response.body = body;
    replyError(
        TransportError(TransportErrorKind::BadResponse, QStringLiteral("status %1").arg(status), response));
}

QJsonObject FakeGalleryHttpClient::lastJsonBody() const {
    if (requests.isEmpty() || !requests.last().json)
        return {};
    return requests.last().json->toObject();
}

QCoro::Task<HttpResponse> FakeGalleryHttpClient::send(HttpRequest request) {
    requests.append(request);
    const Reply reply = replies.isEmpty() ? Reply{} : replies.takeFirst();
    // Only a queued error throws: a 404 queued through replyRaw() comes back as an ordinary
    // response.
    if (reply.error)
        throw *reply.error;
    HttpResponse response;
    response.statusCode = reply.status;
    response.body = reply.body;
    response.url = QUrl(request.path);
    co_return response;
}
