#pragma once

#include "core/services/timer_scheduler.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <memory>

// Waits on 127.0.0.1 for the one browser redirect that carries the expected state. Requests with
// another state, or none, get 400 and are ignored. The listener closes once it has its answer or
// when the time is up.
class LoopbackRedirectListener : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Pending, Code, Denied, Error, TimedOut, Cancelled };
    struct Answer {
        Outcome outcome = Outcome::Pending;
        QString code;  // for Code
        QString error; // for Denied and Error: the provider's error code
    };

    LoopbackRedirectListener(QString expectedState, QString returnPageText,
                             std::shared_ptr<ITimerScheduler> timers, qint64 timeoutMs,
                             QObject* parent = nullptr);
    ~LoopbackRedirectListener() override;

    // Binds an ephemeral port on the loopback address only.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    bool isListening() const { return m_server.isListening(); }
    QCoro::Task<Answer> wait();
    // Ends the wait as cancelled and stops listening: a redirect that comes later finds no one.
    void cancel();

signals:
    void finished();

private:
    void onConnection();
    void onData(QTcpSocket* socket);
    void finish(Answer answer);

    QString m_expectedState;
    QString m_returnPageText;
    std::shared_ptr<ITimerScheduler> m_timers;
    qint64 m_timeoutMs;
    ITimerScheduler::Handle m_timeout = 0;
    QTcpServer m_server;
    Answer m_answer;
};
