#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

enum class HttpResponseType { Json, Bytes, Stream };

// Lets the caller cancel a request in flight; the request then fails with TransportErrorKind::Cancel.
class HttpCancelToken {
public:
    void cancel() {
        m_cancelled = true;
        if (m_onCancel)
            m_onCancel();
    }
    bool isCancelled() const { return m_cancelled; }
    void setOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }

private:
    bool m_cancelled = false;
    std::function<void()> m_onCancel;
};

struct HttpFilePart {
    QByteArray fieldName;
    QString filePath;    // streamed from disk
    QByteArray bytes;    // or sent from memory when filePath is empty
    QString fileName;
    QByteArray contentType; // empty: the form writer labels it "application/octet-stream"

    // A part streamed from a file, named by the path's last "/" segment, without a type of its own.
    static HttpFilePart streamedFrom(QByteArray fieldName, const QString& filePath) {
        HttpFilePart part;
        part.fieldName = std::move(fieldName);
        part.filePath = filePath;
        part.fileName = filePath.section(QLatin1Char('/'), -1);
        return part;
    }
};

struct HttpRequest {
    QByteArray method = "GET";
    // Relative to the server interface's base URL (its path is kept), or an absolute address.
    QString path;
    QUrlQuery query;
    std::optional<QJsonValue> json;          // a JSON body
    QByteArray body;                         // or a raw body
    QByteArray contentType;
    QString bodyFilePath;                    // or a file region streamed from disk
    qint64 bodyFileOffset = 0;
    qint64 bodyFileLength = -1;              // -1: to the end of the file
    QList<QPair<QByteArray, QByteArray>> formFields; // a multipart form: text fields ...
    QList<HttpFilePart> formFiles;                    // ... and files
    QList<QPair<QByteArray, QByteArray>> headers;
    HttpResponseType responseType = HttpResponseType::Json;
    // Stream responses are written to this file: through a hidden temporary beside it, moved into
    // place only once the whole body is on disk. An existing file is kept and the request fails,
    // unless replaceExisting (only where the user confirmed replacing it in the save dialog).
    QString downloadTo;
    bool replaceExisting = false;
    std::optional<qint64> expectedSize;      // the body must have exactly this many bytes
    bool refuseEmpty = false;                // a download without a single byte fails
    std::function<void(qint64 done, qint64 total)> onSendProgress;
    // A download to a file reports after each block its file took; total: Content-Length, else
    // expectedSize, else -1. A body the server compressed all the same (gzip, deflate) is decoded on
    // its way to the file; its Content-Length then counts the compressed bytes and is no total.
    std::function<void(qint64 done, qint64 total)> onReceiveProgress;
    // Time without any byte in either direction before the request fails; the client has a default.
    std::optional<std::chrono::milliseconds> inactivityTimeout;
    // Time from the last byte of the body to the first byte of the answer, for requests the server
    // works on before it answers (a large file stored or assembled); unset: the inactivity time-out.
    std::optional<std::chrono::milliseconds> answerTimeout;
    std::shared_ptr<HttpCancelToken> cancelToken;

    static HttpRequest to(const char* method, const QString& path) {
        HttpRequest r;
        r.method = method;
        r.path = path;
        return r;
    }
};

struct HttpResponse {
    int statusCode = 0;
    QByteArray statusMessage;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QUrl url;

    QByteArray header(const QByteArray& name) const {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
    // The body as JSON; Null when it is not JSON.
    QJsonValue json() const {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return QJsonValue(QJsonValue::Null);
        if (doc.isObject())
            return doc.object();
        if (doc.isArray())
            return doc.array();
        return QJsonValue(QJsonValue::Null);
    }
};

enum class TransportErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse, // a status outside the success range; the response is there
    Cancel,
    ConnectionError,
    Unknown,
};

// What the HTTP client throws for every failed request.
class TransportError : public std::runtime_error {
public:
    TransportError(TransportErrorKind kind, QString message, std::optional<HttpResponse> response = std::nullopt)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(std::move(message)),
          m_response(std::move(response)) {}
    TransportErrorKind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const std::optional<HttpResponse>& response() const { return m_response; }
    std::optional<int> statusCode() const {
        return m_response ? std::optional<int>(m_response->statusCode) : std::nullopt;
    }

private:
    TransportErrorKind m_kind;
    QString m_message;
    std::optional<HttpResponse> m_response;
};

// Thrown by wire readers when an answer lacks what it must have.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
