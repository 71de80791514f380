#include "core/network/interceptor_logger.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

Q_LOGGING_CATEGORY(lcHttp, "quillane.http")

namespace HttpLogMasking {

bool isSecretName(const QString& name) {
    const QString lower = name.trimmed().toLower();
    return lower == QLatin1String("authorization") || lower == QLatin1String("x-auth-token") ||
           lower == QLatin1String("pw") || lower == QLatin1String("cookie") ||
           lower == QLatin1String("set-cookie") || lower.contains(QLatin1String("password")) ||
           lower.contains(QLatin1String("token")) || lower.contains(QLatin1String("secret")) ||
           lower == QLatin1String("nonce") || lower == QLatin1String("ticket") ||
           // An invitation's links carry its token: whoever holds one joins the family.
           lower == QLatin1String("invite_url") || lower == QLatin1String("qr_url");
}

QJsonValue maskJson(const QJsonValue& value) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = isSecretName(it.key()) ? QJsonValue(kMask) : maskJson(it.value());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(maskJson(item));
        return array;
    }
    return value;
}

QUrl maskUrl(const QUrl& url) {
    QUrl masked = url.adjusted(QUrl::RemoveUserInfo);
    if (!url.hasQuery())
        return masked;
    QUrlQuery query(url);
    QUrlQuery out;
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        out.addQueryItem(item.first, isSecretName(item.first) ? kMask : item.second);
    masked.setQuery(out);
    return masked;
}

QList<QPair<QByteArray, QByteArray>> maskHeaders(const QList<QPair<QByteArray, QByteArray>>& headers) {
    QList<QPair<QByteArray, QByteArray>> out;
    for (const auto& h : headers)
        out.append({h.first, isSecretName(QString::fromLatin1(h.first)) ? kMask.toLatin1() : h.second});
    return out;
}

namespace {
constexpr int kTextLimit = 2000;

bool looksLikeText(const QByteArray& contentType) {
    const QByteArray type = contentType.toLower();
    return type.isEmpty() || type.startsWith("text/") || type.contains("json") || type.contains("xml");
}
} // namespace

QString describeBody(const QByteArray& body, const QByteArray& contentType) {
    if (body.isEmpty())
        return QString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && (doc.isObject() || doc.isArray())) {
        const QJsonValue masked =
            maskJson(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
        const QJsonDocument out =
            masked.isObject() ? QJsonDocument(masked.toObject()) : QJsonDocument(masked.toArray());
        return QString::fromUtf8(out.toJson(QJsonDocument::Indented)).trimmed();
    }
    // Form-encoded text may carry credentials as fields.
    if (contentType.toLower().contains("x-www-form-urlencoded")) {
        const QUrlQuery form(QString::fromUtf8(body));
        QStringList parts;
        for (const auto& item : form.queryItems(QUrl::FullyDecoded))
            parts << item.first + QLatin1Char('=') + (isSecretName(item.first) ? kMask : item.second);
        return parts.join(QLatin1Char('&'));
    }
    if (!looksLikeText(contentType))
        return QStringLiteral("<%1 bytes>").arg(body.size());
    QString text = QString::fromUtf8(body.left(kTextLimit));
    if (body.size() > kTextLimit)
        text += QStringLiteral("… (%1 bytes)").arg(body.size());
    return text;
}

} // namespace HttpLogMasking

