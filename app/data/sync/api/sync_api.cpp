/*
 * Talks to the sync endpoints: it uploads a file in one request or in chunks under a session,
 * checks hashes and quota, and uploads edits of existing media. A chunked upload starts with
 * createSession, sends its chunks under the session's id and ends with a complete or an abort
 * call. Each method fills an HttpRequest, awaits it and decodes the JSON object that comes back,
 * except the abort, which reads nothing. Parameters are taken by value, so they outlive every
 * suspension. Failures are not caught here and reach the caller as exceptions.
 */
#include "data/sync/api/sync_api.h"

namespace {

QByteArray number(qint64 v) {
    return QByteArray::number(v);
}

// Only an unset value is skipped: an id of 0 is still sent as "0".
void addOptional(QList<QPair<QByteArray, QByteArray>>& fields, const char* name,
                 const std::optional<qint64>& v) {
    if (v)
        fields.append({name, number(*v)});
}

// A set but empty text is likewise sent, as an empty field.
void addOptional(QList<QPair<QByteArray, QByteArray>>& fields, const char* name,
                 const std::optional<QString>& v) {
    if (v)
        fields.append({name, v->toUtf8()});
}

// Passes the path on without reading the file here. Both whole-file uploads use it, so their part
// carries the same name, "file".
HttpFilePart filePart(const QString& filePath) {
    return HttpFilePart::streamedFrom("file", filePath);
}

// The base of every call on an existing session: id 12 gives "/sync/uploads/12", to which the
// chunk and complete calls append their own part.
QString sessionPath(qint64 sessionId) {
    return QStringLiteral("/sync/uploads/%1").arg(sessionId);
}

} // namespace

// Converting to UTC first makes the text independent of the device's time zone: 14:30 at +02:00
// ends in "T12:30:00.000Z". An invalid date gives an empty text.
QString SyncApi::formatCreatedAt(const QDateTime& value) {
    return value.toUTC().toString(Qt::ISODateWithMs);
}

QCoro::Task<UploadResponse> SyncApi::uploadSingle(QString filePath, QString fileHash, QDateTime createdAt,
                                                  QString fileName, std::optional<qint64> albumId,
                                                  std::optional<QString> targetContext,
                                                  std::optional<qint64> familyId) {
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/sync/upload");
    request.formFiles.append(filePart(filePath));
    // This assignment replaces the whole list, so the optional fields have to be appended after
    // it.
    request.formFields = {{"file_hash", fileHash.toUtf8()},
                          {"created_at", formatCreatedAt(createdAt).toUtf8()},
                          {"file_name", fileName.toUtf8()}};
    addOptional(request.formFields, "album_id", albumId);
    addOptional(request.formFields, "target_context", targetContext);
    addOptional(request.formFields, "family_id", familyId);
    // Set on the requests that deliver content or complete an upload; the others keep the
    // request's default wait.
    request.answerTimeout = kStoreAnswerTimeout;
    co_return UploadResponse::fromJson(co_await sendForObject(std::move(request)));
}

// Carries no file bytes, only the description of what will follow: the total size and the size of
// a chunk, both in bytes, go out as decimal text. Album, context and family are settled here, as
// the later session calls do not send them.
QCoro::Task<CreateSessionResponse> SyncApi::createSession(QString fileHash, QString fileName,
                                                          QDateTime createdAt, qint64 totalSize,
                                                          qint64 chunkSize, std::optional<qint64> albumId,
                                                          std::optional<QString> targetContext,
                                                          std::optional<qint64> familyId) {
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/sync/uploads");
    request.formFields = {{"file_hash", fileHash.toUtf8()},
                          {"file_name", fileName.toUtf8()},
                          {"created_at", formatCreatedAt(createdAt).toUtf8()},
                          {"total_size", number(totalSize)},
                          {"chunk_size", number(chunkSize)}};
    addOptional(request.formFields, "album_id", albumId);
    addOptional(request.formFields, "target_context", targetContext);
    addOptional(request.formFields, "family_id", familyId);
    co_return CreateSessionResponse::fromJson(co_await sendForObject(std::move(request)));
}

// Sets no method, so the default of HttpRequest applies, as it does for the hash and quota
// queries.
QCoro::Task<SessionStatusResponse> SyncApi::getSession(qint64 sessionId) {
    HttpRequest request;
    request.path = sessionPath(sessionId);
    co_return SessionStatusResponse::fromJson(co_await sendForObject(std::move(request)));
}

// For a chunk already in memory. The raw bytes are the entire body, so the chunk's place is told
// by the path alone: session 12 and index 3 give "/sync/uploads/12/chunks/3".
QCoro::Task<ChunkResponse> SyncApi::uploadChunk(qint64 sessionId, qint64 index, QByteArray bytes) {
    HttpRequest request;
    request.method = "PUT";
    request.path = sessionPath(sessionId) + QStringLiteral("/chunks/%1").arg(index);
    request.body = std::move(bytes);
    request.contentType = "application/octet-stream";
    request.answerTimeout = kStoreAnswerTimeout;
    co_return ChunkResponse::fromJson(co_await sendForObject(std::move(request)));
}

