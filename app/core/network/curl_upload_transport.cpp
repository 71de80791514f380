/*
 * Sends HTTP uploads through libcurl's multi interface: curl names the sockets and the time-out it
 * wants watched, and socket notifiers and one timer call back into it. send() checks the request,
 * sets up a Transfer, adds it to the multi handle and suspends; curl's callbacks then read the
 * body, move the transfer through its phases and collect the answer. Requests end in finish(),
 * reached from curl's done messages, the watchdog, a cancel or the destructor; it queues the
 * resumption of the sender. The Transfer belongs to the coroutine and is listed in m_running until
 * it is finished.
 */
#include "core/network/curl_upload_transport.h"

#include <QElapsedTimer>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QSocketNotifier>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <coroutine>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

constexpr long kUploadBuffer = 1024 * 1024; // what curl asks the body for at a time
constexpr long kKeptConnectionMaxAge = 20;  // seconds; an older idle connection is not reused

// A line break would end the header early and let the rest of the value pass as a header of its
// own, and a zero byte would cut the text short where it goes to curl as a C string.
bool isHeaderSafe(const QByteArray& text) {
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

// Framing is curl's; "Expect" is dropped so that no body waits for a "100 Continue".
bool isFramingHeader(const QByteArray& name) {
    // Header names are case-insensitive, so "Content-Length" and "content-length" must both match;
    // left in, a caller's length could contradict the body size given to curl.
    const QByteArray lower = name.toLower();
    return lower == "host" || lower == "content-length" || lower == "transfer-encoding" ||
           lower == "connection" || lower == "expect";
}

struct ProxyChoice {
    QByteArray address; // empty: straight to the server
    QByteArray user;
    QByteArray password;
};

// The proxy Qt would use for this address, so that uploads go the way every other request goes.
ProxyChoice proxyFor(const QUrl& url) {
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    // The first entry is the preferred one. For an empty list value(0) yields a default
    // QNetworkProxy, which ends in the default case below, a direct connection.
    const QNetworkProxy proxy = proxies.value(0);
    QByteArray scheme;
    switch (proxy.type()) {
    case QNetworkProxy::HttpProxy:
    case QNetworkProxy::HttpCachingProxy:
        scheme = "http://";
        break;
    case QNetworkProxy::Socks5Proxy:
        // With socks5h the proxy resolves the host name, not this machine.
        scheme = "socks5h://";
        break;
    default:
        return {};
    }
    QByteArray host = QUrl::toAce(proxy.hostName());
    if (host.isEmpty())
        host = proxy.hostName().toLatin1();
    // An IPv6 address needs brackets, or its own colons could not be told from the one before the
    // port.
    if (host.contains(':'))
        host = '[' + host + ']';
    return {scheme + host + ':' + QByteArray::number(proxy.port()), proxy.user().toUtf8(),
            proxy.password().toUtf8()};
}

void initializeCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TransportError curlError(CURLcode code, const char* detail) {
    // The error buffer is more specific than the general text for the code, but curl may leave it
    // empty; then the general text is used.
    const QString text = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return TransportError(TransportErrorKind::ConnectionTimeout, QStringLiteral("Connection timed out: ") + text);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return TransportError(TransportErrorKind::BadCertificate, QStringLiteral("Bad certificate: ") + text);
    default:
        return TransportError(TransportErrorKind::ConnectionError, QStringLiteral("Connection error: ") + text);
    }
}

} // namespace

