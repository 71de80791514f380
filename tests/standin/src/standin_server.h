#pragma once

#include <QAbstractHttpServer>
#include <QTcpSocket>
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

using StandinHeaders = QList<QPair<QByteArray, QByteArray>>;

// One request as the stand-in received it (and records it for the tests).
struct StandinRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    StandinHeaders headers;
    QByteArray body;
    // Values of the "{name}" parts of the matched route pattern.
    QHash<QString, QString> params;

    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The body as JSON (Null when it is not JSON) and as an object (empty when it is none).
    QJsonValue json() const;
    QJsonObject object() const;
    // The token of "Authorization: Bearer …"; empty without one.
    QString bearerToken() const;
};

struct StandinReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("application/json");
    StandinHeaders headers;

    static StandinReply json(const QJsonValue& value, int status = 200);
    // The server's error body: {"error_code": code, "message": message}.
    static StandinReply error(int status, const QString& code, const QString& message = {});
    static StandinReply empty(int status = 204);
    static StandinReply bytes(const QByteArray& data, const QByteArray& contentType, int status = 200);
    StandinReply& withHeader(const QByteArray& name, const QByteArray& value);
};

// A scripted fault for one path: answer with a status (and body), answer late, or drop the
// connection without an answer. Applies to the next `times` requests (-1: every one).
struct StandinFault {
    std::optional<int> status;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("application/json");
    int delayMs = 0;
    bool dropConnection = false;
    int times = -1;
    QByteArray method; // empty: any method
};

using StandinHandler = std::function<StandinReply(const StandinRequest&)>;

// The stand-in of the server on 127.0.0.1: routes registered per feature module, JSON replies, a
// recording of every request, scripted faults per path, and per-feature state objects.
class StandinServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit StandinServer(QObject* parent = nullptr);
    ~StandinServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. False when the port is taken.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" (no trailing slash).
    QUrl baseUrl() const;

    // A route: method ("GET", "POST", … or "*") and a path pattern whose "{name}" segments match
    // one path segment each ("/albums/{id}/media"). A later route for the same pattern replaces it.
    void route(const QByteArray& method, const QString& pattern, StandinHandler handler);

    // A route that keeps its connection: the opener writes the answer's head and then keeps the
    // socket to write to it later (event streams). It answers false to fall back to the normal routes.
    using StreamOpener = std::function<bool(const StandinRequest&, QTcpSocket*)>;
    void streamRoute(const QString& path, StreamOpener opener) { m_streamRoutes.insert(path, std::move(opener)); }

    void setFault(const QString& path, StandinFault fault);
    void clearFault(const QString& path);
    void clearFaults();

    QList<StandinRequest> requests() const;
    QList<StandinRequest> requestsTo(const QString& path) const;
    void clearRequests();

    // A state object of a feature module, made on first use and kept for the server's life.
    template <typename T> T& state() {
        auto& slot = m_states[std::type_index(typeid(T))];
        if (!slot.has_value())
            slot = std::make_shared<T>();
        return *std::any_cast<std::shared_ptr<T>&>(slot);
    }

    // Seed functions of the feature modules (demo data for the program's --seed).
    void addSeed(std::function<void(StandinServer&)> seed) { m_seeds.append(std::move(seed)); }
    void seed();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Route {
        QByteArray method;
        QString pattern;
        QStringList segments;
        StandinHandler handler;
    };
    std::optional<StandinReply> dispatch(StandinRequest& request) const;
    void respond(QTcpSocket* socket, const StandinReply& reply, bool headOnly = false);

    quint16 m_port = 0;
    QList<Route> m_routes;
    QHash<QString, StandinFault> m_faults;
    QHash<QString, StreamOpener> m_streamRoutes;
    QList<StandinRequest> m_requests;
    std::unordered_map<std::type_index, std::any> m_states;
    QList<std::function<void(StandinServer&)>> m_seeds;
};

// Every feature module of the stand-in, registered at once.
void registerAllStandinRoutes(StandinServer& server);
