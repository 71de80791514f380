#pragma once

#include "core/platform/push_messaging.h"

// This desktop has no push-messaging service.
class UnavailablePushMessaging : public IPushMessaging {
public:
    QCoro::Task<void> initialize() override;
    bool isAvailable() const override { return false; }
};
