#pragma once

#include "core/network/api_base.h"
#include "data/sync/api/sync_models.h"

#include <QDateTime>

#include <chrono>

// The server's upload endpoints under "/sync". Stateless: no retries, no interpretation of errors;
// failures arrive as TransportError (HTTP and transport) or DecodeError (a reply that breaks the rules).
class SyncApi : public ApiBase {
public:
    static constexpr qint64 kChunkSize = 5 * 1024 * 1024;
    // How long the server may work on a whole upload (storing a file, assembling a session's
    // chunks) before it answers; bytes in flight keep the HTTP layer's inactivity limit.
    static constexpr std::chrono::minutes kStoreAnswerTimeout{10};

    SyncApi(std::shared_ptr<IHttpClient> client, QString baseUrl)
        : ApiBase(std::move(client), std::move(baseUrl)) {}
    virtual ~SyncApi() = default;

    virtual QCoro::Task<UploadResponse> uploadSingle(QString filePath, QString fileHash, QDateTime createdAt,
                                                     QString fileName, std::optional<qint64> albumId = {},
                                                     std::optional<QString> targetContext = {},
                                                     std::optional<qint64> familyId = {});
    virtual QCoro::Task<CreateSessionResponse>
    createSession(QString fileHash, QString fileName, QDateTime createdAt, qint64 totalSize, qint64 chunkSize,
                  std::optional<qint64> albumId = {}, std::optional<QString> targetContext = {},
                  std::optional<qint64> familyId = {});
    virtual QCoro::Task<SessionStatusResponse> getSession(qint64 sessionId);
    virtual QCoro::Task<ChunkResponse> uploadChunk(qint64 sessionId, qint64 index, QByteArray bytes);
    // The same transfer with the chunk streamed from a region of the file, never held in memory.
    virtual QCoro::Task<ChunkResponse> uploadChunkFromFile(qint64 sessionId, qint64 index, QString filePath,
                                                           qint64 offset, qint64 length);
    virtual QCoro::Task<UploadResponse> completeSession(qint64 sessionId);
    virtual QCoro::Task<void> abortSession(qint64 sessionId);
    virtual QCoro::Task<HashCheckResponse> checkHashes(QStringList hashes);
    virtual QCoro::Task<UploadQuotaResponse> uploadQuota(std::optional<qint64> albumId,
                                                         std::optional<qint64> familyId, qint64 incomingBytes,
                                                         std::optional<QString> targetContext);
    virtual QCoro::Task<EditUploadResponse> uploadEditSingle(QString filePath, QString fileHash,
                                                             QDateTime createdAt, QString fileName,
                                                             qint64 editOfMediaId);
    virtual QCoro::Task<EditUploadResponse> completeEditSession(qint64 sessionId, QJsonObject body);

    // Creation times go out in UTC, ISO-8601, ending in "Z".
    static QString formatCreatedAt(const QDateTime& value);
};
