/*
 * Hands out realtime tokens, keeps event streams open and reports how far thumbnails are. A client
 * gets a token and its topic from "/realtime/token" and opens "/realtime/hub" with both; its
 * socket then joins the subscribers that standinPublish writes to. Processing marks a medium
 * "pending", later "done", and publishes the result to the owner's topic. The routes and the free
 * functions share one StandinRealtimeStore, taken from the server's state.
 */
#include "standin_realtime.h"

#include "standin_auth.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>

namespace {
// Frames data as one HTTP chunk: its size in hex, CRLF, the data, CRLF. The 13 bytes of ":
// connected\n\n" are announced as "d". Empty data must not come here, since a chunk of size 0 ends
// the stream.
QByteArray chunk(const QByteArray& data) {
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}
} // namespace

// Closed streams stay in the list until standinDropStreams, so the state of each socket decides. A
// QPointer turns null once its socket is deleted.
int StandinRealtimeStore::connectedCount(const QString& topic) const {
    int count = 0;
    for (const auto& s : subscribers)
        if (s.topic == topic && s.socket && s.socket->state() == QAbstractSocket::ConnectedState)
            ++count;
    return count;
}

void standinPublish(StandinServer& server, const QString& topic, const QJsonObject& event) {
    auto& store = server.state<StandinRealtimeStore>();
    // Compact JSON has no line breaks, so the event fits on one "data:" line; the blank line after
    // it ends the event for the client.
    const QByteArray frame = "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\n";
    for (const auto& s : store.subscribers) {
        if (s.topic == topic && s.socket && s.socket->state() == QAbstractSocket::ConnectedState) {
            s.socket->write(chunk(frame));
            s.socket->flush();
        }
    }
}

// Calling standinFinishProcessing earlier does not cancel the timer: when it fires, both events go
// out again.
void standinScheduleProcessing(StandinServer& server, qint64 accountId, qint64 mediaId, int delayMs) {
    server.state<StandinRealtimeStore>().thumbStatus.insert(mediaId, QStringLiteral("pending"));
    QPointer<StandinServer> guard(&server);
    QTimer::singleShot(delayMs, &server, [guard, accountId, mediaId] {
        if (guard)
            standinFinishProcessing(*guard, accountId, mediaId);
    });
}

void standinFinishProcessing(StandinServer& server, qint64 accountId, qint64 mediaId) {
    // Stored before the events go out, so a client that asks "/jobs/status" on receiving one reads
    // "done".
    server.state<StandinRealtimeStore>().thumbStatus.insert(mediaId, QStringLiteral("done"));
    const QString topic = StandinRealtimeStore::topicOf(accountId);
    const qint64 at = QDateTime::currentSecsSinceEpoch();
    standinPublish(server, topic,
                   QJsonObject{{"type", "thumb"}, {"media_file_id", mediaId}, {"status", "done"}, {"at", at}});
    standinPublish(
        server, topic,
        QJsonObject{{"type", "transcode"}, {"media_file_id", mediaId}, {"status", "not_needed"}, {"at", at}});
}

// abort() closes without the final empty chunk, so clients see a broken stream and not a finished
// one.
void standinDropStreams(StandinServer& server) {
    auto& store = server.state<StandinRealtimeStore>();
    for (const auto& s : store.subscribers)
        if (s.socket)
            s.socket->abort();
    store.subscribers.clear();
}

void registerRealtimeRoutes(StandinServer& server) {
    server.route("GET", QStringLiteral("/realtime/token"),
                 standinAuthed(server, [&server](const StandinRequest&, StandinAccount& account) {
                     auto& store = server.state<StandinRealtimeStore>();
                     if (!store.enabled)
                         return StandinReply::json(QJsonObject{{"enabled", false}});
                     const QString token =
                         QStringLiteral("rt-%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
                     const QString topic = StandinRealtimeStore::topicOf(account.id);
                     // Earlier tokens of the account stay in the table and keep working.
                     store.tokens.insert(token, topic);
                     return StandinReply::json(QJsonObject{
                         {"enabled", true},
                         {"token", token},
                         {"hub", server.baseUrl().toString() + QStringLiteral("/realtime/hub")},
                         {"topic", topic},
                         {"exp", QDateTime::currentSecsSinceEpoch() + store.tokenLifetimeSeconds}});
                 }));

    server.streamRoute(
        QStringLiteral("/realtime/hub"), [&server](const StandinRequest& request, QTcpSocket* socket) {
            auto& store = server.state<StandinRealtimeStore>();
            // An unknown token gives an empty topic, which is refused just like a topic that is
            // not the token's own.
            const QString topic = store.tokens.value(request.bearerToken());
            if (topic.isEmpty() ||
                topic != request.query.queryItemValue(QStringLiteral("topic"), QUrl::FullyDecoded))
                return false; // the normal routes answer 401
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n");
            socket->write(chunk(": connected\n\n"));
            socket->flush();
            // From here standinPublish writes to this socket, so the response head has to be
            // written before.
            store.subscribers.append({topic, QPointer<QTcpSocket>(socket)});
            return true;
        });
    // Answers a GET that the stream route above turned down by returning false.
    server.route("GET", QStringLiteral("/realtime/hub"), [](const StandinRequest&) {
        return StandinReply::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Bad realtime token"));
    });

    server.route("GET", QStringLiteral("/jobs/status"),
                 standinAuthed(server, [&server](const StandinRequest& request, StandinAccount&) {
                     auto& store = server.state<StandinRealtimeStore>();
                     QJsonArray items;
                     const QStringList ids = request.query.queryItemValue(QStringLiteral("ids"))
                                                 .split(QLatin1Char(','), Qt::SkipEmptyParts);
                     // "5,,7" gives two items. An id with no stored status reads "pending", and
                     // text that is no number counts as id 0.
                     for (const QString& text : ids) {
                         const qint64 id = text.toLongLong();
                         items.append(
                             QJsonObject{{"media_file_id", id},
                                         {"status", store.thumbStatus.value(id, QStringLiteral("pending"))}});
                     }
                     return StandinReply::json(QJsonObject{{"items", items}});
                 }));
}
