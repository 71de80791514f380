/*
 * Stands in for push messaging where there is none. Callers should ask isAvailable() first: it is
 * the one method that does not throw, and it returns false.
 */
#pragma once

#include "core/platform/push_messaging.h"

// This desktop has no push-messaging service: every call throws.
class UnavailablePushMessaging : public IPushMessaging {
public:
    QCoro::Task<void> initialize() override;
    bool isAvailable() const override { return false; }
    QCoro::Task<QString> requestPermission() override;
    QCoro::Task<void> presentInForeground() override;
    QCoro::Task<QString> token() override;
    void onTokenRefresh(TokenListener listener) override;
    void onForegroundMessage(MessageListener listener) override;
    void onMessageOpened(MessageListener listener) override;
    QCoro::Task<std::optional<PushMessage>> launchingMessage() override;
};
