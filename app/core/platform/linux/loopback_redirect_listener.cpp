#include "core/platform/linux/loopback_redirect_listener.h"

#include <QCoroSignal>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace {
constexpr qsizetype kMaxRequestBytes = 16 * 1024;

void respond(QTcpSocket* socket, int status, const QByteArray& reason, const QByteArray& html) {
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    reply += "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n";
    reply += "Content-Length: " + QByteArray::number(html.size()) + "\r\n\r\n" + html;
    // The answer outlives the listener: the socket leaves the server and goes once it is flushed.
    socket->setParent(nullptr);
    socket->write(reply);
    socket->disconnectFromHost();
    // Normally the disconnected signal deletes the socket once the reply is sent; a socket that is
    // already unconnected will not emit it again, so it is deleted here.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

QByteArray page(const QString& text) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Quillane</title></head>"
           "<body style=\"font-family:sans-serif;text-align:center;margin-top:4em\"><p>" +
           text.toHtmlEscaped().toUtf8() + "</p></body></html>";
}
} // namespace

LoopbackRedirectListener::LoopbackRedirectListener(QString expectedState, QString returnPageText,
                                                   std::shared_ptr<ITimerScheduler> timers, qint64 timeoutMs,
                                                   QObject* parent)
    : QObject(parent)
    , m_expectedState(std::move(expectedState))
    , m_returnPageText(std::move(returnPageText))
    , m_timers(std::move(timers))
    , m_timeoutMs(timeoutMs) {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackRedirectListener::onConnection);
}

LoopbackRedirectListener::~LoopbackRedirectListener() {
    if (m_timeout)
        m_timers->cancel(m_timeout);
}

bool LoopbackRedirectListener::listen() {
    // Never every interface: the code must not be reachable from the network.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return false;
    QPointer<LoopbackRedirectListener> self(this);
    m_timeout = m_timers->singleShot(m_timeoutMs, [self] {
        if (self) {
            // This timer has fired, so its number is cleared before finish would try to cancel it.
            self->m_timeout = 0;
            self->finish({Outcome::TimedOut, {}, {}});
        }
    });
    return true;
}

QCoro::Task<LoopbackRedirectListener::Answer> LoopbackRedirectListener::wait() {
    // An answer may arrive before anyone waits, and its signal would then be missed; a stored
    // outcome is returned without waiting.
    if (m_answer.outcome == Outcome::Pending)
        co_await qCoro(this, &LoopbackRedirectListener::finished);
    co_return Answer(m_answer);
}

void LoopbackRedirectListener::onConnection() {
    // One signal can stand for several connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
    }
}

void LoopbackRedirectListener::onData(QTcpSocket* socket) {
    // A request may come in pieces: what has arrived is kept on the socket until the blank line
    // that ends the header.
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    if (buffer.size() > kMaxRequestBytes) {
        respond(socket, 400, "Bad Request", QByteArray());
        return;
    }
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("request", buffer);
        return;
    }
    // "GET /?state=s&code=c HTTP/1.1" splits into three parts, with the address in the middle.
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    if (m_answer.outcome != Outcome::Pending || requestLine.size() != 3 || requestLine.at(0) != "GET") {
        respond(socket, 400, "Bad Request", QByteArray());
        return;
    }
    const QUrlQuery query(QUrl(QString::fromLatin1(requestLine.at(1))).query());
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // The outcome stays Pending here, so a stray request, such as one for an icon, is turned away
    // and the real redirect can still arrive.
    if (state.isEmpty() || state != m_expectedState) {
        respond(socket, 400, "Bad Request", QByteArray());
        return;
    }
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    // The browser is answered before finish, since the listener may be destroyed soon after it.
    respond(socket, 200, "OK", page(m_returnPageText));
    if (!error.isEmpty())
        finish({error == QLatin1String("access_denied") ? Outcome::Denied : Outcome::Error, {}, error});
    else if (!code.isEmpty())
        finish({Outcome::Code, code, {}});
    else
        finish({Outcome::Error, {}, QStringLiteral("no code")});
}

void LoopbackRedirectListener::cancel() {
    finish({Outcome::Cancelled, {}, {}});
}

void LoopbackRedirectListener::finish(Answer answer) {
    // The first answer stands: a cancel after the code has arrived changes nothing.
    if (m_answer.outcome != Outcome::Pending)
        return;
    m_answer = std::move(answer);
    if (m_timeout) {
        m_timers->cancel(m_timeout);
        m_timeout = 0;
    }
    m_server.close();
    // Queued: the waiting sign-in may end the listener, which must not happen inside its own slot.
    QMetaObject::invokeMethod(this, &LoopbackRedirectListener::finished, Qt::QueuedConnection);
}