// The read and write notifiers of one socket curl watches.
struct CurlUploadTransport::Watch {
    // Both are created together in onSocket() as soon as the Watch exists, so the destructor uses
    // them without a null check.
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
    ~Watch() {
        // Possibly inside one of their own signals: let the event loop delete them.
        for (QSocketNotifier* notifier : {read, write}) {
            // Disabled first, because a notifier still waiting for its deletion could otherwise
            // fire for a socket curl has closed.
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
};

// One request in flight, owned by the coroutine that sends it.
struct CurlUploadTransport::Transfer {
    // The phase selects the time limit. The usual way is Connecting, Sending, Waiting, Receiving;
    // an early answer skips Waiting, and a resend on a new connection can lead back to Sending.
    enum class Phase { Connecting, Sending, Waiting, Receiving };

    CurlUploadRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    Phase phase = Phase::Connecting;
    QElapsedTimer lastActivity;
    QTimer watchdog;
    // Kept apart from `moved`: a rewind puts that one back to zero, while this one holds the
    // highest count the caller has been told.
    qint64 reported = 0; // body bytes last reported as sent
    qint64 moved = 0;    // body bytes last seen sent, by whichever look
    HttpResponse building;
    bool headComplete = false; // the empty line after the answer's headers arrived
    // Set before the transfer is finished, so that the callbacks can stop curl and the real reason
    // is not lost behind curl's general "aborted" code.
    std::optional<TransportError> abortError; // ours: cancel, a time-out, an unreadable body
    bool done = false;
    std::optional<HttpResponse> response;
    std::optional<TransportError> error;
    std::coroutine_handle<> waiter;
    QPointer<CurlUploadTransport> owner;
    QObject context; // queued work for this transfer dies with it

    ~Transfer() {
        // A sender dropped while its request runs: the request ends with it.
        if (!done && owner) {
            // The handle has to leave the multi handle before it is cleaned up, and m_running must
            // not keep a pointer to a destroyed transfer.
            curl_multi_remove_handle(owner->m_multi, easy);
            owner->m_running.erase(easy);
        }
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    std::chrono::milliseconds limit() const {
        return phase == Phase::Waiting ? request.answerTimeout.value_or(request.inactivityTimeout)
                                       : request.inactivityTimeout;
    }
    // Connecting is curl's own connect time-out; afterwards the limit of the phase runs from the
    // last byte moved.
    void arm() {
        if (done || phase == Phase::Connecting)
            return;
        // With a limit of 30000 ms and the last byte moved 12000 ms ago, the timer gets 18000 ms.
        // An overdue limit becomes 0, so the watchdog fires on the next turn of the event loop.
        const qint64 left = limit().count() - lastActivity.elapsed();
        watchdog.start(int(qBound<qint64>(0, left, qint64(std::numeric_limits<int>::max()))));
    }
    // Notes the time and leaves the timer alone, which keeps it cheap for each piece of data; the
    // watchdog works out what is left when it fires.
    void touch() { lastActivity.restart(); }
    void enter(Phase next) {
        if (phase == next)
            return;
        phase = next;
        touch();
        arm();
    }

    struct Awaiter {
        Transfer* transfer;
        // If finish() ran before the await, it found no waiter to resume, so the coroutine must go
        // on without suspending.
        bool await_ready() const noexcept { return transfer->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { transfer->waiter = handle; }
        void await_resume() const noexcept {}
    };
};

namespace {
using Transfer = CurlUploadTransport::Transfer;

// curl calls this for the next piece of the body, and a result of 0 tells it that the body is
// over. A failed read is kept in abortError, because curl itself knows just that the callback gave
// up.
size_t readBody(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (t->abortError)
        return CURL_READFUNC_ABORT;
    t->touch();
    const qint64 got = t->request.body->readInto(buffer, qint64(size * count));
    if (got < 0) {
        t->abortError = TransportError(TransportErrorKind::Unknown, t->request.body->errorString());
        return CURL_READFUNC_ABORT;
    }
    return size_t(got);
}

// curl rewinds the body when it sends the request again on a new connection.
int seekBody(void* user, curl_off_t offset, int origin) {
    auto* t = static_cast<Transfer*>(user);
    // A restart from the beginning is what rewind() can serve; another offset is refused rather
    // than answered with the wrong bytes.
    if (offset != 0 || origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    t->request.body->rewind(); // progress reports stay where they were: they never go back
    // Bytes sent again must count as activity; with the old mark they would go unnoticed until the
    // count passed it.
    t->moved = 0;
    return CURL_SEEKFUNC_OK;
}

// curl calls this when the connection is ready, TLS included, and the request is about to go out.
// From here the watchdog takes over from curl's connect time-out.
int beforeRequest(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    t->enter(Transfer::Phase::Sending);
    return CURL_PREREQFUNC_OK;
}

int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* t = static_cast<Transfer*>(user);
    if (t->abortError)
        return 1;
    static_cast<void>(received);
    const qint64 total = t->request.body->size();
    if (sent > t->moved) {
        t->moved = sent;
        t->touch();
    }
    // If 700 of 1000 bytes were reported and the body is then sent again, counts up to 700 stay
    // silent and 701 is the lowest that is reported next.
    if (sent > t->reported) {
        t->reported = sent;
        if (t->request.onSendProgress)
            t->request.onSendProgress(qMin<qint64>(sent, total), total);
    }
    // An empty body meets this at the first report in the Sending phase, as 0 >= 0.
    if (t->phase == Transfer::Phase::Sending && sent >= total)
        t->enter(Transfer::Phase::Waiting);
    // Looked at again because onSendProgress may have cancelled the request.
    return t->abortError ? 1 : 0;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t length = size * count;
    t->enter(Transfer::Phase::Receiving);
    t->touch();
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new status line (after "100 Continue" and the like): the final answer starts over.
        t->building = HttpResponse();
        // "HTTP/1.1 404 Not Found" splits into four parts, and the last two joined again give "Not
        // Found". The number is fetched from curl in collectFinished().
        t->building.statusMessage = line.split(' ').mid(2).join(' ');
        t->headComplete = false;
    } else if (line.isEmpty()) {
        t->headComplete = true;
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        t->building.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t length = size * count;
    t->touch();
    t->building.body.append(data, qsizetype(length));
    return length;
}

// Adds the certificates trusted for tests to the store curl built from the system's.
CURLcode trustExtra(CURL*, void* sslContext, void* user) {
    const auto* pem = static_cast<const QByteArray*>(user);
    // The store belongs to the context and is not freed here. Adding a certificate takes a
    // reference of its own, so the one held by the loop has to be released each time.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    BIO* bio = BIO_new_mem_buf(pem->constData(), int(pem->size()));
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, cert); // already there from an earlier connection: fine
        X509_free(cert);
    }
    BIO_free(bio);
    return CURLE_OK;
}
} // namespace

CurlUploadTransport::CurlUploadTransport() {
    initializeCurl();
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlUploadTransport::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlUploadTransport::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_timer.setSingleShot(true);
    // CURL_SOCKET_TIMEOUT names no socket; it tells curl that its time is up, so that it can start
    // transfers and check its own time-outs.
    connect(&m_timer, &QTimer::timeout, this, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
}

CurlUploadTransport::~CurlUploadTransport() {
    // Waiting senders learn that their request ended; they resume later and touch nothing of ours.
    while (!m_running.empty())
        finish(m_running.begin()->second,
               TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled")));
    // Closing the kept connections still reports their sockets; the watches go after that.
    curl_multi_cleanup(m_multi);
    m_watches.clear();
}

void CurlUploadTransport::addTrustedCertificate(const QSslCertificate& certificate) {
    m_trustedPem += certificate.toPem();
}

int CurlUploadTransport::onSocket(void*, int socket, int what, void* self, void*) {
    auto* transport = static_cast<CurlUploadTransport*>(self);
    if (what == CURL_POLL_REMOVE) {
        // The system may give the same number to a later socket, so the old notifiers must not
        // stay attached to it.
        transport->m_watches.erase(socket);
        return 0;
    }
    std::unique_ptr<Watch>& watch = transport->m_watches[socket];
    if (!watch) {
        watch = std::make_unique<Watch>();
        watch->read = new QSocketNotifier(socket, QSocketNotifier::Read);
        watch->write = new QSocketNotifier(socket, QSocketNotifier::Write);
        connect(watch->read, &QSocketNotifier::activated, transport,
                [transport, socket] { transport->drive(socket, CURL_CSELECT_IN); });
        connect(watch->write, &QSocketNotifier::activated, transport,
                [transport, socket] { transport->drive(socket, CURL_CSELECT_OUT); });
    }
    // CURL_POLL_INOUT has both bits and turns on both notifiers. The write notifier is off unless
    // curl asks for it, because a writable socket with nothing to send would fire it without
    // pause.
    watch->read->setEnabled(what & CURL_POLL_IN);
    watch->write->setEnabled(what & CURL_POLL_OUT);
    return 0;
}

int CurlUploadTransport::onTimer(void*, long timeoutMs, void* self) {
    auto* transport = static_cast<CurlUploadTransport*>(self);
    // A negative time means that curl wants no timer. Zero starts the timer as well instead of
    // calling drive() here, because curl must not be entered again from its own callback.
    if (timeoutMs < 0)
        transport->m_timer.stop();
    else
        transport->m_timer.start(int(qMin<long>(timeoutMs, std::numeric_limits<int>::max())));
    return 0;
}

void CurlUploadTransport::drive(int socket, int events) {
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    collectFinished();
}

void CurlUploadTransport::collectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        const auto it = m_running.find(message->easy_handle);
        if (it == m_running.end())
            continue;
        Transfer* t = it->second;
        // Read before finish(): taking the handle out of the multi handle makes the message
        // invalid.
        const CURLcode code = message->data.result;
        // Our own reason goes first, since curl may describe the same end as an aborted callback.
        if (t->abortError) {
            finish(t, t->abortError);
        } else if (code != CURLE_OK) {
            finish(t, curlError(code, t->errorText));
        } else if (!t->headComplete) {
            // curl takes a connection closed inside the headers for an answer; it is not one.
            finish(t, TransportError(TransportErrorKind::ConnectionError,
                                     QStringLiteral("Connection error: the answer ended inside its headers")));
        } else {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->building.statusCode = int(status);
            t->building.url = t->request.url;
            t->response = std::move(t->building);
            finish(t, std::nullopt);
        }
    }
}

void CurlUploadTransport::finish(Transfer* t, std::optional<TransportError> error) {
    if (t->done)
        return;
    // Set first, so that the first outcome wins and a later cancel or time-out finds the transfer
    // closed.
    t->done = true;
    t->watchdog.stop();
    long connects = 0;
    // This is 0 for a request that went over a kept connection, 1 for one that opened its own, and
    // more if curl had to connect again.
    curl_easy_getinfo(t->easy, CURLINFO_NUM_CONNECTS, &connects);
    m_opened += int(connects);
    curl_multi_remove_handle(m_multi, t->easy);
    m_running.erase(t->easy);
    if (error) {
        t->response.reset();
        t->error = std::move(error);
    }
    // Queued: the sender may destroy the transfer, which must not happen inside curl's calls.
    if (t->waiter)
        QMetaObject::invokeMethod(&t->context, [handle = t->waiter] { handle.resume(); }, Qt::QueuedConnection);
}

QCoro::Task<HttpResponse> CurlUploadTransport::send(CurlUploadRequest request) {
    const QString scheme = request.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw TransportError(TransportErrorKind::Unknown, QStringLiteral("Invalid request address"));
    for (const auto& header : request.headers) {
        if (header.first.isEmpty() || !isHeaderSafe(header.first) || !isHeaderSafe(header.second))
            throw TransportError(TransportErrorKind::Unknown, QStringLiteral("Invalid request header"));
    }
    if (request.cancelToken && request.cancelToken->isCancelled())
        throw TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled"));

    auto transfer = std::make_unique<Transfer>();
    Transfer* t = transfer.get();
    t->request = std::move(request);
    t->request.body->rewind();
    t->easy = curl_easy_init();
    t->owner = this;
    CURL* e = t->easy;

    for (const auto& header : t->request.headers) {
        if (!isFramingHeader(header.first))
            t->headers = curl_slist_append(t->headers, QByteArray(header.first + ": " + header.second).constData());
    }
    // A name with nothing after the colon tells curl to leave that header out.
    t->headers = curl_slist_append(t->headers, "Expect:");

    const QByteArray url = t->request.url.toEncoded();
    // curl copies string options such as this one. The header list, the error buffer and the
    // callback data are used in place and must live as long as the handle, which is why they sit
    // in the Transfer.
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(e, CURLOPT_MAXAGE_CONN, kKeptConnectionMaxAge);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(t->request.connectTimeout.count()));
    // This makes curl read a body through readBody(), with PUT as the method;
    // CURLOPT_CUSTOMREQUEST then changes just the word that is sent, so a POST takes the same
    // path.
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t->request.method.constData());
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(t->request.body->size()));
    curl_easy_setopt(e, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBuffer);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &readBody);
    curl_easy_setopt(e, CURLOPT_READDATA, t);
    curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, &seekBody);
    curl_easy_setopt(e, CURLOPT_SEEKDATA, t);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &beforeRequest);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_trustedPem.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &trustExtra);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &m_trustedPem);
    }
    // Qt's choice decides, also when it is "none": curl must not read the environment a second way.
    const ProxyChoice proxy = proxyFor(t->request.url);
    // An empty string, unlike a null pointer, turns proxies off, including those named in
    // environment variables.
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.address.constData());
    // Empty means that no host is exempt here: exceptions were already applied when Qt made its
    // choice.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "");
    // Without this, a proxy's answer to CONNECT would reach onHeader() and look like the start of
    // the server's answer.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!proxy.user.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, proxy.user.constData());
        curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, proxy.password.constData());
    }

    t->watchdog.setSingleShot(true);
    QObject::connect(&t->watchdog, &QTimer::timeout, &t->context, [this, t] {
        if (t->done || t->abortError)
            return;
        // Progress reports come when curl gets round to them; what went out meanwhile counts.
        curl_off_t sent = 0;
        curl_easy_getinfo(t->easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (sent > t->moved) {
            t->moved = sent;
            t->touch();
        }
        if (t->phase == Transfer::Phase::Sending && sent >= t->request.body->size()) {
            t->enter(Transfer::Phase::Waiting);
            return;
        }
        // touch() does not restart the timer, so it may fire although bytes moved since it was
        // set; it then runs again for the rest of the limit.
        if (t->lastActivity.elapsed() < t->limit().count()) {
            t->arm();
            return;
        }
        const bool sending = t->phase == Transfer::Phase::Sending;
        t->abortError = TransportError(sending ? TransportErrorKind::SendTimeout : TransportErrorKind::ReceiveTimeout,
                                       QStringLiteral("Request timed out (%1)")
                                           .arg(sending ? QStringLiteral("send") : QStringLiteral("receive")));
        // The timer's signal comes from the event loop and not from inside a curl callback, so the
        // transfer can be ended at once, unlike in the cancel handler.
        finish(t, t->abortError);
    });
    t->lastActivity.start();

    const std::shared_ptr<HttpCancelToken> cancelToken = t->request.cancelToken;
    if (cancelToken) {
        QPointer<CurlUploadTransport> self(this);
        cancelToken->setOnCancel([self, t] {
            if (!self || t->done || t->abortError)
                return;
            // Set at once although the end is queued: a curl callback that runs in between sees it
            // and stops the transfer.
            t->abortError = TransportError(TransportErrorKind::Cancel, QStringLiteral("Request cancelled"));
            // Possibly called from inside curl (a progress report): end it from the event loop.
            QMetaObject::invokeMethod(
                &t->context,
                [self, t] {
                    // curl may have finished the transfer before this queued call runs, so `done`
                    // is tested again.
                    if (self && !t->done)
                        self->finish(t, t->abortError);
                },
                Qt::QueuedConnection);
        });
    }

    // Listed before curl can report on the handle, since collectFinished() passes over handles it
    // does not find here.
    m_running.emplace(e, t);
    curl_multi_add_handle(m_multi, e);
    // The transport may be gone when this resumes, so the code below uses the transfer and the
    // token and no member of this object.
    co_await Transfer::Awaiter{t};
    // The handler holds a plain pointer to the transfer and must be gone before the transfer is
    // destroyed.
    if (cancelToken)
        cancelToken->setOnCancel({});
    // A copy is thrown, as the transfer that holds the original is destroyed on the way out.
    if (t->error)
        throw TransportError(*t->error);
    co_return HttpResponse(*t->response);
}
