/*
 * Plays back canned replies in place of a network. Each send is recorded, matched to its route by
 * method and path, held while its gate is closed, and then ends in a response or a thrown
 * TransportError. Requests without a route are recorded as well, so count() includes them.
 */
#include "scripted_http_client.h"

#include <QCoroSignal>

namespace {
QString routeKey(const QByteArray& method, const QString& path) {
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}
} // namespace

void ScriptedHttpClient::on(const QByteArray& method, const QString& path, Reply reply) {
    m_routes[routeKey(method, path)].append(reply);
}

void ScriptedHttpClient::onJson(const QByteArray& method, const QString& path, const QJsonValue& json,
                                int status, int gate) {
    // A value that is neither array nor object is sent as "{}".
    const QByteArray body = json.isArray() ? QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    on(method, path, Reply{status, body, gate, false});
}

void ScriptedHttpClient::open(int gate) {
    // The gate is entered before the signal, so a woken send finds it open. Gates stay open for
    // later replies.
    m_openGates.insert(gate);
    emit gateOpened();
}

int ScriptedHttpClient::count(const QByteArray& method, const QString& path) const {
    return static_cast<int>(log.count(routeKey(method, path)));
}

QString ScriptedHttpClient::pathOf(const HttpRequest& request) {
    // Drops the query: "/api/x?page=2" matches the route "/api/x".
    return QUrl(request.path).path();
}

QCoro::Task<HttpResponse> ScriptedHttpClient::send(HttpRequest request) {
    const QString key = routeKey(request.method, pathOf(request));
    requests.append(request);
    log.append(key);

    auto it = m_routes.find(key);
    if (it == m_routes.end() || it->isEmpty())
        throw TransportError(TransportErrorKind::ConnectionError, QStringLiteral("no route for ") + key);
    // Replies A and B answer as A, B, B. The copy is taken before any wait, so calling on()
    // meanwhile cannot disturb it.
    const Reply reply = it->size() > 1 ? it->takeFirst() : it->first();

    // The signal doesn't say which gate opened: a reply on gate 2 wakes for gate 1, checks and
    // waits again.
    while (reply.gate != 0 && !m_openGates.contains(reply.gate))
        co_await qCoro(this, &ScriptedHttpClient::gateOpened);

    if (reply.connectionError)
        throw TransportError(TransportErrorKind::ConnectionError, QStringLiteral("connection refused"));
    HttpResponse response;
    response.statusCode = reply.status;
    response.body = reply.body;
    response.url = QUrl(request.path);
    if (reply.status < 200 || reply.status > 299)
        throw TransportError(TransportErrorKind::BadResponse,
                             QStringLiteral("status ") + QString::number(reply.status), response);
    co_return response;
}
