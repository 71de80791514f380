#include "core/network/network_http_client.h"

#include "core/config/app_environment.h"
#include "core/network/curl_upload_transport.h"

#include <QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTimer>

namespace {

// What happened to one reply while it ran, as seen by its signal handlers.
struct ReplyWatch {
    bool cancelled = false;
    bool active = false; // a connection exists and bytes have moved
    bool requestSent = false;
    bool answering = false; // the answer's head arrived
    bool redirectRefused = false;
    std::optional<TransportErrorKind> timeout;
    QString writeError;
    QByteArray buffer;
    std::unique_ptr<QSaveFile> file;
};

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

// A status outside the success range fails the request, the response attached.
void throwIfRefused(const HttpResponse& response) {
    if (isSuccess(response.statusCode))
        return;
    throw TransportError(TransportErrorKind::BadResponse,
                         QStringLiteral("Bad response: %1 %2")
                             .arg(response.statusCode)
                             .arg(QString::fromUtf8(response.statusMessage))
                             .trimmed(),
                         response);
}

// Uploads from files and forms go over curl (see CurlUploadTransport).
bool isUpload(const HttpRequest& request) {
    return !request.json && (!request.bodyFilePath.isEmpty() || !request.formFields.isEmpty() ||
                             !request.formFiles.isEmpty());
}

TransportError networkError(QNetworkReply::NetworkError error, std::optional<HttpResponse> response) {
    const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    const QString detail = QString::fromLatin1(name ? name : "unknown");
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProtocolFailure:
        return TransportError(TransportErrorKind::ConnectionError,
                              QStringLiteral("Connection error: ") + detail, std::move(response));
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return TransportError(TransportErrorKind::ConnectionTimeout,
                              QStringLiteral("Connection timed out: ") + detail, std::move(response));
    case QNetworkReply::SslHandshakeFailedError:
        return TransportError(TransportErrorKind::BadCertificate,
                              QStringLiteral("Bad certificate: ") + detail, std::move(response));
    case QNetworkReply::OperationCanceledError:
        return TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled"),
                              std::move(response));
    default:
        return TransportError(TransportErrorKind::Unknown, QStringLiteral("Request failed: ") + detail,
                              std::move(response));
    }
}

} // namespace

