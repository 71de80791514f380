/*
 * Declares an abstract event-stream client, a factory for it, and the QtNetwork implementation of
 * both. A caller gets a client from the factory, hands connectTo the address, headers and
 * reconnection settings in one Options value, and then follows the stream through signals, not
 * return values. Code that depends only on the two abstract types can be given another client
 * without change.
 */
#pragma once

#include "core/services/timer_scheduler.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// A client of a server-sent-events stream with exponential reconnection.
class ISseClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        QUrl url;
        HeaderList headers;
        bool autoReconnect = true;
        qint64 baseIntervalMs = 3000; // exponential: 3 s, 6 s, 12 s, …
        int maxAttempts = 6;
        // Asked for fresh headers before each reconnection attempt.
        std::function<QCoro::Task<HeaderList>()> reconnectHeaders;
    };

    using QObject::QObject;
    virtual void connectTo(Options options) = 0;
    // Ends the connection without reconnecting.
    virtual QCoro::Task<void> disconnect() = 0;

signals:
    void connected();
    // One event: its data lines joined by "\n".
    void eventReceived(const QString& data);
    void errorOccurred(const QString& message);
    void closed();
};

class ISseClientFactory {
public:
    virtual ~ISseClientFactory() = default;
    virtual std::shared_ptr<ISseClient> create() = 0;
};

// The event-stream client on QtNetwork.
class QtSseClient : public ISseClient {
    Q_OBJECT
public:
    explicit QtSseClient(std::shared_ptr<ITimerScheduler> timers, QObject* parent = nullptr);
    ~QtSseClient() override;
    void connectTo(Options options) override;
    // The name hides QObject::disconnect, so dropping signal connections through this type needs
    // the QObject:: qualifier.
    QCoro::Task<void> disconnect() override;

private:
    void open(const HeaderList& headers);
    void onReadyRead();
    void onFinished();
    void scheduleReconnect();
    void dispatchLine(const QByteArray& line);

    std::shared_ptr<ITimerScheduler> m_timers;
    QNetworkAccessManager* m_network = nullptr;
    // Turns null by itself once the reply is destroyed, so a reply deleted later by the event loop
    // leaves no dangling pointer here.
    QPointer<QNetworkReply> m_reply;
    Options m_options;
    bool m_stopped = true;
    bool m_connected = false;
    int m_attempts = 0;
    quint64 m_generation = 0;
    ITimerScheduler::Handle m_reconnectTimer = 0;
    QByteArray m_buffer;
    QStringList m_dataLines;
};

class QtSseClientFactory : public ISseClientFactory {
public:
    explicit QtSseClientFactory(std::shared_ptr<ITimerScheduler> timers) : m_timers(std::move(timers)) {}
    // The client gets no QObject parent, because the shared pointer is its owner and a parent
    // would delete it a second time.
    std::shared_ptr<ISseClient> create() override { return std::make_shared<QtSseClient>(m_timers); }

private:
    std::shared_ptr<ITimerScheduler> m_timers;
};
