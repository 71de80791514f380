#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Reply records of the upload endpoints. Readers throw DecodeError when "success" is missing or not a
// boolean, or when a value has the wrong kind; absent and null keys read as absent; numbers truncate.

struct UploadResponse {
    bool success = false;
    std::optional<qint64> mediaFileId;
    std::optional<QString> status;
    bool isDuplicate() const { return status == QStringLiteral("duplicate"); }
    static UploadResponse fromJson(const QJsonObject& json);
};

struct CreateSessionResponse {
    bool success = false;
    bool alreadyExists = false;
    std::optional<qint64> mediaFileId;
    std::optional<QString> status;
    std::optional<qint64> sessionId;
    std::optional<qint64> chunkSize;
    std::optional<qint64> totalChunks;
    std::optional<QList<qint64>> missingChunks;
    std::optional<qint64> expiresAt;
    static CreateSessionResponse fromJson(const QJsonObject& json);
};

struct SessionStatusResponse {
    bool success = false;
    std::optional<qint64> sessionId;
    std::optional<QString> status;
    std::optional<qint64> chunkSize;
    std::optional<qint64> totalChunks;
    std::optional<QList<qint64>> receivedChunks;
    std::optional<QList<qint64>> missingChunks;
    std::optional<qint64> expiresAt;
    bool isOpen() const { return status == QStringLiteral("open"); }
    static SessionStatusResponse fromJson(const QJsonObject& json);
};

struct ChunkResponse {
    bool success = false;
    std::optional<qint64> index;
    std::optional<qint64> receivedCount;
    std::optional<QList<qint64>> missingChunks;
    static ChunkResponse fromJson(const QJsonObject& json);
};

struct UploadQuotaResponse {
    bool success = false;
    std::optional<QString> context;
    std::optional<qint64> albumId;
    std::optional<qint64> quotaBytes;
    std::optional<qint64> usedBytes;
    std::optional<qint64> availableBytes;
    std::optional<qint64> incomingBytes;
    std::optional<bool> fits;
    static UploadQuotaResponse fromJson(const QJsonObject& json);
};

struct EditUploadResponse {
    bool success = false;
    std::optional<QString> mode;
    std::optional<qint64> editId;
    std::optional<qint64> versionNo;
    std::optional<qint64> mediaFileId;
    static EditUploadResponse fromJson(const QJsonObject& json);
};

// The bulk fingerprint check: fingerprint to status text ("missing" means the server no longer holds it).
using HashCheckResponse = QMap<QString, QString>;
HashCheckResponse hashCheckFromJson(const QJsonObject& json);
