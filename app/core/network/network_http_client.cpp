/*
 * Sends one request through the interceptors and a transport, and returns its response or throws a
 * TransportError. send() builds the context, runs the hooks and calls perform(), which gives file
 * and form uploads to curl and everything else to Qt's network manager. For a Qt reply, signal
 * handlers record what happens in a shared ReplyWatch while the coroutine waits; afterwards
 * outcomeOf() turns that record into success or one error. Handlers must note their reason before
 * they abort the reply, since an abort looks the same to Qt whatever caused it.
 */
#include "core/network/network_http_client.h"

#include "core/config/app_environment.h"
#include "core/network/content_decoder.h"
#include "core/network/curl_upload_transport.h"
#include "core/network/download_file.h"
#include "core/network/next_emission.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// What happened to one reply while it ran, as seen by its signal handlers.
struct ReplyWatch {
    // Set by the cancel token's handler, and checked before every other cause in outcomeOf().
    bool cancelled = false;
    bool active = false; // a connection exists and bytes have moved
    // Tells a send time-out from a receive time-out, and starts the separate limit for the
    // server's answer.
    bool requestSent = false;
    bool answering = false; // the answer's head arrived
    bool redirectRefused = false;
    // Stays unset unless the timer fired; it then holds the phase that ran out.
    std::optional<TransportErrorKind> timeout;
    QString writeError;
    // Bodies that do not go to a file, including the error body of a refused download.
    QByteArray buffer;
    // A download to a file: its file, the body bytes taken from the connection and those written
    // (more when a compressed body is decoded), and a body that is wrong (its length, its encoding).
    std::unique_ptr<DownloadFile> file;
    // Compared with Content-Length, which counts the bytes on the wire, while written is compared
    // with the size the caller expects.
    qint64 received = 0;
    qint64 written = 0;
    std::optional<qint64> expected;
    bool refuseEmpty = false;
    QString bodyError;
    // A body the server compressed all the same, decoded on its way to the file.
    bool encodingKnown = false;
    std::unique_ptr<ContentDecoder> decoder;
};

// What the reply may hold for a download before Qt stops reading from the socket; with the file's
// own bound this keeps a download's memory small whatever the speed of the disk.
constexpr qint64 kDownloadReadBuffer = 1024 * 1024;
// The most a compressed body gives the decoder, or the decoder gives the file, at once.
constexpr qint64 kDecodeStep = 256 * 1024;

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

// A status outside the success range fails the request, the response attached.
std::optional<TransportError> refusal(const HttpResponse& response) {
    // Redirect statuses that end up as the final answer are refused too, as 300 and above lie
    // outside the range.
    if (isSuccess(response.statusCode))
        return std::nullopt;
    // trimmed() removes the blank left over when the server gives no reason phrase, so the text
    // reads "Bad response: 404".
    return TransportError(TransportErrorKind::BadResponse,
                          QStringLiteral("Bad response: %1 %2")
                              .arg(response.statusCode)
                              .arg(QString::fromUtf8(response.statusMessage))
                              .trimmed(),
                          response);
}

// Used for uploads, whose response comes back whole; Qt replies go through outcomeOf(), which has
// more causes to weigh.
void throwIfRefused(const HttpResponse& response) {
    if (auto error = refusal(response))
        throw *error;
}

// A download may only go where it replaces nothing the user did not agree to replace.
void checkDownloadTarget(const HttpRequest& request) {
    // Runs before the request is sent, so a target that cannot be used costs no transfer.
    const QFileInfo target(request.downloadTo);
    if (!target.absoluteDir().exists())
        throw TransportError(TransportErrorKind::Unknown,
                             QStringLiteral("The folder of %1 does not exist").arg(request.downloadTo));
    // Checked apart from replaceExisting: agreeing to replace a file does not allow replacing a
    // folder.
    if (target.isDir())
        throw TransportError(TransportErrorKind::Unknown,
                             QStringLiteral("%1 is a folder").arg(request.downloadTo));
    // exists() follows links and is false for a link whose target is missing, so the link itself
    // is checked as well.
    if (!request.replaceExisting && (target.exists() || target.isSymLink()))
        throw TransportError(TransportErrorKind::Unknown,
                             QStringLiteral("A file already exists at %1; it was kept").arg(request.downloadTo));
}

