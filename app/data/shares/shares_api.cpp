/*
 * Sends the share requests and decodes their answers into wire records. Parameters are taken by
 * value, so each coroutine owns its arguments while it is suspended.
 */
#include "data/shares/shares_api.h"

QCoro::Task<SharesResponse> SharesApi::getShares(std::optional<qint64> familyId) {
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/shares"));
    if (familyId)
        r.query.addQueryItem(QStringLiteral("family_id"), QString::number(*familyId));
    // An answer without a body is no JSON object: sendForObject refuses it.
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return SharesResponse::fromJson(json);
}

QCoro::Task<Share> SharesApi::createShare(CreateShareRequest body) {
    HttpRequest r = HttpRequest::to("POST", QStringLiteral("/shares"));
    // Already serialized text goes in as the raw body to keep the key order, so the content type
    // has to be set by hand.
    r.body = body.toJsonBytes();
    r.contentType = QByteArrayLiteral("application/json");
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return Share::fromJson(json);
}

QCoro::Task<void> SharesApi::deleteShare(qint64 id) {
    HttpRequest r = HttpRequest::to("DELETE", QStringLiteral("/shares/") + QString::number(id));
    // Uses send and not sendForObject, so an answer without a JSON object is no error.
    co_await send(std::move(r));
}
