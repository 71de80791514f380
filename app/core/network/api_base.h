#pragma once

#include "core/network/http_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

// Joins a client's base address with a server interface's base URL: an empty URL gives the client's
// address, an absolute one is used as it is, a relative one is resolved against the client's address.
QString combineBaseUrls(const QString& clientBase, const QString& interfaceBase);

// The base of every typed server interface: the HTTP client and the base URL, and the joining of
// request paths (the base URL's own path stays in front of each request path).
class ApiBase {
public:
    ApiBase(std::shared_ptr<IHttpClient> client, QString baseUrl) : m_client(std::move(client)), m_baseUrl(std::move(baseUrl)) {}
    virtual ~ApiBase() = default;

    const QString& baseUrl() const { return m_baseUrl; }
    // The absolute address of a request path ("/albums", "/families/3/media/delete").
    QUrl urlFor(const QString& path, const QUrlQuery& query = {}) const;

protected:
    QCoro::Task<HttpResponse> send(HttpRequest request);
    // Sends and reads the body as a JSON object / array (a body of another shape throws DecodeError).
    QCoro::Task<QJsonObject> sendForObject(HttpRequest request);
    QCoro::Task<QJsonArray> sendForArray(HttpRequest request);

    std::shared_ptr<IHttpClient> m_client;
    QString m_baseUrl;
};
