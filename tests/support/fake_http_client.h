#pragma once

#include "core/network/http_client.h"

#include <QList>

#include <variant>

// An HTTP client that records every request and answers canned replies in order (the last one is
// repeated when the queue runs dry). A TransportError in the queue is thrown instead of answering.
class FakeHttpClient : public IHttpClient {
public:
    using Reply = std::variant<HttpResponse, TransportError>;

    QList<HttpRequest> requests;
    QList<Reply> replies;

    void respondJson(const QJsonValue& json, int status = 200);
    void respondRaw(const QByteArray& body, int status = 200);
    void fail(TransportErrorKind kind, const QString& message = QStringLiteral("fake failure"));

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
};
