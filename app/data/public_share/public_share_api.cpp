#include "data/public_share/public_share_api.h"

#include "core/network/url_privacy.h"

QCoro::Task<PublicShareResponse> PublicShareApi::getShare(QString publicId, std::optional<QString> password) {
    // Encoded as one segment: a "/", "?" or "#" in an id never reaches another path or the query. A
    // dot segment would be resolved away on the way (an encoded dot is a dot), so such an id is no link.
    if (publicId.isEmpty() || publicId == u"." || publicId == u"..")
        throw TransportError(TransportErrorKind::Unknown, QStringLiteral("Not a public link id"));
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(publicId));
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/public/share/") + segment);
    // Encoded here too: a "+" in the password must not reach the server as a blank.
    if (password)
        r.query.addQueryItem(UrlPrivacy::kPasswordQueryItem, QString::fromLatin1(QUrl::toPercentEncoding(*password)));
    // An answer without a body is no JSON object: sendForObject refuses it.
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return PublicShareResponse::fromJson(json);
}