NetworkHttpClient::NetworkHttpClient(QList<std::shared_ptr<IHttpInterceptor>> interceptors,
                                     HttpClientOptions options)
    : m_interceptors(std::move(interceptors))
    , m_options(std::move(options))
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_uploads(std::make_unique<CurlUploadTransport>()) {
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

NetworkHttpClient::~NetworkHttpClient() = default;

QUrl NetworkHttpClient::baseAddress() const {
    if (m_options.baseAddress)
        return m_options.baseAddress();
    return ApiSettings::baseUri();
}

QUrl NetworkHttpClient::resolve(const HttpRequest& request) const {
    QUrl url;
    const QString path = request.path.trimmed();
    const QUrl given(path);
    if (!given.scheme().isEmpty() && !given.host().isEmpty()) {
        url = given;
    } else {
        QString base = baseAddress().toString(QUrl::FullyEncoded);
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        url = QUrl(base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
    }
    if (!request.query.isEmpty()) {
        // Appended as encoded text, so values keep their own escaping ("&", "+", "=").
        const QString extra = request.query.query(QUrl::FullyEncoded);
        url.setQuery(url.hasQuery() ? url.query(QUrl::FullyEncoded) + QLatin1Char('&') + extra : extra,
                     QUrl::StrictMode);
    }
    return url;
}

QCoro::Task<HttpResponse> NetworkHttpClient::send(HttpRequest request) {
    HttpRequestContext context;
    context.url = resolve(request);
    try {
        context.toServer = isSameOrigin(context.url, baseAddress());
    } catch (...) {
        context.toServer = false; // no known server: treat every address as foreign
    }
    context.headers = request.headers;
    context.request = std::move(request);

    for (const auto& interceptor : m_interceptors)
        co_await interceptor->onRequest(context);

    std::optional<TransportError> failure;
    HttpResponse response;
    try {
        response = co_await perform(context);
    } catch (const TransportError& error) {
        failure = error;
    }
    if (failure) {
        for (const auto& interceptor : m_interceptors)
            co_await interceptor->onError(context, *failure);
        throw TransportError(*failure);
    }
    for (const auto& interceptor : m_interceptors)
        co_await interceptor->onResponse(context, response);
    co_return response;
}

QCoro::Task<HttpResponse> NetworkHttpClient::performUpload(HttpRequestContext& context) {
    const HttpRequest& request = context.request;
    CurlUploadRequest upload;
    upload.method = request.method.toUpper();
    upload.url = context.url;
    upload.body = std::make_shared<UploadBody>();
    QByteArray contentType = request.contentType;
    if (!request.formFields.isEmpty() || !request.formFiles.isEmpty()) {
        const QByteArray boundary =
            "quillane-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
            QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        QString error;
        if (!appendMultipartForm(*upload.body, boundary, request.formFields, request.formFiles, &error))
            throw TransportError(TransportErrorKind::Unknown, error);
        contentType = "multipart/form-data; boundary=" + boundary; // the form sets its own type
    } else {
        if (!upload.body->appendFile(request.bodyFilePath, request.bodyFileOffset, request.bodyFileLength))
            throw TransportError(TransportErrorKind::Unknown, upload.body->errorString());
        if (contentType.isEmpty())
            contentType = QByteArrayLiteral("application/octet-stream");
    }
    upload.headers = context.headers;
    if (!context.hasHeader("Content-Type"))
        upload.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    upload.onSendProgress = request.onSendProgress;
    upload.connectTimeout = m_options.connectTimeout;
    upload.inactivityTimeout = request.inactivityTimeout.value_or(m_options.inactivityTimeout);
    upload.answerTimeout = request.answerTimeout;
    upload.cancelToken = request.cancelToken;
    // Named first: GCC 12 mishandles temporaries inside co_await expressions.
    QCoro::Task<HttpResponse> sending = m_uploads->send(std::move(upload));
    HttpResponse response = co_await std::move(sending);
    co_return response;
}

QCoro::Task<HttpResponse> NetworkHttpClient::perform(HttpRequestContext& context) {
    const HttpRequest& request = context.request;
    const std::shared_ptr<HttpCancelToken> cancelToken = request.cancelToken;
    if (cancelToken && cancelToken->isCancelled())
        throw TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled"));
    if (!context.url.isValid() || context.url.scheme().isEmpty())
        throw TransportError(TransportErrorKind::Unknown, QStringLiteral("Invalid request address"));

    if (isUpload(request)) {
        HttpResponse response = co_await performUpload(context);
        throwIfRefused(response);
        co_return response;
    }

    QNetworkRequest networkRequest(context.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::UserVerifiedRedirectPolicy);

    QByteArray bytes;
    QByteArray contentType = request.contentType;
    if (request.json) {
        const QJsonValue& json = *request.json;
        if (json.isObject())
            bytes = QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
        else if (json.isArray())
            bytes = QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
        else
            bytes = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        if (contentType.isEmpty())
            contentType = QByteArrayLiteral("application/json");
    } else {
        bytes = request.body;
    }

    for (const auto& header : context.headers)
        networkRequest.setRawHeader(header.first, header.second);
    if (!contentType.isEmpty() && !context.hasHeader("Content-Type"))
        networkRequest.setRawHeader("Content-Type", contentType);

    const QByteArray method = request.method.toUpper();
    QNetworkReply* raw = nullptr;
    if (bytes.isEmpty() &&
               (method == "GET" || method == "HEAD" || method == "DELETE" || method == "OPTIONS")) {
        raw = m_network->sendCustomRequest(networkRequest, method);
    } else {
        raw = m_network->sendCustomRequest(networkRequest, method, bytes);
    }
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        raw, [](QNetworkReply* r) { r->deleteLater(); });

    auto watch = std::make_shared<ReplyWatch>();
    const QUrl origin = context.url;
    const HttpResponseType responseType = request.responseType;
    const QString downloadTo = responseType == HttpResponseType::Stream ? request.downloadTo : QString();
    const auto onSendProgress = request.onSendProgress;
    const auto onReceiveProgress = request.onReceiveProgress;
    const std::chrono::milliseconds inactivity =
        request.inactivityTimeout.value_or(m_options.inactivityTimeout);
    const std::chrono::milliseconds answerWait = request.answerTimeout.value_or(inactivity);

    // One timer: first the connect time-out, then, once bytes move, the inactivity time-out (the
    // answer's own limit between the end of the body and the answer).
    auto* timer = new QTimer(raw);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, raw, [watch, raw] {
        if (!watch->active)
            watch->timeout = TransportErrorKind::ConnectionTimeout;
        else
            watch->timeout =
                watch->requestSent ? TransportErrorKind::ReceiveTimeout : TransportErrorKind::SendTimeout;
        raw->abort();
    });
    const auto activity = [watch, timer, inactivity, answerWait] {
        watch->active = true;
        timer->start(watch->requestSent && !watch->answering ? answerWait : inactivity);
    };
    timer->start(m_options.connectTimeout);

    const auto readAvailable = [watch, raw, downloadTo] {
        const QByteArray chunk = raw->readAll();
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (downloadTo.isEmpty() || !isSuccess(status)) {
            watch->buffer.append(chunk);
            return;
        }
        if (!watch->file) {
            watch->file = std::make_unique<QSaveFile>(downloadTo);
            if (!watch->file->open(QIODevice::WriteOnly)) {
                watch->writeError = watch->file->errorString();
                raw->abort();
                return;
            }
        }
        if (!chunk.isEmpty() && watch->file->write(chunk) != chunk.size()) {
            watch->writeError = watch->file->errorString();
            raw->abort();
        }
    };

    QObject::connect(raw, &QNetworkReply::requestSent, raw, [watch, activity] {
        watch->requestSent = true;
        activity();
    });
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw,
                     [watch, activity, onSendProgress](qint64 sent, qint64 total) {
                         if (total > 0 && sent >= total)
                             watch->requestSent = true;
                         if (sent > 0)
                             activity();
                         // Qt ends an upload with a (0, 0) report; callers would read it as progress going
                         // back.
                         if (onSendProgress && !(sent == 0 && total == 0))
                             onSendProgress(sent, total);
                     });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                     [activity, onReceiveProgress](qint64 received, qint64 total) {
                         if (received > 0)
                             activity();
                         if (onReceiveProgress)
                             onReceiveProgress(received, total);
                     });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [watch, activity] {
        watch->requestSent = true;
        watch->answering = true;
        activity();
    });
    QObject::connect(raw, &QIODevice::readyRead, raw, [activity, readAvailable] {
        activity();
        readAvailable();
    });
    // Redirects are followed only within the origin of the request, so a token never travels on.
    QObject::connect(raw, &QNetworkReply::redirected, raw, [watch, raw, origin](const QUrl& target) {
        if (isSameOrigin(origin, origin.resolved(target))) {
            watch->buffer.clear();
            emit raw->redirectAllowed();
        } else {
            watch->redirectRefused = true;
            raw->abort();
        }
    });
    if (cancelToken) {
        cancelToken->setOnCancel([watch, guard = QPointer<QNetworkReply>(raw)] {
            watch->cancelled = true;
            if (guard)
                guard->abort();
        });
    }

    if (!raw->isFinished())
        co_await raw;

    timer->stop();
    if (cancelToken)
        cancelToken->setOnCancel({});
    if (raw->bytesAvailable() > 0)
        readAvailable();

    HttpResponse response;
    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.statusCode = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    response.statusMessage = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    response.headers = raw->rawHeaderPairs();
    response.url = raw->url();
    response.body = std::move(watch->buffer);
    const std::optional<HttpResponse> withResponse =
        response.statusCode > 0 ? std::optional<HttpResponse>(response) : std::nullopt;

    if (watch->cancelled)
        throw TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled"), withResponse);
    if (watch->timeout) {
        const QString phase =
            *watch->timeout == TransportErrorKind::ConnectionTimeout ? QStringLiteral("connect")
            : *watch->timeout == TransportErrorKind::SendTimeout     ? QStringLiteral("send")
                                                                     : QStringLiteral("receive");
        throw TransportError(*watch->timeout, QStringLiteral("Request timed out (%1)").arg(phase),
                             withResponse);
    }
    if (watch->redirectRefused)
        throw TransportError(TransportErrorKind::BadResponse,
                             QStringLiteral("Redirect to another origin refused"), withResponse);
    if (!watch->writeError.isEmpty())
        throw TransportError(TransportErrorKind::Unknown,
                             QStringLiteral("Writing the download failed: ") + watch->writeError);

    const QNetworkReply::NetworkError error = raw->error();
    if (response.statusCode > 0)
        throwIfRefused(response);
    if (error != QNetworkReply::NoError || response.statusCode == 0)
        throw networkError(error, withResponse);

    if (!downloadTo.isEmpty()) {
        if (!watch->file) {
            watch->file = std::make_unique<QSaveFile>(downloadTo);
            if (!watch->file->open(QIODevice::WriteOnly))
                throw TransportError(TransportErrorKind::Unknown,
                                     QStringLiteral("Writing the download failed: ") +
                                         watch->file->errorString());
        }
        if (!watch->file->commit())
            throw TransportError(TransportErrorKind::Unknown,
                                 QStringLiteral("Writing the download failed: ") +
                                     watch->file->errorString());
    }
    co_return response;
}
