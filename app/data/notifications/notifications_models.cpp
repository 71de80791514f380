/*
 * Converts push settings between JSON, wire records and the domain's entities. Reading is strict
 * about kinds but not about presence: a missing or null value takes its default, while a value of
 * another kind throws DecodeError and ends the reading of the whole answer. The category's "key"
 * is the exception, since it has no default.
 */
#include "data/notifications/notifications_models.h"

#include "core/network/http_types.h"

#include <QJsonArray>

namespace {
// QJsonObject::value() gives an undefined value for a missing key; an explicit null is treated the
// same.
bool absent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// Marked noreturn because the callers read the value right after the check, relying on never
// getting there with a wrong kind.
[[noreturn]] void wrongKind(const QString& key, const char* kind) {
    throw DecodeError(QStringLiteral("\"%1\" must be %2").arg(key, QLatin1String(kind)));
}

bool flagOr(const QJsonObject& json, const QString& key, bool fallback) {
    const QJsonValue value = json.value(key);
    if (absent(value))
        return fallback;
    // Nothing is coerced: 1 or "true" throws.
    if (!value.isBool())
        wrongKind(key, "true or false");
    return value.toBool();
}

QString textOr(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (absent(value))
        return {};
    if (!value.isString())
        wrongKind(key, "a text");
    return value.toString();
}
} // namespace

PushSettingModel PushSettingModel::fromJson(const QJsonObject& json) {
    const QJsonValue key = json.value(QStringLiteral("key"));
    // Undefined and null are not strings either, so a missing "key" fails here, without the
    // absent() test used for the other values.
    if (!key.isString())
        wrongKind(QStringLiteral("key"), "a text");
    PushSettingModel model;
    model.key = key.toString();
    model.label = textOr(json, QStringLiteral("label"));
    // A category without the flag counts as switched on, matching the member's own default.
    model.enabled = flagOr(json, QStringLiteral("enabled"), true);
    return model;
}

// Writes all three keys, defaults included, so fromJson reads back an equal record.
QJsonObject PushSettingModel::toJson() const {
    return {{QStringLiteral("key"), key}, {QStringLiteral("label"), label}, {QStringLiteral("enabled"), enabled}};
}

PushSettingsResponse PushSettingsResponse::fromJson(const QJsonObject& json) {
    PushSettingsResponse response;
    response.allMuted = flagOr(json, QStringLiteral("all_muted"), false);
    const QJsonValue items = json.value(QStringLiteral("items"));
    if (!absent(items)) {
        if (!items.isArray())
            wrongKind(QStringLiteral("items"), "a list");
        for (const QJsonValue& item : items.toArray()) {
            // One entry of another kind fails the whole list; it is not skipped.
            if (!item.isObject())
                wrongKind(QStringLiteral("items"), "a list of objects");
            response.items.append(PushSettingModel::fromJson(item.toObject()));
        }
    }
    return response;
}

QJsonObject PushSettingsResponse::toJson() const {
    QJsonArray list;
    for (const auto& item : items)
        list.append(item.toJson());
    return {{QStringLiteral("all_muted"), allMuted}, {QStringLiteral("items"), list}};
}

PushSettingsEntity PushSettingsResponse::toEntity() const {
    PushSettingsEntity entity;
    entity.allMuted = allMuted;
    for (const auto& item : items)
        entity.items.append(item.toEntity());
    return entity;
}
