/*
 * Turns HTTP traffic into log entries in which credentials are replaced by a mask. The three hooks
 * build one text per event from the context, with addresses, headers and bodies passing through
 * the masking helpers first, and hand it to write(), which picks the sink or the logging category.
 * Bodies are masked while still structured and shortened afterwards by logLine, since text that
 * has been cut could no longer be parsed for secret names. The masking works on copies, so what is
 * sent or returned to the caller stays as it was.
 */
#include "core/network/interceptor_logger.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

Q_LOGGING_CATEGORY(lcHttp, "quillane.http")

namespace HttpLogMasking {

// Serves JSON keys, query items, form fields and header names alike, ignoring case and surrounding
// blanks. Short names such as "pw" must match exactly, while "password", "token" and "secret"
// match anywhere in the name: "X-Refresh-Token" is masked, and so is a harmless "token_count". A
// new credential name that contains none of these three words has to be added here, or its value
// is logged as it is.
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

// Walks the value recursively. A secret key hides its entire value whatever its type, so
// {"token":{"id":1}} becomes {"token":"*****"} without descending into it.
QJsonValue maskJson(const QJsonValue& value) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // Assigning through the iterator changes values but adds no keys, so the iteration stays
        // valid.
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = isSecretName(it.key()) ? QJsonValue(kMask) : maskJson(it.value());
        return object;
    }
    // Array items have no name of their own; secrets are found in them only where an item contains
    // an object with a secret key.
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(maskJson(item));
        return array;
    }
    // A plain value is returned as it is: its name, if it has one, was already checked by the
    // object branch of the caller.
    return value;
}

// Masks the values of secret query items and drops the user name and password before the host; the
// path is left as it is. For example "?token=abc&page=2" is written as "?token=*****&page=2".
QUrl maskUrl(const QUrl& url) {
    QUrl masked = url.adjusted(QUrl::RemoveUserInfo);
    if (!url.hasQuery())
        return masked;
    QUrlQuery query(url);
    // Rebuilt item by item, which keeps the order and repeated names. Names are decoded first, so
    // an escaped spelling such as "%74oken" is still recognised as "token".
    QUrlQuery out;
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        out.addQueryItem(item.first, isSecretName(item.first) ? kMask : item.second);
    masked.setQuery(out);
    return masked;
}

// Keeps the order, the names and repeated headers; only the values of secret names change.
QList<QPair<QByteArray, QByteArray>> maskHeaders(const QList<QPair<QByteArray, QByteArray>>& headers) {
    QList<QPair<QByteArray, QByteArray>> out;
    for (const auto& h : headers)
        out.append({h.first, isSecretName(QString::fromLatin1(h.first)) ? kMask.toLatin1() : h.second});
    return out;
}

namespace {
// An empty type counts as text, so a body sent without a Content-Type is shown and not merely
// counted. "image/svg+xml" also passes, through "xml".
bool looksLikeText(const QByteArray& contentType) {
    const QByteArray type = contentType.toLower();
    return type.isEmpty() || type.startsWith("text/") || type.contains("json") || type.contains("xml");
}

// QJsonDocument holds just an object or an array, so other values are written through QVariant: a
// string then appears without its quotes.
QString compactJson(const QJsonValue& value) {
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return value.toVariant().toString();
}
} // namespace

// The English locale is fixed, so the digit grouping does not depend on the machine's settings.
QString bytesText(qint64 bytes) {
    return QLocale(QLocale::English).toString(bytes) + QStringLiteral(" bytes");
}

// Line breaks are escaped before the length is measured because each one grows from one character
// to two: 2000 characters with one line break among them become 2001 and are cut. fullSize is used
// only when the text is cut, so callers may pass any value for shorter text.
QString logLine(QString text, qint64 fullSize) {
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (text.size() <= kBodyLimit)
        return text;
    // The text is longer than the limit here, so index 1999 exists. If it holds the first half of
    // a pair, the cut moves from 2000 to 1999.
    qsizetype end = kBodyLimit;
    // Never half a character: a surrogate pair stays whole or goes.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QStringLiteral("… ") + bytesText(fullSize);
}

