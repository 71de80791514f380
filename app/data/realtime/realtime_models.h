/*
 * Holds the wire forms of the realtime token, the progress and app update events and the job
 * states, with static fromJson readers that build them from JSON objects. The token answer and the
 * update event also convert to domain entities, which keeps the JSON key names out of the domain.
 */
#pragma once

#include "domain/realtime/realtime_entities.h"
#include "domain/services/app_update_event.h"

#include <QJsonObject>
#include <QList>

struct RealtimeTokenResponse {
    bool enabled = false;
    std::optional<QString> token;
    std::optional<QString> hub;
    std::optional<QString> topic;
    // Seconds since the epoch; toEntity turns them into a QDateTime.
    std::optional<qint64> exp;

    static RealtimeTokenResponse fromJson(const QJsonObject& json);
    RealtimeTokenEntity toEntity() const;
};

struct RealtimeProgressEvent {
    QString type;
    qint64 mediaFileId = 0;
    std::optional<QString> publicId;
    QString status;
    std::optional<qint64> at;

    static RealtimeProgressEvent fromJson(const QJsonObject& json);
    // "thumb" ends with done or failed, "transcode" with done or not_needed.
    bool isTerminal() const;
};

struct RealtimeAppUpdateEvent {
    QString platform;
    std::optional<QString> version;
    std::optional<QString> url;
    std::optional<QString> storeUrl;

    static RealtimeAppUpdateEvent fromJson(const QJsonObject& json);
    AppUpdateEvent toEntity() const { return AppUpdateEvent{platform, version, url, storeUrl}; }
};

struct JobStatusItem {
    qint64 mediaFileId = 0;
    std::optional<QString> publicId;
    QString status;
};

struct JobsStatusResponse {
    QList<JobStatusItem> items;
    static JobsStatusResponse fromJson(const QJsonObject& json);
};
