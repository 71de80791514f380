/*
 * Keeps an HTTP GET open and turns its streamed body into text events. connectTo calls open, whose
 * reply signals feed onReadyRead; complete lines go to dispatchLine, which emits the collected
 * data at a blank line. When the reply ends, onFinished reports it and scheduleReconnect may arm a
 * timer that leads back to open. m_stopped bars new work, and m_generation, raised by open and
 * disconnect, makes late signals of an older reply count for nothing.
 */
#include "core/network/sse_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

QtSseClient::QtSseClient(std::shared_ptr<ITimerScheduler> timers, QObject* parent)
    : ISseClient(parent), m_timers(std::move(timers)), m_network(new QNetworkAccessManager(this)) {}

QtSseClient::~QtSseClient() {
    // Set before abort(), which emits finished: onFinished then releases the reply and returns
    // without a signal or a new timer.
    m_stopped = true;
    if (m_reconnectTimer)
        m_timers->cancel(m_reconnectTimer);
    if (m_reply)
        m_reply->abort();
}

void QtSseClient::connectTo(Options options) {
    m_options = std::move(options);
    m_stopped = false;
    m_attempts = 0;
    open(m_options.headers);
}

void QtSseClient::open(const HeaderList& headers) {
    if (m_stopped)
        return;
    ++m_generation;
    m_buffer.clear();
    m_dataLines.clear();
    m_connected = false;
    QNetworkRequest request(m_options.url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& header : headers)
        request.setRawHeader(header.first, header.second);
    m_reply = m_network->get(request);
    const quint64 generation = m_generation;
    connect(m_reply, &QNetworkReply::readyRead, this, [this, generation] {
        if (generation == m_generation)
            onReadyRead();
    });
    connect(m_reply, &QNetworkReply::finished, this, [this, generation] {
        if (generation == m_generation)
            onFinished();
    });
}

void QtSseClient::onReadyRead() {
    if (!m_reply)
        return;
    if (!m_connected) {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200)
            return; // reported when the reply finishes
        m_connected = true;
        m_attempts = 0;
        emit connected();
    }
    m_buffer += m_reply->readAll();
    // A listener may disconnect (or drop) this client while an event is being delivered.
    QPointer<QtSseClient> self(this);
    const quint64 generation = m_generation;
    qsizetype newline;
    // An unfinished line stays in m_buffer until more bytes arrive. UTF-8 is thus decoded from
    // whole lines, and a character split between two reads survives.
    while ((newline = m_buffer.indexOf('\n')) >= 0) {
        QByteArray line = m_buffer.left(newline);
        m_buffer.remove(0, newline + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        dispatchLine(line);
        if (!self || m_stopped || generation != m_generation)
            return;
    }
}

void QtSseClient::dispatchLine(const QByteArray& line) {
    if (line.isEmpty()) {
        // "data: a" and "data: b" before a blank line give one event, "a\nb"; a blank line with
        // nothing collected emits none.
        if (!m_dataLines.isEmpty()) {
            const QString data = m_dataLines.join(QLatin1Char('\n'));
            m_dataLines.clear();
            emit eventReceived(data);
        }
        return;
    }
    if (line.startsWith(':'))
        return; // a comment keeps the connection alive
    const qsizetype colon = line.indexOf(':');
    const QByteArray field = colon < 0 ? line : line.left(colon);
    QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1);
    if (value.startsWith(' '))
        value.remove(0, 1);
    if (field == "data")
        m_dataLines << QString::fromUtf8(value);
}

void QtSseClient::onFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    const bool wasConnected = m_connected;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    reply->deleteLater();
    m_reply = nullptr;
    m_connected = false;
    if (m_stopped)
        return;
    if (error == QNetworkReply::NoError && status == 200 && wasConnected) {
        emit closed();
    } else {
        emit errorOccurred(status > 0 && status != 200 ? QStringLiteral("HTTP %1").arg(status) : errorText);
    }
    scheduleReconnect();
}

void QtSseClient::scheduleReconnect() {
    if (m_stopped || !m_options.autoReconnect || m_attempts >= m_options.maxAttempts)
        return;
    // The wait doubles: a base of 1000 gives 1000, 2000, then 4000 ms. A 200 answer zeroes
    // m_attempts in onReadyRead, so maxAttempts limits failures in a row.
    const qint64 delay = m_options.baseIntervalMs << m_attempts;
    ++m_attempts;
    QPointer<QtSseClient> self(this);
    m_reconnectTimer = m_timers->singleShot(delay, [self]() {
        if (!self)
            return;
        self->m_reconnectTimer = 0;
        // The client is a parameter, not a capture: parameters are copied into the coroutine's
        // frame, while captures would die with the lambda object after the first suspension.
        [](QPointer<QtSseClient> client) -> QCoro::Task<void> {
            HeaderList headers = client->m_options.headers;
            if (client->m_options.reconnectHeaders)
                headers = co_await client->m_options.reconnectHeaders();
            // The client may have been destroyed or stopped while the headers were awaited.
            if (client && !client->m_stopped)
                client->open(headers);
        }(self);
    });
}

QCoro::Task<void> QtSseClient::disconnect() {
    m_stopped = true;
    // Raised before abort() so that its finished signal is ignored; the reply is therefore
    // released here, not in onFinished.
    ++m_generation;
    if (m_reconnectTimer) {
        m_timers->cancel(m_reconnectTimer);
        m_reconnectTimer = 0;
    }
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
    m_connected = false;
    co_return;
}