// Uploads from files and forms go over curl (see CurlUploadTransport).
bool isUpload(const HttpRequest& request) {
    // A JSON body wins over files and form fields set on the same request, and a raw in-memory
    // body also stays with Qt.
    return !request.json && (!request.bodyFilePath.isEmpty() || !request.formFields.isEmpty() ||
                             !request.formFiles.isEmpty());
}

// Groups Qt's error codes into the kinds callers distinguish; the message keeps the exact code, as
// in "Connection error: HostNotFoundError".
TransportError networkError(QNetworkReply::NetworkError error, std::optional<HttpResponse> response) {
    // valueToKey() returns null for a value the enum does not know.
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
    // Reached for a cancellation that the watch has no record of, since outcomeOf() handles the
    // recorded ones first.
    case QNetworkReply::OperationCanceledError:
        return TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled"),
                              std::move(response));
    // Also takes NoError when the reply finished without an HTTP status, which outcomeOf() treats
    // as a failure.
    default:
        return TransportError(TransportErrorKind::Unknown, QStringLiteral("Request failed: ") + detail,
                              std::move(response));
    }
}

// How a finished reply ended, in the order the causes count; nothing when it succeeded.
std::optional<TransportError> outcomeOf(const ReplyWatch& watch, QNetworkReply* raw, const HttpResponse& response,
                                        const std::optional<HttpResponse>& withResponse) {
    // The client's own reasons are checked before raw->error(). After abort() Qt reports
    // OperationCanceledError, so a time-out or a full disk would otherwise pass for a cancellation
    // by the user.
    if (watch.cancelled)
        return TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled"), withResponse);
    if (watch.timeout) {
        const QString phase = *watch.timeout == TransportErrorKind::ConnectionTimeout ? QStringLiteral("connect")
                              : *watch.timeout == TransportErrorKind::SendTimeout     ? QStringLiteral("send")
                                                                                      : QStringLiteral("receive");
        return TransportError(*watch.timeout, QStringLiteral("Request timed out (%1)").arg(phase), withResponse);
    }
    if (watch.redirectRefused)
        return TransportError(TransportErrorKind::BadResponse, QStringLiteral("Redirect to another origin refused"),
                              withResponse);
    // No response is attached, as the cause is the local file and not the server's answer.
    if (!watch.writeError.isEmpty())
        return TransportError(TransportErrorKind::Unknown, watch.writeError);
    if (!watch.bodyError.isEmpty())
        return TransportError(TransportErrorKind::BadResponse, watch.bodyError, withResponse);

    const QNetworkReply::NetworkError error = raw->error();
    // The status is judged before the network error because Qt also reports statuses such as 404
    // as errors; the caller gets BadResponse with the server's body, not a general failure.
    if (response.statusCode > 0)
        if (auto refused = refusal(response))
            return refused;

    if (watch.file && response.statusCode > 0) {
        // A body cut short, or of another length than the caller knows, must never pass for the file.
        const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
        // Compares bytes as they came from the connection. A compressed body announced with 300
        // bytes and decoded to 1000 passes when 300 were received. A network error is not excluded
        // here, as a short body means a broken connection either way.
        if (announced.isValid() && announced.toLongLong() != watch.received)
            return TransportError(TransportErrorKind::ConnectionError,
                                  QStringLiteral("The download ended after %1 of %2 bytes")
                                      .arg(watch.received)
                                      .arg(announced.toLongLong()),
                                  withResponse);
        // This check and the two after it require NoError: if the connection failed, that is the
        // real cause and networkError() below reports it.
        if (watch.decoder && !watch.decoder->finished() && error == QNetworkReply::NoError)
            return TransportError(TransportErrorKind::BadResponse,
                                  QStringLiteral("The compressed download ended before its end"), withResponse);
        if (watch.refuseEmpty && watch.written == 0 && error == QNetworkReply::NoError)
            return TransportError(TransportErrorKind::BadResponse, QStringLiteral("The download is empty"),
                                  withResponse);
        // put() in perform() already stops a body that grows too long, so this catches the short
        // one: 800 bytes written where 1000 were expected.
        if (watch.expected && *watch.expected != watch.written && error == QNetworkReply::NoError)
            return TransportError(TransportErrorKind::BadResponse,
                                  QStringLiteral("The download has %1 bytes, not the expected %2")
                                      .arg(watch.written)
                                      .arg(*watch.expected),
                                  withResponse);
    }
    // Without a status no HTTP answer arrived, so even NoError counts as a failure.
    if (error != QNetworkReply::NoError || response.statusCode == 0)
        return networkError(error, withResponse);
    return std::nullopt;
}

} // namespace

