#pragma once

#include "core/network/http_client.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

// An HTTP client for unit tests: records every request and answers canned replies by method and URL
// path. A reply with a gate waits until the test opens that gate, so a test can decide the order in
// which answers arrive. Unknown routes fail with a connection error.
class ScriptedHttpClient : public QObject, public IHttpClient {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        int gate = 0; // 0: answer at once
        bool connectionError = false;
    };

    // Replies of one route are used in turn; the last one repeats.
    void on(const QByteArray& method, const QString& path, Reply reply);
    void onJson(const QByteArray& method, const QString& path, const QJsonValue& json, int status = 200,
                int gate = 0);
    void open(int gate);

    QList<HttpRequest> requests;
    // "GET /api/families" for each request, in order of sending.
    QStringList log;
    int count(const QByteArray& method, const QString& path) const;
    static QString pathOf(const HttpRequest& request);

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

signals:
    void gateOpened();

private:
    QHash<QString, QList<Reply>> m_routes;
    QSet<int> m_openGates;
};