// Tries JSON first, whatever the declared type, so that JSON sent under a wrong label is masked
// too. Form fields come next, then plain text, and what remains is given as a size. An empty body
// gives an empty text, which the hooks take as a sign to leave out the "Body" section.
QString describeBody(const QByteArray& body, const QByteArray& contentType) {
    if (body.isEmpty())
        return QString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && (doc.isObject() || doc.isArray()))
        return logLine(
            compactJson(maskJson(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()))),
            body.size());
    // Form-encoded text may carry credentials as fields.
    if (contentType.toLower().contains("x-www-form-urlencoded")) {
        const QUrlQuery form(QString::fromUtf8(body));
        QStringList parts;
        for (const auto& item : form.queryItems(QUrl::FullyDecoded))
            parts << item.first + QLatin1Char('=') + (isSecretName(item.first) ? kMask : item.second);
        return logLine(parts.join(QLatin1Char('&')), body.size());
    }
    // The text below is decoded from at most 8004 bytes. Even at three bytes per character that
    // gives 2668 characters, still above the limit, so logLine notices that a longer body was
    // shortened and appends its real size.
    if (!looksLikeText(contentType))
        return QStringLiteral("<%1 bytes>").arg(body.size());
    // Enough bytes for the characters shown, however many bytes each takes.
    return logLine(QString::fromUtf8(body.left(4 * kBodyLimit + 4)), body.size());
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

// Checks the kinds of body in the order in which NetworkHttpClient chooses them: JSON, form, file
// region, raw bytes. The log thus describes the body that is sent even when a request has several
// set.
QString requestBody(const HttpRequest& request, const QList<QPair<QByteArray, QByteArray>>& headers) {
    if (request.json) {
        // The unmasked value is serialised a second time only if the masked text exceeds the
        // limit, as the size is not shown otherwise.
        const QString text = compactJson(maskJson(*request.json));
        // The size of what went out, which the masked text may differ from.
        const qint64 size = text.size() > kBodyLimit ? compactJson(*request.json).toUtf8().size() : 0;
        return logLine(text, size);
    }
    if (!request.formFields.isEmpty() || !request.formFiles.isEmpty()) {
        QStringList parts;
        for (const auto& field : request.formFields) {
            const QString name = QString::fromUtf8(field.first);
            parts << QStringLiteral("%1: %2").arg(name, isSecretName(name) ? kMask
                                                                           : QString::fromUtf8(field.second));
        }
        // File contents are not read for the log; a part is described by its field, file name,
        // type and length.
        for (const auto& file : request.formFiles) {
            const qint64 length =
                file.filePath.isEmpty() ? file.bytes.size() : QFileInfo(file.filePath).size();
            parts << QStringLiteral("%1: file %2 (%3, %4 bytes)")
                         .arg(QString::fromUtf8(file.fieldName), file.fileName,
                              QString::fromUtf8(file.contentType))
                         .arg(length);
        }
        const QString text = parts.join(QStringLiteral("; "));
        // The size passed on is that of this description in UTF-8, not that of the form on the
        // wire.
        return logLine(text, text.toUtf8().size());
    }
    if (!request.bodyFilePath.isEmpty()) {
        const qint64 size = QFileInfo(request.bodyFilePath).size();
        // An explicit length is reported as given. With -1 it runs to the end of the file: a file
        // of 1000 bytes from offset 400 gives 600, and an offset past the end gives 0 instead of a
        // negative number.
        const qint64 length = request.bodyFileLength >= 0 ? request.bodyFileLength
                                                          : qMax<qint64>(0, size - request.bodyFileOffset);
        return QStringLiteral("<file region, %1 bytes>").arg(length);
    }
    // A Content-Type among the headers takes precedence over the request's own field, as it does
    // when the client sends; with several, the last one counts.
    QByteArray type = request.contentType;
    for (const auto& h : headers)
        if (h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            type = h.second;
    return describeBody(request.body, type);
}
} // namespace

HttpLogInterceptor::HttpLogInterceptor(Sink sink)
    : m_sink(std::move(sink)) {}

// A sink receives every entry regardless of the category's filter rules. Without one, warnings are
// written at the same level as errors. noquote() keeps Qt from quoting the text and escaping its
// line breaks.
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

// Decides from the address and the expected response type, which are known before sending, so
// onRequest and onResponse agree and a request is not logged without its answer. onError does not
// ask.
bool HttpLogInterceptor::skips(const HttpRequestContext& context) {
    const QString path = context.url.path();
    if (path.endsWith(QLatin1String("/sync/upload")) || path.contains(QLatin1String("/chunks/")))
        return true;
    return context.request.responseType != HttpResponseType::Json;
}

// A sink wants the text even when the category's debug level is switched off.
bool HttpLogInterceptor::writesDebug() const {
    return m_sink || lcHttp().isDebugEnabled();
}

// Shows the headers as they stand when this interceptor's turn comes: those added by interceptors
// before it are included, those of later ones are not.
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

// Neither skips() nor writesDebug() is asked here, so a failed upload or download is logged
// although its request was not. A failure without a response, such as a time-out, yields just the
// address and the message.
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