NetworkHttpClient::NetworkHttpClient(QList<std::shared_ptr<IHttpInterceptor>> interceptors,
                                     HttpClientOptions options)
    : m_interceptors(std::move(interceptors))
    , m_options(std::move(options))
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_uploads(std::make_unique<CurlUploadTransport>()) {
    // Under this policy Qt follows a redirect only after redirectAllowed() is emitted, which
    // perform() does after comparing the origins.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

// Defined here, where the types of the owned transports are complete, as deleting them requires.
NetworkHttpClient::~NetworkHttpClient() = default;

// Asked again for each request, so a changed server address takes effect with the next one.
QUrl NetworkHttpClient::baseAddress() const {
    if (m_options.baseAddress)
        return m_options.baseAddress();
    return ApiSettings::baseUri();
}

QUrl NetworkHttpClient::resolve(const HttpRequest& request) const {
    QUrl url;
    const QString path = request.path.trimmed();
    const QUrl given(path);
    // Both a scheme and a host are required: a relative path with a colon, such as "albums:1",
    // parses as having a scheme but no host and is still joined to the base.
    if (!given.scheme().isEmpty() && !given.host().isEmpty()) {
        url = given;
    } else {
        QString base = baseAddress().toString(QUrl::FullyEncoded);
        // Joined as text with exactly one slash: base path "/api/" and "/albums" give
        // "/api/albums". QUrl::resolved() would drop "/api" for a path that starts with a slash.
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        url = QUrl(base + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
    }
    if (!request.query.isEmpty()) {
        // Appended as encoded text, so values keep their own escaping ("&", "+", "=").
        const QString extra = request.query.query(QUrl::FullyEncoded);
        // A query already in the path is kept in front: "x=1" there and "y=2" in request.query
        // give "x=1&y=2".
        url.setQuery(url.hasQuery() ? url.query(QUrl::FullyEncoded) + QLatin1Char('&') + extra : extra,
                     QUrl::StrictMode);
    }
    return url;
}

QCoro::Task<HttpResponse> NetworkHttpClient::send(HttpRequest request) {
    HttpRequestContext context;
    // Must come before the request is moved into the context below. If the base address cannot be
    // had, a relative path fails here, before an interceptor has run.
    context.url = resolve(request);
    // An absolute address resolves without the base address, so this can be the first call that
    // fails; the request then still goes out, but the session interceptor adds no token.
    try {
        context.toServer = isSameOrigin(context.url, baseAddress());
    } catch (...) {
        context.toServer = false; // no known server: treat every address as foreign
    }
    // The interceptors change this copy, and it is the one sent; the list inside context.request
    // keeps what the caller passed.
    context.headers = request.headers;
    context.request = std::move(request);

    // Awaited one after another, so a later interceptor sees the headers set by an earlier one. An
    // exception thrown here leaves send() directly, without onError being called.
    for (const auto& interceptor : m_interceptors)
        co_await interceptor->onRequest(context);

    // The error is kept and handled after the try block because C++ does not allow co_await inside
    // a catch handler. Other exception types are not caught and bypass onError.
    std::optional<TransportError> failure;
    HttpResponse response;
    try {
        response = co_await perform(context);
    } catch (const TransportError& error) {
        failure = error;
    }
    if (failure) {
        // The hooks run in the same order as for onRequest, not reversed, and finish before the
        // caller sees the error.
        for (const auto& interceptor : m_interceptors)
            co_await interceptor->onError(context, *failure);
        throw TransportError(*failure);
    }
    for (const auto& interceptor : m_interceptors)
        co_await interceptor->onResponse(context, response);
    co_return response;
}

// Translates the context into a curl upload. The status of the returned response is not judged
// here; perform() does that.
QCoro::Task<HttpResponse> NetworkHttpClient::performUpload(HttpRequestContext& context) {
    const HttpRequest& request = context.request;
    CurlUploadRequest upload;
    upload.method = request.method.toUpper();
    upload.url = context.url;
    upload.body = std::make_shared<UploadBody>();
    QByteArray contentType = request.contentType;
    // A form takes precedence over a file region when both are set.
    if (!request.formFields.isEmpty() || !request.formFiles.isEmpty()) {
        // Two random 64-bit numbers in hexadecimal make it practically impossible for the boundary
        // to occur inside a file, where it would end the part early.
        const QByteArray boundary =
            "quillane-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
            QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        QString error;
        if (!appendMultipartForm(*upload.body, boundary, request.formFields, request.formFiles, &error))
            throw TransportError(TransportErrorKind::Unknown, error);
        contentType = "multipart/form-data; boundary=" + boundary; // the form sets its own type
    } else {
        // Without form parts, isUpload() guarantees that a file path is set. A length of -1 is
        // passed on and stands for the rest of the file.
        if (!upload.body->appendFile(request.bodyFilePath, request.bodyFileOffset, request.bodyFileLength))
            throw TransportError(TransportErrorKind::Unknown, upload.body->errorString());
        if (contentType.isEmpty())
            contentType = QByteArrayLiteral("application/octet-stream");
    }
    upload.headers = context.headers;
    // A type set by the caller or an interceptor is kept, so the header is not sent twice.
    if (!context.hasHeader("Content-Type"))
        upload.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    upload.onSendProgress = request.onSendProgress;
    upload.connectTimeout = m_options.connectTimeout;
    upload.inactivityTimeout = request.inactivityTimeout.value_or(m_options.inactivityTimeout);
    // Passed on even when unset; for Qt requests perform() itself falls back to the inactivity
    // limit.
    upload.answerTimeout = request.answerTimeout;
    upload.cancelToken = request.cancelToken;
    // Named first: GCC 12 mishandles temporaries inside co_await expressions.
    QCoro::Task<HttpResponse> sending = m_uploads->send(std::move(upload));
    HttpResponse response = co_await std::move(sending);
    co_return response;
}

// Checks the request, picks the transport and, for Qt, sets up the handlers before it first waits.
// It throws a TransportError for failures and returns just responses with a success status.
QCoro::Task<HttpResponse> NetworkHttpClient::perform(HttpRequestContext& context) {
    const HttpRequest& request = context.request;
    const std::shared_ptr<HttpCancelToken> cancelToken = request.cancelToken;
    // cancel() runs its handler once, at the moment of the call, so a token cancelled earlier
    // would not stop the request through setOnCancel() below.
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
        // An object or array becomes a document directly. Any other value is wrapped in an array
        // and stripped of the brackets again, so true goes through "[true]" to "true".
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

    // setRawHeader() replaces an earlier value of the same name, so of repeated headers the last
    // one is sent.
    for (const auto& header : context.headers)
        networkRequest.setRawHeader(header.first, header.second);
    if (!contentType.isEmpty() && !context.hasHeader("Content-Type"))
        networkRequest.setRawHeader("Content-Type", contentType);
    // downloadTo has no effect for JSON and byte responses; a stream response without it is
    // collected in memory.
    const QString downloadTo = request.responseType == HttpResponseType::Stream ? request.downloadTo : QString();
    // Setting Accept-Encoding by hand also switches off Qt's own decompression, so a body that
    // arrives compressed nevertheless is decoded in readAvailable.
    if (!downloadTo.isEmpty()) {
        checkDownloadTarget(request);
        // The body as the server stores it, so its length is the one Content-Length announces.
        networkRequest.setRawHeader("Accept-Encoding", "identity");
    }

    const QByteArray method = request.method.toUpper();
    QNetworkReply* raw = nullptr;
    // These methods go out without a body when there is nothing to send. An empty POST takes the
    // other branch and passes an empty body.
    if (bytes.isEmpty() &&
               (method == "GET" || method == "HEAD" || method == "DELETE" || method == "OPTIONS")) {
        raw = m_network->sendCustomRequest(networkRequest, method);
    } else {
        raw = m_network->sendCustomRequest(networkRequest, method, bytes);
    }
    // deleteLater() because the coroutine may resume from inside one of the reply's own signals,
    // where deleting it at once would pull the object from under Qt. The timer is its child and
    // goes with it.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        raw, [](QNetworkReply* r) { r->deleteLater(); });

    // Shared with the handlers, which can outlive this coroutine's frame until the reply is really
    // deleted. For the same reason the lambdas connected below capture copies, not references to
    // locals.
    auto watch = std::make_shared<ReplyWatch>();
    // Every redirect is compared with this first address, not with the previous hop.
    const QUrl origin = context.url;
    const std::optional<qint64> expectedSize = request.expectedSize;
    if (!downloadTo.isEmpty()) {
        raw->setReadBufferSize(kDownloadReadBuffer);
        watch->file = std::make_unique<DownloadFile>(downloadTo, request.replaceExisting);
        watch->expected = expectedSize;
        watch->refuseEmpty = request.refuseEmpty;
    }
    const auto onSendProgress = request.onSendProgress;
    const auto onReceiveProgress = request.onReceiveProgress;
    const std::chrono::milliseconds inactivity =
        request.inactivityTimeout.value_or(m_options.inactivityTimeout);
    // With an inactivity limit of 30 seconds and an answerTimeout of 600, the server may work for
    // ten minutes after the last body byte, but a stall during the transfer still fails after 30
    // seconds.
    const std::chrono::milliseconds answerWait = request.answerTimeout.value_or(inactivity);

    // One timer: first the connect time-out, then, once bytes move, the inactivity time-out (the
    // answer's own limit between the end of the body and the answer).
    auto* timer = new QTimer(raw);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, raw, [watch, raw] {
        // No activity so far means that the connect limit ran out; afterwards requestSent decides
        // between send and receive.
        if (!watch->active)
            watch->timeout = TransportErrorKind::ConnectionTimeout;
        else
            watch->timeout =
                watch->requestSent ? TransportErrorKind::ReceiveTimeout : TransportErrorKind::SendTimeout;
        // The kind is stored before the abort, since aborting finishes the reply and outcomeOf()
        // then needs it.
        raw->abort();
    });
    // Restarts the timer on each sign of life. It looks at requestSent and answering, so a handler
    // that sets these flags must do so before calling it.
    const auto activity = [watch, timer, inactivity, answerWait] {
        watch->active = true;
        timer->start(watch->requestSent && !watch->answering ? answerWait : inactivity);
    };
    // Replaced by one of the other limits as soon as activity runs.
    timer->start(m_options.connectTimeout);

    // A download takes from the reply only what its file has room for; the rest waits in the reply,
    // whose bounded buffer then makes Qt stop reading the socket until the disk has caught up. Each
    // block the file takes is reported: of the announced length, or of an unknown one (-1) when the
    // body is decoded on its way (the length then counts the compressed bytes).
    const auto readAvailable = [watch, raw, expectedSize, onReceiveProgress] {
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        DownloadFile* file = watch->file.get();
        // The body of a refused download is kept in memory, so it can be attached to the error and
        // does not end up in the target file.
        if (!file || !isSuccess(status)) {
            watch->buffer.append(raw->readAll());
            return;
        }
        // Signals may still arrive after an abort; nothing more may be written, and the first
        // error has to stay.
        if (!watch->writeError.isEmpty() || !watch->bodyError.isEmpty())
            return;
        if (!file->open()) {
            watch->writeError = file->error();
            raw->abort();
            return;
        }
        // The header is looked at once, because the decoder must keep its state from one block to
        // the next.
        if (!watch->encodingKnown) {
            watch->encodingKnown = true;
            const QByteArray encoding = raw->rawHeader("Content-Encoding");
            if (!ContentDecoder::isIdentity(encoding)) {
                QString error;
                watch->decoder = ContentDecoder::forEncoding(encoding, &error);
                // An encoding that cannot be decoded fails the download; stored as it came, the
                // compressed bytes would pass for the file.
                if (!watch->decoder) {
                    watch->bodyError = error;
                    raw->abort();
                    return;
                }
            }
        }
        const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
        // A plain body announced with 1000 bytes reports 1000. A compressed one announced with 300
        // reports expectedSize if the caller gave it, and -1 if not.
        const qint64 total = !watch->decoder && announced.isValid() ? announced.toLongLong()
                             : expectedSize                         ? *expectedSize
                                                                    : qint64(-1);
        // Hands one block to the file. On false the reply has been aborted and the caller must
        // stop reading.
        const auto put = [&](QByteArray bytes) {
            // Counted before it is stored, so a block that goes too far does not reach the file:
            // with 1000 expected and 900 written, a block of 200 gives 1100 and aborts.
            watch->written += bytes.size();
            if (expectedSize && watch->written > *expectedSize) {
                watch->bodyError =
                    QStringLiteral("The download is longer than the expected %1 bytes").arg(*expectedSize);
                raw->abort();
                return false;
            }
            file->append(std::move(bytes));
            if (onReceiveProgress)
                onReceiveProgress(watch->written, total);
            return true;
        };
        // The room is checked again for each block, as each append uses some of it up.
        while (file->room() > 0 && !file->failed()) {
            if (ContentDecoder* decoder = watch->decoder.get()) {
                // Output is taken before new input is fed, because a small compressed block can
                // unfold into far more than the file has room for. What does not fit waits in the
                // decoder.
                QByteArray decoded = decoder->take(std::min(file->room(), kDecodeStep));
                if (!decoder->error().isEmpty()) {
                    watch->bodyError = decoder->error();
                    raw->abort();
                    return;
                }
                if (!decoded.isEmpty()) {
                    if (!put(std::move(decoded)))
                        return;
                    continue;
                }
                // An empty result means the decoder needs input. The loop ends if none is there
                // yet, or if the compressed data is complete; bytes after its end stay unread.
                if (raw->bytesAvailable() <= 0 || decoder->finished())
                    break;
                QByteArray encoded = raw->read(std::min(raw->bytesAvailable(), kDecodeStep));
                // Counts compressed bytes here, while put() counts the decoded ones.
                watch->received += encoded.size();
                decoder->feed(std::move(encoded));
                continue;
            }
            if (raw->bytesAvailable() <= 0)
                break;
            // Bounded by the room left: with 1 MiB waiting and room for 300 KiB, 300 KiB are read
            // and the rest stays in the reply.
            QByteArray chunk = raw->read(std::min(raw->bytesAvailable(), file->room()));
            watch->received += chunk.size();
            if (!put(std::move(chunk)))
                return;
        }
        // Checked after the loop, which also ends when the file has failed; without the abort the
        // transfer would go on with nowhere to put the data.
        if (file->failed()) {
            watch->writeError = file->error();
            raw->abort();
        }
    };
    // readyRead announces new data only. Data held back because the file was full needs this
    // second trigger, or the download would stand still.
    if (watch->file)
        QObject::connect(watch->file.get(), &DownloadFile::roomAvailable, raw, readAvailable);

    QObject::connect(raw, &QNetworkReply::requestSent, raw, [watch, activity] {
        watch->requestSent = true;
        activity();
    });
    QObject::connect(raw, &QNetworkReply::uploadProgress, raw,
                     [watch, activity, onSendProgress](qint64 sent, qint64 total) {
                         // The total is positive only when the size is known, so an unknown total
                         // does not mark the request as sent.
                         if (total > 0 && sent >= total)
                             watch->requestSent = true;
                         // A report of 0 bytes proves no connection and must not end the connect
                         // time-out.
                         if (sent > 0)
                             activity();
                         // Qt ends an upload with a (0, 0) report; callers would read it as progress going
                         // back.
                         if (onSendProgress && !(sent == 0 && total == 0))
                             onSendProgress(sent, total);
                     });
    // A download to a file reports what its file took (readAvailable), not what Qt holds.
    const bool toFile = watch->file != nullptr;
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                     [activity, onReceiveProgress, expectedSize, toFile](qint64 received, qint64 total) {
                         if (received > 0)
                             activity();
                         // Where Qt knows no total it reports -1, and the caller's expectedSize
                         // takes its place if given.
                         if (onReceiveProgress && !toFile)
                             onReceiveProgress(received, total < 0 && expectedSize ? *expectedSize : total);
                     });
    // Once the head has arrived, the wait for the answer is over and the inactivity limit applies
    // again. requestSent is set too, as a server may answer before it has read the entire body.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [watch, activity] {
        watch->requestSent = true;
        watch->answering = true;
        activity();
    });
    QObject::connect(raw, &QIODevice::readyRead, raw, [activity, readAvailable] {
        // Called first because readAvailable may abort the reply, after which the timer should not
        // be started again.
        activity();
        readAvailable();
    });
    // Redirects are followed only within the origin of the request, so a token never travels on.
    QObject::connect(raw, &QNetworkReply::redirected, raw, [watch, raw, origin](const QUrl& target) {
        // The target can be relative, so it is resolved before scheme, host and port are compared.
        if (isSameOrigin(origin, origin.resolved(target))) {
            // Drops body bytes of the redirect answer, which would otherwise stand in front of the
            // final body.
            watch->buffer.clear();
            emit raw->redirectAllowed();
        } else {
            watch->redirectRefused = true;
            raw->abort();
        }
    });
    if (cancelToken) {
        // The token belongs to the caller and may outlive the reply, hence the guarded pointer. It
        // holds one handler at a time, so setting it replaces that of another request using the
        // same token.
        cancelToken->setOnCancel([watch, guard = QPointer<QNetworkReply>(raw)] {
            watch->cancelled = true;
            if (guard)
                guard->abort();
        });
    }

    if (!raw->isFinished())
        co_await raw;

    // What follows waits for the disk, which must not count as silence on the network.
    timer->stop();
    // What the reply (or the decoder) still holds once it has finished; a download waits for room in
    // its file.
    while ((raw->bytesAvailable() > 0 || (watch->decoder && watch->decoder->hasInput())) && !watch->cancelled &&
           watch->writeError.isEmpty() && watch->bodyError.isEmpty()) {
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // With a full file readAvailable would take nothing, and the loop would spin without
        // letting the disk catch up. Cancelling still works during this wait, and the loop
        // condition checks for it.
        if (watch->file && isSuccess(status) && watch->file->isOpen() && watch->file->room() == 0)
            co_await nextEmission(watch->file.get(), &DownloadFile::roomAvailable);
        // The sum grows both when input is read and when decoded output is written, so an
        // unchanged value means that the pass achieved nothing.
        const qint64 before = watch->received + watch->written;
        readAvailable();
        // Happens, for example, when bytes follow the end of the compressed data: they stay
        // available in the reply, and without this exit the loop would not end.
        if (watch->received + watch->written == before && watch->file && watch->file->room() > 0)
            break; // nothing more comes out
    }
    // Releases the handler with its hold on the watch. A cancel() from here on no longer affects
    // this request.
    if (cancelToken)
        cancelToken->setOnCancel({});

    HttpResponse response;
    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 0 stands for no HTTP answer at all, and outcomeOf() relies on it.
    response.statusCode = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    response.statusMessage = raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    response.headers = raw->rawHeaderPairs();
    // The address after any redirects, which may differ from context.url.
    response.url = raw->url();
    // Empty for a successful download to a file, whose bytes went to the disk. It has to be filled
    // before the copy for the errors is made below.
    response.body = std::move(watch->buffer);
    const std::optional<HttpResponse> withResponse =
        response.statusCode > 0 ? std::optional<HttpResponse>(response) : std::nullopt;

    std::optional<TransportError> failure = outcomeOf(*watch, raw, response, withResponse);
    // finish() is called only after all checks have passed, so an incomplete or wrong body is not
    // put in place as the finished file. Its error text becomes the failure.
    if (!failure && watch->file) {
        const QString error = co_await watch->file->finish();
        if (!error.isEmpty())
            failure = TransportError(TransportErrorKind::Unknown, error);
    }
    // Covers both a failed transfer and a failed finish(). discard() is awaited before the throw,
    // so the file has been dealt with by the time the caller sees the error and perhaps tries
    // again.
    if (failure) {
        if (watch->file)
            co_await watch->file->discard();
        throw TransportError(*failure);
    }
    co_return response;
}
