/*
 * Uploads a rendered edit of a media item and reports the edit's id or a Failure. uploadEdit
 * hashes the file and sends it whole if small enough; larger files, or ones the server wants in
 * chunks, go to uploadChunked, which opens a session, sends the pieces and completes it. Both ways
 * end in the same success check. uploadChunked throws its errors and relies on the handlers of
 * uploadEdit to log and translate them.
 */
#include "data/photo_edit/photo_edit_repository_impl.h"

#include "core/error/make_request.h"
#include "core/services/app_logger.h"
#include "data/sync/api/sync_api.h"
#include "data/sync/services/file_hash_service.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace {
const QString kLogMessage = QStringLiteral("photo edit upload failed");

// A failure whose message is fixed for the callers (no HTTP status behind it).
class PhotoEditUploadError : public std::runtime_error {
public:
    // The message goes to the log and userMessage to the caller, who gets the general error text
    // if it is empty.
    explicit PhotoEditUploadError(const QString& message, const QString& userMessage = {})
        : std::runtime_error(message.toStdString())
        , m_userMessage(userMessage) {}
    const QString& userMessage() const { return m_userMessage; }

private:
    QString m_userMessage;
};
} // namespace

// Prefers the server's own "message" text. Without a response, a JSON object or a string under
// that key it falls back to the general mapping; an empty string is returned as it is.
QString PhotoEditRepositoryImpl::serverMessage(const TransportError& error) {
    if (error.response()) {
        const QJsonDocument doc = QJsonDocument::fromJson(error.response()->body);
        const QJsonValue message =
            doc.isObject() ? doc.object().value(QStringLiteral("message")) : QJsonValue();
        if (message.isString())
            return message.toString();
    }
    return mapTransportErrorToMessage(error);
}

// Status and wording must both fit: a 413 saying "Use Chunked upload" matches, a 413 "Quota
// exceeded" or a 500 that mentions chunks does not.
bool PhotoEditRepositoryImpl::asksForChunks(const TransportError& error) {
    if (error.statusCode() != 413)
        return false;
    const QString message = serverMessage(error).toLower();
    return message.contains(QLatin1String("chunk")) || message.contains(QLatin1String("large file"));
}

QCoro::Task<Result<PhotoEditResultEntity>> PhotoEditRepositoryImpl::uploadEdit(qint64 mediaId,
                                                                               QString filePath) {
    if (!QFileInfo(filePath).isFile())
        co_return Result<PhotoEditResultEntity>(
            Failure::withMessage(QStringLiteral("Rendered file not found")));
    auto api = m_api;
    auto hashes = m_hashes;
    auto logger = m_logger;
    try {
        Upload upload;
        upload.mediaId = mediaId;
        upload.path = filePath;
        auto hashing = hashes->sha256OfFile(filePath);
        upload.hash = co_await hashing;
        upload.size = QFileInfo(filePath).size();
        // Taken once, so a single attempt and a chunked one after it carry the same time.
        upload.createdAt = QDateTime::currentDateTimeUtc();
        upload.fileName = QFileInfo(filePath).fileName();

        EditUploadResponse reply;
        // A file of exactly kSingleUploadLimit bytes still goes whole.
        bool chunked = upload.size > kSingleUploadLimit;
        if (!chunked) {
            try {
                auto single = api->uploadEditSingle(upload.path, upload.hash, upload.createdAt,
                                                    upload.fileName, mediaId);
                reply = co_await single;
            } catch (const TransportError& error) {
                // C++ forbids co_await in a catch handler, so this one only sets the flag and the
                // chunked upload starts after it.
                if (!asksForChunks(error))
                    throw;
                chunked = true;
            }
        }
        if (chunked) {
            auto sending = uploadChunked(upload);
            reply = co_await sending;
        }
        // A refusal in a 200 answer is no saved edit.
        if (!reply.success)
            throw PhotoEditUploadError(QStringLiteral("the server answered \"success\": false"));
        co_return Result<PhotoEditResultEntity>(PhotoEditResultEntity{reply.editId});
    } catch (const TransportError& error) {
        if (logger)
            logger->exception(error.message(), {}, kLogMessage);
        Failure failure;
        failure.message = serverMessage(error);
        failure.statusCode = error.statusCode();
        if (error.response())
            failure.errorCode = errorCodeFromBody(error.response()->body);
        failure.cause = error.message();
        co_return Result<PhotoEditResultEntity>(std::move(failure));
    } catch (const PhotoEditUploadError& error) {
        // This handler must stay ahead of the one for std::exception, a base of this error, or
        // userMessage would be lost.
        if (logger)
            logger->error(kLogMessage, QString::fromUtf8(error.what()));
        co_return Result<PhotoEditResultEntity>(
            Failure::withMessage(error.userMessage().isEmpty() ? kUnexpectedError : error.userMessage()));
    } catch (const std::exception& error) {
        if (logger)
            logger->error(kLogMessage, QString::fromUtf8(error.what()));
    } catch (...) {
        if (logger)
            logger->error(kLogMessage, QStringLiteral("unknown error"));
    }
    co_return Result<PhotoEditResultEntity>(Failure::withMessage(kUnexpectedError));
}

QCoro::Task<EditUploadResponse> PhotoEditRepositoryImpl::uploadChunked(Upload upload) {
    auto api = m_api;
    auto creating =
        api->createSession(upload.hash, upload.fileName, upload.createdAt, upload.size, SyncApi::kChunkSize);
    const CreateSessionResponse session = co_await creating;
    if (!session.sessionId)
        throw PhotoEditUploadError(QStringLiteral("no session_id in the session reply"),
                                   QStringLiteral("Server did not return a session"));
    // The reply decides what is read from disk and sent: it is checked whole before the first byte.
    const qint64 chunkSize = session.chunkSize.value_or(SyncApi::kChunkSize);
    // This check must precede the division below, which a chunk size of zero would break.
    if (chunkSize <= 0 || chunkSize > kMaxChunkSize)
        throw PhotoEditUploadError(QStringLiteral("chunk_size %1 is out of range").arg(chunkSize));
    // Rounds up so that a partial last chunk counts: 25 bytes in chunks of 10 give (25 + 9) / 10 =
    // 3.
    const qint64 count = session.totalChunks.value_or((upload.size + chunkSize - 1) / chunkSize);
    QList<qint64> indices;
    // The server's list wins over the count. An empty list sends no chunk and goes straight to
    // completion.
    if (session.missingChunks) {
        indices = *session.missingChunks;
    } else {
        for (qint64 i = 0; i < count; ++i)
            indices.append(i);
    }
    // The last valid index is that of the chunk with the last byte, here 24 / 10 = 2. A server
    // total of 5 would therefore fail at index 3.
    for (const qint64 index : indices)
        if (index < 0 || index > (upload.size - 1) / chunkSize)
            throw PhotoEditUploadError(QStringLiteral("chunk %1 lies outside the file").arg(index));

    const qint64 sessionId = *session.sessionId;
    for (const qint64 index : indices) {
        const qint64 offset = index * chunkSize;
        // Cuts the last chunk at the end of the file: index 2 starts at 20 and gets min(25, 30) -
        // 20 = 5 bytes.
        const qint64 length = std::min(upload.size, offset + chunkSize) - offset;
        auto sending = api->uploadChunkFromFile(sessionId, index, upload.path, offset, length);
        co_await sending;
    }
    // createSession was given no media id, so the edit is tied to its media item only here.
    const QJsonObject body{{QStringLiteral("edit_of_media_id"), upload.mediaId}};
    auto completing = api->completeEditSession(sessionId, body);
    co_return co_await completing;
}
