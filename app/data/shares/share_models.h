#pragma once

#include "domain/shares/share_entities.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The wire records of the share endpoints. The readers are strict: a present value of the wrong JSON
// kind throws DecodeError and makes the whole answer unreadable; only "title" and "cover_thumb_url"
// read anything but a non-empty text as absent.

struct Share {
    qint64 id = 0;
    QString publicId;
    QString targetType = QStringLiteral("album");
    qint64 targetId = 0;
    bool hasPassword = false;
    bool allowDownload = true;
    qint64 viewCount = 0;
    qint64 createdAt = 0;
    QString shareUrl;
    std::optional<qint64> expiresAt; // whole seconds since the epoch
    std::optional<QString> title;
    std::optional<QString> coverThumbUrl;

    static Share fromJson(const QJsonObject& json);
};

struct SharesResponse {
    QList<Share> shares; // server order; a missing or null list is empty

    static SharesResponse fromJson(const QJsonObject& json);
};

namespace ShareMapper {
// Keeps neither the target id nor the creation time; the expiry in local time.
ShareEntity toEntity(const Share& share);
} // namespace ShareMapper

// The body of POST "/shares", keys in this order: "target_type", "target_id", "password" (only when
// not empty, as typed), "expires_at" (only with an expiry), "allow_download", "family_id" (only when set).
struct CreateShareRequest {
    QString targetType;
    qint64 targetId = 0;
    std::optional<QString> password;
    std::optional<qint64> expiresAt;
    bool allowDownload = true;
    std::optional<qint64> familyId;

    static CreateShareRequest from(const CreateShareParams& params);
    // Compact JSON with the keys in the order above (a QJsonObject would sort them).
    QByteArray toJsonBytes() const;
};
