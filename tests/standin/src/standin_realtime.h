#pragma once

#include "standin_server.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>

// The realtime side of the stand-in: tokens for the event stream, the stream itself (one topic per
// account) and the processing state that "/jobs/status" reports.
class StandinRealtimeStore {
public:
    bool enabled = true;
    qint64 tokenLifetimeSeconds = 3600;
    // Realtime token -> topic.
    QHash<QString, QString> tokens;
    // media id -> status of its thumbnail ("pending" until processed).
    QHash<qint64, QString> thumbStatus;
    struct Subscriber {
        QString topic;
        QPointer<QTcpSocket> socket;
    };
    QList<Subscriber> subscribers;

    static QString topicOf(qint64 accountId) { return QStringLiteral("user/%1").arg(accountId); }
    int connectedCount(const QString& topic) const;
};

// Sends one event to every open stream of the topic.
void standinPublish(StandinServer& server, const QString& topic, const QJsonObject& event);
// The server "processes" a new upload: after the delay its thumbnail and its transcode are done and
// both events go to the owner's topic.
void standinScheduleProcessing(StandinServer& server, qint64 accountId, qint64 mediaId, int delayMs = 300);
// Ends that processing now (a delay of hours in standinScheduleProcessing leaves the moment to the test).
void standinFinishProcessing(StandinServer& server, qint64 accountId, qint64 mediaId);
// Ends every open stream (the connection drops as if the hub went away).
void standinDropStreams(StandinServer& server);

// "/realtime/token", the event stream "/realtime/hub" and "/jobs/status".
void registerRealtimeRoutes(StandinServer& server);
