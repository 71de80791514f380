#pragma once

#include "core/network/http_client.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>

#include <functional>
#include <optional>

// An HTTP client for tests: records every request and answers from a queue of canned replies (a body
// with a status, or a TransportError to throw). Without a queued reply it answers 200 with an empty body.
class FakeGalleryHttpClient : public IHttpClient {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        std::optional<TransportError> error;
    };

    QList<HttpRequest> requests;
    QList<Reply> replies;

    void replyJson(const QJsonValue& json, int status = 200) {
        const QJsonDocument doc =
            json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
        replies.append(Reply{status, doc.toJson(QJsonDocument::Compact), std::nullopt});
    }
    void replyRaw(const QByteArray& body, int status = 200) {
        replies.append(Reply{status, body, std::nullopt});
    }
    void replyError(TransportError error) { replies.append(Reply{0, {}, std::move(error)}); }
    // An error status with a JSON body, as the real client throws it.
    void replyErrorStatus(int status, const QByteArray& body);

    QJsonObject lastJsonBody() const;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
};