// The same request as uploadChunk, but the body is named as a range of a file, so the caller need
// not load the chunk.
QCoro::Task<ChunkResponse> SyncApi::uploadChunkFromFile(qint64 sessionId, qint64 index, QString filePath,
                                                        qint64 offset, qint64 length) {
    HttpRequest request;
    request.method = "PUT";
    request.path = sessionPath(sessionId) + QStringLiteral("/chunks/%1").arg(index);
    request.bodyFilePath = std::move(filePath);
    // Offset and length are passed on unchecked and are not derived from the index. The caller
    // must keep all three in step with the chunk size given to createSession.
    request.bodyFileOffset = offset;
    request.bodyFileLength = length;
    request.contentType = "application/octet-stream";
    request.answerTimeout = kStoreAnswerTimeout;
    co_return ChunkResponse::fromJson(co_await sendForObject(std::move(request)));
}

// Sends no body: the session id alone tells which upload is to be finished. Edits finish through
// completeEditSession.
QCoro::Task<UploadResponse> SyncApi::completeSession(qint64 sessionId) {
    HttpRequest request;
    request.method = "POST";
    request.path = sessionPath(sessionId) + QStringLiteral("/complete");
    request.answerTimeout = kStoreAnswerTimeout;
    co_return UploadResponse::fromJson(co_await sendForObject(std::move(request)));
}

QCoro::Task<void> SyncApi::abortSession(qint64 sessionId) {
    HttpRequest request;
    request.method = "DELETE";
    request.path = sessionPath(sessionId);
    // The answer is dropped, so it is requested as bytes and need not be JSON.
    request.responseType = HttpResponseType::Bytes;
    co_await send(std::move(request));
}

QCoro::Task<HashCheckResponse> SyncApi::checkHashes(QStringList hashes) {
    HttpRequest request;
    request.path = QStringLiteral("/sync/check");
    // The key is repeated for each hash: two hashes give two "hashes[]" items, in list order. They
    // all travel in the address, so a long list makes a long address; an empty list sends no item
    // at all.
    for (const QString& hash : hashes)
        request.query.addQueryItem(QStringLiteral("hashes[]"), hash);
    co_return hashCheckFromJson(co_await sendForObject(std::move(request)));
}

// Asks about an upload before any of its data is sent. The optional values narrow the question and
// are left out when unset, while the incoming size is always included, even when it is 0.
QCoro::Task<UploadQuotaResponse> SyncApi::uploadQuota(std::optional<qint64> albumId,
                                                      std::optional<qint64> familyId, qint64 incomingBytes,
                                                      std::optional<QString> targetContext) {
    HttpRequest request;
    request.path = QStringLiteral("/sync/quota");
    if (targetContext)
        request.query.addQueryItem(QStringLiteral("target_context"), *targetContext);
    if (familyId)
        request.query.addQueryItem(QStringLiteral("family_id"), QString::number(*familyId));
    if (albumId)
        request.query.addQueryItem(QStringLiteral("album_id"), QString::number(*albumId));
    request.query.addQueryItem(QStringLiteral("incoming_bytes"), QString::number(incomingBytes));
    co_return UploadQuotaResponse::fromJson(co_await sendForObject(std::move(request)));
}

// Posts to the same path as uploadSingle; the "edit_of_media_id" field is what marks the file as
// an edit. It takes no album, context or family, and its answer is decoded as a different type.
QCoro::Task<EditUploadResponse> SyncApi::uploadEditSingle(QString filePath, QString fileHash,
                                                          QDateTime createdAt, QString fileName,
                                                          qint64 editOfMediaId) {
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/sync/upload");
    request.formFiles.append(filePart(filePath));
    request.formFields = {{"file_hash", fileHash.toUtf8()},
                          {"created_at", formatCreatedAt(createdAt).toUtf8()},
                          {"file_name", fileName.toUtf8()},
                          {"edit_of_media_id", number(editOfMediaId)}};
    request.answerTimeout = kStoreAnswerTimeout;
    co_return EditUploadResponse::fromJson(co_await sendForObject(std::move(request)));
}

// Shares its path with completeSession but adds a JSON body, which the caller builds and this
// method passes on unchanged. Calling the other one for an edit would send no body and decode the
// answer as a plain upload.
QCoro::Task<EditUploadResponse> SyncApi::completeEditSession(qint64 sessionId, QJsonObject body) {
    HttpRequest request;
    request.method = "POST";
    request.path = sessionPath(sessionId) + QStringLiteral("/complete");
    request.json = QJsonValue(body);
    request.answerTimeout = kStoreAnswerTimeout;
    co_return EditUploadResponse::fromJson(co_await sendForObject(std::move(request)));
}