namespace {
using namespace HttpLogMasking;

QString headerLines(const QList<QPair<QByteArray, QByteArray>>& headers) {
    QStringList lines;
    for (const auto& h : maskHeaders(headers))
        lines << QStringLiteral("  %1: %2").arg(QString::fromLatin1(h.first), QString::fromUtf8(h.second));
    return lines.join(QLatin1Char('\n'));
}

QString address(const QUrl& url) {
    return maskUrl(url).toString();
}

QString requestBody(const HttpRequest& request, const QList<QPair<QByteArray, QByteArray>>& headers) {
    if (request.json) {
        const QJsonValue masked = maskJson(*request.json);
        if (masked.isObject())
            return QString::fromUtf8(QJsonDocument(masked.toObject()).toJson(QJsonDocument::Indented))
                .trimmed();
        if (masked.isArray())
            return QString::fromUtf8(QJsonDocument(masked.toArray()).toJson(QJsonDocument::Indented))
                .trimmed();
        return masked.toVariant().toString();
    }
    if (!request.formFields.isEmpty() || !request.formFiles.isEmpty()) {
        QStringList lines;
        for (const auto& field : request.formFields) {
            const QString name = QString::fromUtf8(field.first);
            lines << QStringLiteral("  %1: %2")
                         .arg(name, isSecretName(name) ? kMask : QString::fromUtf8(field.second));
        }
        for (const auto& file : request.formFiles) {
            const qint64 length =
                file.filePath.isEmpty() ? file.bytes.size() : QFileInfo(file.filePath).size();
            lines << QStringLiteral("  %1: file %2 (%3, %4 bytes)")
                         .arg(QString::fromUtf8(file.fieldName), file.fileName,
                              QString::fromUtf8(file.contentType))
                         .arg(length);
        }
        return lines.join(QLatin1Char('\n'));
    }
    if (!request.bodyFilePath.isEmpty()) {
        const qint64 size = QFileInfo(request.bodyFilePath).size();
        const qint64 length = request.bodyFileLength >= 0 ? request.bodyFileLength
                                                          : qMax<qint64>(0, size - request.bodyFileOffset);
        return QStringLiteral("<file region, %1 bytes>").arg(length);
    }
    QByteArray type = request.contentType;
    for (const auto& h : headers)
        if (h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            type = h.second;
    return describeBody(request.body, type);
}
} // namespace

HttpLogInterceptor::HttpLogInterceptor(Sink sink)
    : m_sink(std::move(sink)) {}

void HttpLogInterceptor::write(QtMsgType type, const QString& text) const {
    if (m_sink) {
        m_sink(type, text);
        return;
    }
    if (type == QtCriticalMsg || type == QtWarningMsg)
        qCCritical(lcHttp).noquote() << text;
    else
        qCDebug(lcHttp).noquote() << text;
}

bool HttpLogInterceptor::skips(const HttpRequestContext& context) {
    const QString path = context.url.path();
    if (path.endsWith(QLatin1String("/sync/upload")) || path.contains(QLatin1String("/chunks/")))
        return true;
    return context.request.responseType != HttpResponseType::Json;
}

bool HttpLogInterceptor::writesDebug() const {
    return m_sink || lcHttp().isDebugEnabled();
}

QCoro::Task<void> HttpLogInterceptor::onRequest(HttpRequestContext& context) {
    // A gallery page's body is a few hundred kilobytes of JSON: it is only laid out for a log that
    // writes it.
    if (skips(context) || !writesDebug())
        co_return;
    QString text =
        QStringLiteral("--> %1 %2").arg(QString::fromLatin1(context.request.method), address(context.url));
    if (!context.headers.isEmpty())
        text += QStringLiteral("\nHeaders:\n") + headerLines(context.headers);
    const QString body = requestBody(context.request, context.headers);
    if (!body.isEmpty())
        text += QStringLiteral("\nBody:\n") + body;
    write(QtDebugMsg, text);
}

QCoro::Task<void> HttpLogInterceptor::onResponse(const HttpRequestContext& context,
                                                 const HttpResponse& response) {
    if (skips(context) || !writesDebug())
        co_return;
    QString text = QStringLiteral("<-- %1 %2 %3")
                       .arg(response.statusCode)
                       .arg(QString::fromLatin1(context.request.method), address(context.url));
    if (!response.statusMessage.isEmpty())
        text += QLatin1Char(' ') + QString::fromUtf8(response.statusMessage);
    const QString body = describeBody(response.body, response.header("Content-Type"));
    if (!body.isEmpty())
        text += QStringLiteral("\nBody:\n") + body;
    if (!response.headers.isEmpty())
        text += QStringLiteral("\nHeaders:\n") + headerLines(response.headers);
    write(QtDebugMsg, text);
}

QCoro::Task<void> HttpLogInterceptor::onError(const HttpRequestContext& context,
                                              const TransportError& error) {
    QString text =
        QStringLiteral("<!> %1 %2").arg(QString::fromLatin1(context.request.method), address(context.url));
    if (const auto& response = error.response()) {
        text += QStringLiteral(" status %1").arg(response->statusCode);
        const QString body = describeBody(response->body, response->header("Content-Type"));
        if (!body.isEmpty())
            text += QStringLiteral("\nBody:\n") + body;
    }
    text += QStringLiteral("\nError: ") + error.message();
    if (const auto& response = error.response(); response && !response->headers.isEmpty())
        text += QStringLiteral("\nHeaders:\n") + headerLines(response->headers);
    write(QtCriticalMsg, text);
    co_return;
}
