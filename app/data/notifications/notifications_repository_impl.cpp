/*
 * Serves the domain's push settings interface from the HTTP api. The three methods differ just in
 * the api call they make, so each supplies it as a function and shares one path through run(),
 * which converts the answer to an entity and returns a Result.
 */
#include "data/notifications/notifications_repository_impl.h"

#include "core/error/make_request.h"

#include <functional>

namespace {
using Api = std::shared_ptr<NotificationsApi>;
using Send = std::function<QCoro::Task<PushSettingsResponse>(Api)>;

QCoro::Task<Result<PushSettingsEntity>> run(Api api, Send send) {
    // Captures by value, so the coroutine holds its own api pointer and send function.
    std::function<QCoro::Task<PushSettingsEntity>()> call = [api, send]() -> QCoro::Task<PushSettingsEntity> {
        auto task = send(api);
        const PushSettingsResponse response = co_await task;
        co_return response.toEntity();
    };
    co_return co_await makeRequest<PushSettingsEntity>(std::move(call));
}
} // namespace

QCoro::Task<Result<PushSettingsEntity>> NotificationsRepositoryImpl::getPushSettings() {
    Send send = [](Api api) { return api->getPushSettings(); };
    co_return co_await run(m_api, std::move(send));
}

QCoro::Task<Result<PushSettingsEntity>> NotificationsRepositoryImpl::updatePushSettings(QMap<QString, bool> settings) {
    // The map is copied into the lambda because the api is called later, inside run().
    Send send = [settings](Api api) { return api->updatePushSettings(settings); };
    co_return co_await run(m_api, std::move(send));
}

QCoro::Task<Result<PushSettingsEntity>> NotificationsRepositoryImpl::setMuted(bool muted) {
    Send send = [muted](Api api) { return api->setMuted(muted); };
    co_return co_await run(m_api, std::move(send));
}
