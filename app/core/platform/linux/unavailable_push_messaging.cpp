#include "core/platform/linux/unavailable_push_messaging.h"

#include <stdexcept>

QCoro::Task<void> UnavailablePushMessaging::initialize() {
    throw std::runtime_error("no push-messaging service is available on this desktop");
    co_return;
}
