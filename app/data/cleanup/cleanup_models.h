#pragma once

#include "domain/cleanup/cleanup_entities.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <optional>

// The wire records of the clean-up review. Readers are strict: a value of the wrong JSON kind, a
// missing "id" or a "shot_at" that does not parse throws DecodeError, so the whole answer fails.

struct CleanupFile {
    qint64 id = 0;
    QString fileHash;
    QString fileType = QStringLiteral("image");
    qint64 width = 0;
    qint64 height = 0;
    qint64 fileSize = 0;
    std::optional<QDateTime> shotAt;
    double junkScore = 0;
    QStringList reasons;
    QString thumbUrl;
    QString previewUrl;

    static CleanupFile fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // `base` is the server's base address (ApiSettings.baseUri).
    CleanupFileEntity toEntity(const QUrl& base) const;
};

struct CleanupStackResponse {
    QList<CleanupFile> files;
    qint64 limit = 0;
    static CleanupStackResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    CleanupStackEntity toEntity(const QUrl& base) const;
};

struct CleanupStatsResponse {
    qint64 candidatesCount = 0;
    qint64 candidatesBytes = 0;
    qint64 reviewedKept = 0;
    qint64 reviewedTrashed = 0;
    qint64 potentialFreeBytes = 0;
    qint64 quotaUsed = 0;
    qint64 quotaTotal = 0;
    static CleanupStatsResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    CleanupStatsEntity toEntity() const;
};

struct CleanupDecideRequest {
    qint64 mediaId = 0;
    QString decision;
    std::optional<qint64> familyId;
    QJsonObject toJson() const; // "media_id", "decision", "ctx", "family_id" (left out for the personal store)
};

struct CleanupUndoRequest {
    qint64 mediaId = 0;
    std::optional<qint64> familyId;
    QJsonObject toJson() const;
};

struct CleanupMutationResponse {
    bool success = false;
    std::optional<CleanupStatsResponse> stats;
    static CleanupMutationResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// "personal" or "family".
QString cleanupContext(const std::optional<qint64>& familyId);
// An image address of a clean-up record made absolute: "" stays "", http(s) addresses stay as they
// are, anything else is resolved against the base address (RFC 3986 reference resolution).
QString cleanupAbsoluteUrl(const QString& address, const QUrl& base);
