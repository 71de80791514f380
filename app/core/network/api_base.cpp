/*
 * Turns request paths into absolute addresses and sends them through the shared client; the JSON
 * variants go through `send` and then check the body's shape.
 */
#include "core/network/api_base.h"

QString combineBaseUrls(const QString& clientBase, const QString& interfaceBase) {
    const QString trimmed = interfaceBase.trimmed();
    if (trimmed.isEmpty())
        return clientBase;
    const QUrl url(trimmed);
    if (url.isRelative() == false && !url.scheme().isEmpty())
        return trimmed;
    // Usual URL resolution: "v1" against a base path "/app/" gives "/app/v1", but against "/app"
    // it gives "/v1".
    return QUrl(clientBase).resolved(url).toString();
}

QUrl ApiBase::urlFor(const QString& path, const QUrlQuery& query) const {
    // An absolute path skips the base URL, and a query that is not empty replaces the one it
    // carries.
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"))) {
        QUrl url(path);
        if (!query.isEmpty())
            url.setQuery(query);
        return url;
    }
    QString base = combineBaseUrls(QString(), m_baseUrl);
    // Joined as text, since resolving "/albums" against a base path "/v1" would drop "/v1".
    // Trimming the slashes avoids "/v1//albums".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

QCoro::Task<HttpResponse> ApiBase::send(HttpRequest request) {
    request.path = urlFor(request.path, request.query).toString(QUrl::FullyEncoded);
    // The query is now part of the path, so it is emptied to be carried once.
    request.query = QUrlQuery();
    co_return co_await m_client->send(std::move(request));
}

QCoro::Task<QJsonObject> ApiBase::sendForObject(HttpRequest request) {
    const HttpResponse response = co_await send(std::move(request));
    const QJsonValue json = response.json();
    if (!json.isObject())
        throw DecodeError(QStringLiteral("expected a JSON object"));
    co_return json.toObject();
}

QCoro::Task<QJsonArray> ApiBase::sendForArray(HttpRequest request) {
    const HttpResponse response = co_await send(std::move(request));
    const QJsonValue json = response.json();
    if (!json.isArray())
        throw DecodeError(QStringLiteral("expected a JSON array"));
    co_return json.toArray();
}
