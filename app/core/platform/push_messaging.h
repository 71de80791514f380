#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The visible part of a push message, when the sender gave it one.
struct PushNotificationPart {
    QString title;
    QString body;
    bool operator==(const PushNotificationPart&) const = default;
};

// A message as the push-messaging service delivers it: text keys to values, and maybe a visible part.
struct PushMessage {
    QVariantMap data;
    std::optional<PushNotificationPart> notification;
};

// The push-messaging service. Desktops here have none; every call then throws std::exception, and
// isAvailable() says so up front.
class IPushMessaging {
public:
    using TokenListener = std::function<void(QString token)>;
    using MessageListener = std::function<void(PushMessage message)>;

    virtual ~IPushMessaging() = default;
    virtual QCoro::Task<void> initialize() = 0;
    virtual bool isAvailable() const = 0;

    // Asks to show alerts, badges and sounds; answers the name of the resulting authorisation status.
    virtual QCoro::Task<QString> requestPermission() = 0;
    // Messages that arrive while the application is in front are shown with alert, badge and sound.
    virtual QCoro::Task<void> presentInForeground() = 0;
    // The device's current push token; empty when the service has none yet.
    virtual QCoro::Task<QString> token() = 0;
    // Listeners are kept for the life of the process.
    virtual void onTokenRefresh(TokenListener listener) = 0;
    virtual void onForegroundMessage(MessageListener listener) = 0;
    // A message whose notification the user tapped while the application was in the background.
    virtual void onMessageOpened(MessageListener listener) = 0;
    // The message whose notification launched the application, if any.
    virtual QCoro::Task<std::optional<PushMessage>> launchingMessage() = 0;
};
