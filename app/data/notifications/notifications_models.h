#pragma once

#include "domain/notifications/push_settings_entities.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One category of an answer: "key" is required (a text), "label" defaults to empty, "enabled" to true.
struct PushSettingModel {
    QString key;
    QString label;
    bool enabled = true;

    // Throws DecodeError without a text "key" or with a value of the wrong kind.
    static PushSettingModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    PushSettingEntity toEntity() const { return {key, label, enabled}; }
};

// Every answer of the push settings endpoints.
struct PushSettingsResponse {
    bool allMuted = false;
    QList<PushSettingModel> items;

    static PushSettingsResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    PushSettingsEntity toEntity() const;
};
