/*
 * Answers each messaging request by throwing the same error. The coroutine methods deliver it when
 * their task is awaited, while the three listener methods throw straight at the caller.
 */
#include "core/platform/linux/unavailable_push_messaging.h"

#include <stdexcept>

namespace {
[[noreturn]] void unavailable() {
    throw std::runtime_error("no push-messaging service is available on this desktop");
}
} // namespace

QCoro::Task<void> UnavailablePushMessaging::initialize() {
    unavailable();
    // Never reached, but it makes the function a coroutine; without it the error would leave the
    // call itself instead of the awaited task.
    co_return;
}

QCoro::Task<QString> UnavailablePushMessaging::requestPermission() {
    unavailable();
    co_return QString();
}

QCoro::Task<void> UnavailablePushMessaging::presentInForeground() {
    unavailable();
    co_return;
}

QCoro::Task<QString> UnavailablePushMessaging::token() {
    unavailable();
    co_return QString();
}

void UnavailablePushMessaging::onTokenRefresh(TokenListener) { unavailable(); }
void UnavailablePushMessaging::onForegroundMessage(MessageListener) { unavailable(); }
void UnavailablePushMessaging::onMessageOpened(MessageListener) { unavailable(); }

QCoro::Task<std::optional<PushMessage>> UnavailablePushMessaging::launchingMessage() {
    unavailable();
    co_return std::nullopt;
}
