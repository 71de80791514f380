#pragma once

#include "domain/photo_edit/photo_edit_repository.h"

#include <QDateTime>

#include <memory>

class IAppLogger;
class IFileHashService;
class SyncApi;
struct EditUploadResponse;
class TransportError;

// The edit goes through the backup engine's upload endpoints: one multipart request up to
// kSingleUploadLimit, an upload session in 5 MiB chunks above it (or when the server refuses the
// single request as too large and points at sessions). No state between calls, no retry.
class PhotoEditRepositoryImpl : public IPhotoEditRepository {
public:
    static constexpr qint64 kSingleUploadLimit = 15 * 1024 * 1024;
    // The largest chunk a session reply may ask for; the same bound as the upload engine's.
    static constexpr qint64 kMaxChunkSize = 64 * 1024 * 1024;

    PhotoEditRepositoryImpl(std::shared_ptr<SyncApi> api, std::shared_ptr<IFileHashService> hashes,
                            std::shared_ptr<IAppLogger> logger)
        : m_api(std::move(api))
        , m_hashes(std::move(hashes))
        , m_logger(std::move(logger)) {}

    QCoro::Task<Result<PhotoEditResultEntity>> uploadEdit(qint64 mediaId, QString filePath) override;

    // The body's "message" when it is a text, else the transport error's text for the user.
    static QString serverMessage(const TransportError& error);
    // A 413 whose message points at upload sessions.
    static bool asksForChunks(const TransportError& error);

private:
    struct Upload {
        qint64 mediaId = 0;
        QString path;
        QString hash;
        qint64 size = 0;
        QDateTime createdAt;
        QString fileName;
    };
    QCoro::Task<EditUploadResponse> uploadChunked(Upload upload);

    std::shared_ptr<SyncApi> m_api;
    std::shared_ptr<IFileHashService> m_hashes;
    std::shared_ptr<IAppLogger> m_logger;
};
