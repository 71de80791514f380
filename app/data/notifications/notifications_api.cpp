/*
 * Reads and changes the push settings over HTTP. All three calls decode the same response record,
 * so a change hands back settings in the same form as a read.
 */
#include "data/notifications/notifications_api.h"

QCoro::Task<PushSettingsResponse> NotificationsApi::getPushSettings() {
    HttpRequest r = HttpRequest::to("GET", QStringLiteral("/notifications/push-settings"));
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return PushSettingsResponse::fromJson(json);
}

QCoro::Task<PushSettingsResponse> NotificationsApi::updatePushSettings(QMap<QString, bool> settings) {
    QJsonObject map;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        map.insert(it.key(), it.value());
    HttpRequest r = HttpRequest::to("PUT", QStringLiteral("/notifications/push-settings"));
    // The flags are nested one level down: a map of "news" to false is sent as {"settings":
    // {"news": false}}, and an empty map as {"settings": {}}.
    r.json = QJsonObject{{QStringLiteral("settings"), map}};
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return PushSettingsResponse::fromJson(json);
}

QCoro::Task<PushSettingsResponse> NotificationsApi::setMuted(bool muted) {
    HttpRequest r = HttpRequest::to("PUT", QStringLiteral("/notifications/mute"));
    r.json = QJsonObject{{QStringLiteral("muted"), muted}};
    const QJsonObject json = co_await sendForObject(std::move(r));
    co_return PushSettingsResponse::fromJson(json);
}
