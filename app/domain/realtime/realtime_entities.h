#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

struct RealtimeTokenEntity {
    bool enabled = false;
    QString token;
    QString hub;
    QString topic;
    std::optional<QDateTime> expiresAt;

    // Enabled, with a token, a hub and a topic; the expiry plays no part.
    bool isUsable() const { return enabled && !token.isEmpty() && !hub.isEmpty() && !topic.isEmpty(); }
};

struct JobStatusEntity {
    qint64 mediaFileId = 0;
    QString status;
};
