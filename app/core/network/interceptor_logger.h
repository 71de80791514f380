#pragma once

#include "core/network/http_interceptor.h"

#include <QLoggingCategory>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcHttp)

// Credentials never reach the request log: these helpers write their values as "*****".
namespace HttpLogMasking {
inline const QString kMask = QStringLiteral("*****");
// "Authorization", "X-Auth-Token", "pw", the invitation links "invite_url" and "qr_url", and every
// name containing "password", "token" or "secret".
bool isSecretName(const QString& name);
QJsonValue maskJson(const QJsonValue& value);
QUrl maskUrl(const QUrl& url);
QList<QPair<QByteArray, QByteArray>> maskHeaders(const QList<QPair<QByteArray, QByteArray>>& headers);
// Bodies are written on one line of at most this many characters.
constexpr int kBodyLimit = 2000;
// "1,234,567 bytes".
QString bytesText(qint64 bytes);
// The text on one line (line breaks written as "\n" and "\r"); beyond kBodyLimit characters it is
// cut and ends with "… " and the body's full size.
QString logLine(QString text, qint64 fullSize);
// A body for the log, on one line as above: JSON compact and masked, form fields masked, other text
// as it is, binary as its size.
QString describeBody(const QByteArray& body, const QByteArray& contentType);
} // namespace HttpLogMasking

// The request log of the HTTP layer, separate from the application logger: requests and responses
// at debug level, errors at error level. Upload bodies and byte or stream responses are skipped
// (errors are always written).
class HttpLogInterceptor : public IHttpInterceptor {
public:
    using Sink = std::function<void(QtMsgType type, const QString& text)>;
    explicit HttpLogInterceptor(Sink sink = {});

    QCoro::Task<void> onRequest(HttpRequestContext& context) override;
    QCoro::Task<void> onResponse(const HttpRequestContext& context, const HttpResponse& response) override;
    QCoro::Task<void> onError(const HttpRequestContext& context, const TransportError& error) override;

    static bool skips(const HttpRequestContext& context);

private:
    void write(QtMsgType type, const QString& text) const;
    bool writesDebug() const;
    Sink m_sink;
};

// Holds the log settings; each client made gets a new logging interceptor from it.
class InterceptorLogger {
public:
    InterceptorLogger() = default;
    // Tests read the log through their own sink; the default writes to the "quillane.http" category.
    explicit InterceptorLogger(HttpLogInterceptor::Sink sink)
        : m_sink(std::move(sink)) {}
    std::shared_ptr<IHttpInterceptor> getLogger() const {
        return std::make_shared<HttpLogInterceptor>(m_sink);
    }

private:
    HttpLogInterceptor::Sink m_sink;
};
