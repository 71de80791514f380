/*
 * Answers a sync client's uploads, whole in one request or chunk by chunk through a session, and
 * its questions about hashes and quota. Both upload ways end in storeUpload, which checks family
 * rights, answers duplicates and otherwise hands the medium to standinAddSyncMedia for an id,
 * processing and the onStored hook. An upload that names an edited medium goes to standinStoreEdit
 * instead. All handlers share one StandinSyncStore in the server's state, and most look things up
 * there by account, so one caller's media and sessions stay unseen by another. A session has to be
 * opened, filled with every chunk and then completed, in that order.
 */
#include "standin_sync.h"

#include "standin_auth.h"
#include "standin_families.h"
#include "standin_form.h"
#include "standin_media_store.h"
#include "standin_photo_edits.h"
#include "standin_realtime.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// JSON numbers are written as doubles here, which hold whole numbers exactly up to 2^53, far above
// the chunk indices listed with this.
QJsonArray toArray(const QList<qint64>& values) {
    QJsonArray out;
    for (qint64 v : values)
        out.append(double(v));
    return out;
}

// Parts that carry a file name are left out, so a file's bytes never turn up as a text field. If a
// name occurs twice, the later part wins, because insert replaces the value.
QHash<QString, QString> textFields(const QList<StandinFormPart>& parts) {
    QHash<QString, QString> out;
    for (const StandinFormPart& p : parts)
        if (p.fileName.isEmpty())
            out.insert(QString::fromUtf8(p.name), QString::fromUtf8(p.body));
    return out;
}

// An absent field and one that is not a number both give nullopt, so a bad id reads as no id at
// all. "12" gives 12, "abc" gives nullopt, and "0" gives a present 0.
std::optional<qint64> optionalId(const QHash<QString, QString>& fields, const QString& key) {
    if (!fields.contains(key))
        return std::nullopt;
    bool ok = false;
    const qint64 v = fields.value(key).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// The digits come out in lower case, and the hashes are compared as plain strings, so a client has
// to declare its hash in lower case too.
QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// An account without an entry, or with a quota of 0, has no limit. Filling the quota exactly is
// allowed: with a quota of 100 and 60 used, 40 more bytes fit and 41 do not.
bool overQuota(const StandinSyncStore& store, qint64 accountId, qint64 incoming) {
    const auto quota = store.quotaBytes.find(accountId);
    return quota != store.quotaBytes.end() && *quota > 0 && store.usedBytes(accountId) + incoming > *quota;
}

StandinReply quotaRefusal() {
    return StandinReply::error(413, QStringLiteral("QUOTA_EXCEEDED"),
                               QStringLiteral("Storage quota exceeded"));
}

// Stores the medium unless the account already holds its content; answers the reply of the upload.
StandinReply storeUpload(StandinServer& server, StandinSyncMedia media) {
    // The family check comes before the duplicate lookup, so a caller outside the family gets 404
    // even for content the account already holds. Media without a family skip the check.
    auto& store = server.state<StandinSyncStore>();
    // Into a family only for its members whose role may upload this kind of file.
    if (media.familyId) {
        // An empty role means the account is no member. That is answered like an unknown family,
        // so the reply does not tell whether the family exists.
        const auto role = server.state<StandinFamiliesStore>().roleOf(*media.familyId, media.accountId);
        if (!role)
            return StandinReply::error(404, QStringLiteral("FAMILY_NOT_FOUND"),
                                       QStringLiteral("Family not found"));
        // The right is picked by the file name alone; the content is not looked at.
        const QString right = standinIsVideoName(media.fileName) ? QStringLiteral("upload_video")
                                                                 : QStringLiteral("upload_photo");
        if (!server.state<StandinFamiliesStore>().roleAllows(*role, right))
            return StandinReply::error(403, QStringLiteral("FORBIDDEN"),
                                       QStringLiteral("Your role may not upload"));
    }
    if (const StandinSyncMedia* existing = store.byHash(media.accountId, media.hash))
        return StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                              {QStringLiteral("media_file_id"), double(existing->id)},
                                              {QStringLiteral("status"), QStringLiteral("duplicate")}});
    // Only new content gets this far, so processing and the onStored hook do not run for a
    // duplicate.
    const qint64 id = standinAddSyncMedia(server, media);
    return StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                          {QStringLiteral("media_file_id"), double(id)},
                                          {QStringLiteral("status"), QStringLiteral("stored")}});
}

// The reply for a new, resumed or queried session. Of three chunks with 0 and 2 stored,
// received_chunks is [0, 2] and missing_chunks is [1]. Once the chunks are cleared by an abort or
// a completion, every index reads as missing again, so status has to be read first.
QJsonObject sessionJson(const StandinUploadSession& s) {
    QJsonObject out{{QStringLiteral("success"), true},
                    {QStringLiteral("session_id"), double(s.id)},
                    {QStringLiteral("status"), s.status},
                    {QStringLiteral("chunk_size"), double(s.chunkSize)},
                    {QStringLiteral("total_chunks"), double(s.totalChunks)},
                    {QStringLiteral("received_chunks"), toArray(s.chunks.keys())},
                    {QStringLiteral("missing_chunks"), toArray(s.missing())}};
    return out;
}

} // namespace

// Walks the indices from 0 to totalChunks - 1, so the list is in ascending order and empty exactly
// when the session can be completed.
QList<qint64> StandinUploadSession::missing() const {
    QList<qint64> out;
    for (qint64 i = 0; i < totalChunks; ++i)
        if (!chunks.contains(i))
            out.append(i);
    return out;
}

// Writes the pieces one after another into a file named by the hash and answers its path. An empty
// path means nothing was kept, either because verifying is off or because the disk failed; callers
// go on with the upload in both cases.
QString StandinSyncStore::keepContent(const QString& hash, const QList<QByteArray>& pieces) {
    if (!verifyContent)
        return {};
    // The directory is made on first use, so a server that keeps nothing leaves none behind.
    // QTemporaryDir deletes it with its files when the last owner goes.
    if (!m_contentDir)
        m_contentDir =
            std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillane-standin-XXXXXX"));
    // The hash was checked against the bytes, so it is a safe file name.
    const QString path = m_contentDir->filePath(hash);
    // Accounts that send the same content share one file. Truncate makes a repeated upload rewrite
    // it instead of appending to it.
    QFile file(path);
    if (!m_contentDir->isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    for (const QByteArray& piece : pieces)
        if (file.write(piece) != piece.size())
            return {};
    return path;
}

// Summed anew on each call instead of kept as a counter, so a deleted medium frees its space at
// once. Chunks of open sessions are not counted.
qint64 StandinSyncStore::usedBytes(qint64 accountId) const {
    qint64 sum = 0;
    for (const StandinSyncMedia& m : media)
        if (m.accountId == accountId)
            sum += m.sizeBytes;
    return sum;
}

// Matches on account and hash only, whatever the album, family or context. The pointer leads into
// the media hash, so use it before anything is inserted or removed there.
const StandinSyncMedia* StandinSyncStore::byHash(qint64 accountId, const QString& hash) const {
    for (const StandinSyncMedia& m : media)
        if (m.accountId == accountId && m.hash == hash)
            return &m;
    return nullptr;
}

// Does not look for duplicates or at the quota; the upload handlers do that beforehand. Any id set
// by the caller is replaced.
qint64 standinAddSyncMedia(StandinServer& server, StandinSyncMedia media) {
    auto& store = server.state<StandinSyncStore>();
    // One id space with every other medium of the server.
    media.id = server.state<StandinMediaStore>().reserveId();
    // The medium goes into the store before processing is scheduled and the hook runs, so both can
    // already find it by its id.
    store.media.insert(media.id, media);
    standinScheduleProcessing(server, media.accountId, media.id);
    // The hook gets this function's own copy, not the stored entry, so it may change the store
    // without the reference going stale.
    if (store.onStored)
        store.onStored(server, media);
    return media.id;
}

// The medium leaves both stores, but the answer tells only whether the sync store held it.
// Afterwards usedBytes is lower and the same content can be uploaded again as new.
bool standinDeleteSyncMedia(StandinServer& server, qint64 mediaId) {
    server.state<StandinMediaStore>().remove(mediaId);
    return server.state<StandinSyncStore>().media.remove(mediaId) > 0;
}

// There is room for one sink: a second call replaces the first, and an empty function turns the
// hook off.
void standinOnSyncStored(StandinServer& server,
                         std::function<void(StandinServer&, const StandinSyncMedia&)> sink) {
    server.state<StandinSyncStore>().onStored = std::move(sink);
}

namespace {
// The session named by the path, when it belongs to the caller.
StandinUploadSession* ownSession(StandinSyncStore& store, const StandinRequest& request,
                                 const StandinAccount& account) {
    // An id that is not a number reads as 0 and finds nothing, since session ids start at 1.
    // Another account's session gives nullptr like an unknown one, so both get the same 404. The
    // pointer holds only until the sessions hash changes.
    auto it = store.sessions.find(request.params.value(QStringLiteral("id")).toLongLong());
    return it == store.sessions.end() || it->accountId != account.id ? nullptr : &*it;
}

StandinReply noSuchSession() {
    return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such session"));
}
} // namespace

void registerSyncRoutes(StandinServer& server) {
    // The handlers run long after this function has returned, so they copy this pointer. The
    // server has to outlive its routes.
    StandinServer* s = &server;

    server.route("POST", QStringLiteral("/sync/upload"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinSyncStore>();
                     const QList<StandinFormPart> parts = standinFormParts(request);
                     const QHash<QString, QString> fields = textFields(parts);
                     // The file has to be in a part named "file" that carries a file name. If
                     // there are several, the last one is taken.
                     const StandinFormPart* file = nullptr;
                     for (const StandinFormPart& p : parts)
                         if (p.name == "file" && !p.fileName.isEmpty())
                             file = &p;
                     if (!file || !fields.contains(QStringLiteral("file_hash")))
                         return StandinReply::error(400, QStringLiteral("BAD_REQUEST"),
                                                    QStringLiteral("file and file_hash are required"));
                     // Checked before hashing, so an oversized body costs no digest. A body of
                     // exactly the limit passes.
                     if (store.singleUploadLimit && file->body.size() > *store.singleUploadLimit)
                         return StandinReply::error(413, QStringLiteral("PAYLOAD_TOO_LARGE"),
                                                    store.singleUploadLimitMessage);
                     // Without verifying (benchmarks) the declared hash is taken as it stands.
                     const QString hash = store.verifyContent ? sha256Hex(file->body)
                                                              : fields.value(QStringLiteral("file_hash"));
                     // With verifying off, both sides are the declared hash and the check always
                     // passes.
                     if (hash != fields.value(QStringLiteral("file_hash")))
                         return StandinReply::error(400, QStringLiteral("HASH_MISMATCH"),
                                                    QStringLiteral("File hash does not match the content"));
                     // A new version of a medium the caller holds, not a medium of its own.
                     if (fields.contains(QStringLiteral("edit_of_media_id")))
                         return standinStoreEdit(*s, account, fields.value(QStringLiteral("edit_of_media_id")),
                                                 store.keepContent(hash, {file->body}), file->body.size());
                     // Content the account already holds is let through even when the quota is
                     // full, because storeUpload will answer "duplicate" and add no bytes.
                     if (!store.byHash(account.id, hash) && overQuota(store, account.id, file->body.size()))
                         return quotaRefusal();
                     StandinSyncMedia media;
                     media.accountId = account.id;
                     media.hash = hash;
                     media.sizeBytes = file->body.size();
                     media.fileName = fields.value(QStringLiteral("file_name"));
                     media.createdAt = fields.value(QStringLiteral("created_at"));
                     media.albumId = optionalId(fields, QStringLiteral("album_id"));
                     media.familyId = optionalId(fields, QStringLiteral("family_id"));
                     // Set only when the client sent the field; otherwise the default "personal"
                     // from the struct stays.
                     if (fields.contains(QStringLiteral("target_context")))
                         media.targetContext = fields.value(QStringLiteral("target_context"));
                     // Written before storeUpload decides. For a duplicate this only rewrites the
                     // same bytes under the same name.
                     media.contentPath = store.keepContent(hash, {file->body});
                     return storeUpload(*s, media);
                 }));

    server.route("POST", QStringLiteral("/sync/uploads"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     // The order of answers matters: held content first, then the quota, then an
                     // open session to resume, and only then a new one.
                     auto& store = s->state<StandinSyncStore>();
                     const QHash<QString, QString> fields = textFields(standinFormParts(request));
                     const QString hash = fields.value(QStringLiteral("file_hash"));
                     const qint64 total = fields.value(QStringLiteral("total_size")).toLongLong();
                     qint64 chunk = fields.value(QStringLiteral("chunk_size")).toLongLong();
                     if (hash.isEmpty() || total < 0)
                         return StandinReply::error(400, QStringLiteral("BAD_REQUEST"),
                                                    QStringLiteral("file_hash and total_size are required"));
                     // No session is opened for held content, so the client can skip the transfer
                     // altogether.
                     if (const StandinSyncMedia* existing = store.byHash(account.id, hash))
                         return StandinReply::json(
                             QJsonObject{{QStringLiteral("success"), true},
                                         {QStringLiteral("already_exists"), true},
                                         {QStringLiteral("media_file_id"), double(existing->id)}});
                     // Tested against the declared total before any chunk arrives, so a file that
                     // is too large is refused before it is sent.
                     if (overQuota(store, account.id, total))
                         return quotaRefusal();
                     // Lays sessionReplyPatch over the reply, and a patched key replaces one of
                     // the same name. Only the reply changes: the stored session keeps its true
                     // values, which the later chunk checks go by.
                     const auto patched = [&store](QJsonObject reply) {
                         for (auto it = store.sessionReplyPatch.begin(); it != store.sessionReplyPatch.end(); ++it)
                             reply.insert(it.key(), it.value());
                         return StandinReply::json(reply);
                     };
                     // The same file again resumes the open session it started.
                     for (const StandinUploadSession& open : std::as_const(store.sessions))
                         if (open.accountId == account.id && open.hash == hash && open.totalSize == total &&
                             open.status == QLatin1String("open"))
                             return patched(sessionJson(open));
                     // The server's fixed size wins over the client's wish. It counts for new
                     // sessions only; a resumed one above keeps the size its chunks were cut to.
                     if (store.fixedChunkSize)
                         chunk = *store.fixedChunkSize;
                     // Covers a chunk_size that is absent, unreadable or not positive, and keeps
                     // the division below from dividing by zero. The default is 5 MiB.
                     if (chunk <= 0)
                         chunk = 5 * 1024 * 1024;
                     StandinUploadSession session;
                     session.id = store.nextSessionId++;
                     session.accountId = account.id;
                     session.hash = hash;
                     session.fileName = fields.value(QStringLiteral("file_name"));
                     session.createdAt = fields.value(QStringLiteral("created_at"));
                     session.totalSize = total;
                     session.chunkSize = chunk;
                     // Rounds up: 10 bytes in chunks of 4 give (10 + 3) / 4 = 3 chunks, and 8
                     // bytes give 2. An empty file would give 0, so it is raised to one chunk of
                     // zero bytes, which the client still has to put.
                     session.totalChunks = std::max<qint64>(1, (total + chunk - 1) / chunk);
                     session.albumId = optionalId(fields, QStringLiteral("album_id"));
                     session.familyId = optionalId(fields, QStringLiteral("family_id"));
                     if (fields.contains(QStringLiteral("target_context")))
                         session.targetContext = fields.value(QStringLiteral("target_context"));
                     store.sessions.insert(session.id, session);
                     return patched(sessionJson(session));
                 }));

    server.route("GET", QStringLiteral("/sync/uploads/{id}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinSyncStore>();
                     // Closed sessions are answered as well, since entries stay in the store after
                     // an abort or a completion.
                     StandinUploadSession* it = ownSession(store, request, account);
                     if (!it)
                         return noSuchSession();
                     return StandinReply::json(sessionJson(*it));
                 }));

    server.route("DELETE", QStringLiteral("/sync/uploads/{id}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinSyncStore>();
                     StandinUploadSession* it = ownSession(store, request, account);
                     if (!it)
                         return noSuchSession();
                     // The entry stays with its new status and only the bytes are freed. Later
                     // chunk puts and completions then get 410 instead of 404.
                     it->status = QStringLiteral("aborted");
                     it->chunks.clear();
                     return StandinReply::empty(204);
                 }));

    server.route("PUT", QStringLiteral("/sync/uploads/{id}/chunks/{index}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinSyncStore>();
                     StandinUploadSession* it = ownSession(store, request, account);
                     if (!it)
                         return noSuchSession();
                     // Chunks were cleared when the session closed, so a late put must not start
                     // filling it again.
                     if (it->status != QStringLiteral("open"))
                         return StandinReply::error(410, QStringLiteral("GONE"),
                                                    QStringLiteral("Session is closed"));
                     const qint64 index = request.params.value(QStringLiteral("index")).toLongLong();
                     // Keeps the index within 0 to totalChunks - 1. The size calculation below
                     // relies on this, as a higher index would give a negative remainder.
                     if (index < 0 || index >= it->totalChunks)
                         return StandinReply::error(400, QStringLiteral("UPLOAD_CHUNK_OUT_OF_WINDOW"),
                                                    QStringLiteral("Chunk index out of window"));
                     // remove answers true only if the index was in the set, so asking also uses
                     // up that one conflict. While conflictAllChunks is set, the set is not
                     // touched. A refused chunk is not stored and stays in the missing list.
                     if (store.conflictAllChunks || store.conflictOnceChunks.remove(index))
                         return StandinReply::error(409, QStringLiteral("UPLOAD_CHUNK_CONFLICT"),
                                                    QStringLiteral("Chunk conflicts with the stored one"));
                     // Every chunk is full size except the last, which holds the rest. With 10
                     // bytes in chunks of 4, index 2 expects min(4, 10 - 8) = 2 bytes.
                     const qint64 expected = std::min(it->chunkSize, it->totalSize - index * it->chunkSize);
                     if (request.body.size() != expected)
                         return StandinReply::error(400, QStringLiteral("UPLOAD_CHUNK_SIZE_MISMATCH"),
                                                    QStringLiteral("Chunk size mismatch"));
                     // A second put of the same index replaces the bytes, so received_count counts
                     // distinct chunks, while chunkPuts also counts the repeats.
                     it->chunks.insert(index, request.body);
                     ++it->chunkPuts;
                     return StandinReply::json(
                         QJsonObject{{QStringLiteral("success"), true},
                                     {QStringLiteral("index"), double(index)},
                                     {QStringLiteral("received_count"), double(it->chunks.size())},
                                     {QStringLiteral("missing_chunks"), toArray(it->missing())}});
                 }));

    server.route(
        "POST", QStringLiteral("/sync/uploads/{id}/complete"),
        standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
            auto& store = s->state<StandinSyncStore>();
            StandinUploadSession* it = ownSession(store, request, account);
            if (!it)
                return noSuchSession();
            if (it->status != QStringLiteral("open"))
                return StandinReply::error(410, QStringLiteral("GONE"), QStringLiteral("Session is closed"));
            // The session stays open, so the client can send what is missing and complete again.
            if (!it->missing().isEmpty())
                return StandinReply::json(QJsonObject{{QStringLiteral("message"),
                                                       QStringLiteral("Chunks missing: upload them first")}},
                                          400);
            QCryptographicHash digest(QCryptographicHash::Sha256);
            qint64 size = 0;
            // QMap iterates by ascending key, so the digest sees the chunks in file order whatever
            // order they arrived in. As each chunk was checked on arrival, size adds up to the
            // declared total.
            for (const QByteArray& chunk : it->chunks) {
                if (store.verifyContent)
                    digest.addData(chunk);
                size += chunk.size();
            }
            const QString hash =
                store.verifyContent ? QString::fromLatin1(digest.result().toHex()) : it->hash;
            // Nothing has been changed yet: the session stays open with its chunks, so a wrong one
            // can be replaced and completion tried again.
            if (hash != it->hash)
                return StandinReply::json(
                    QJsonObject{{QStringLiteral("message"), QStringLiteral("File hash does not match")}},
                    400);
            // Closed before the medium is stored, so a repeated completion gets 410. This holds
            // too when storeUpload then refuses the medium for its family.
            it->status = QStringLiteral("completed");
            const QString kept =
                store.verifyContent ? store.keepContent(hash, it->chunks.values()) : QString();
            // Frees the memory only after keepContent has read the chunks; from here on only the
            // kept file, if any, has the bytes.
            it->chunks.clear();
            // The mere presence of the key makes this an edit. A value that is not a whole number,
            // null included, becomes -1, so it is still passed on as an edit and not stored as a
            // medium of its own. The id goes on as text, as in the single upload.
            const QJsonValue editOf = request.object().value(QStringLiteral("edit_of_media_id"));
            if (!editOf.isUndefined())
                return standinStoreEdit(*s, account, QString::number(editOf.toInteger(-1)), kept, size);
            StandinSyncMedia media;
            media.contentPath = kept;
            media.accountId = account.id;
            media.hash = hash;
            media.sizeBytes = size;
            media.fileName = it->fileName;
            media.createdAt = it->createdAt;
            media.albumId = it->albumId;
            media.targetContext = it->targetContext;
            media.familyId = it->familyId;
            // The one field that tells a medium from a session apart from one sent in a single
            // upload.
            media.viaSession = true;
            return storeUpload(*s, media);
        }));

    server.route("GET", QStringLiteral("/sync/check"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinSyncStore>();
                     QJsonObject out;
                     // The parameter is repeated once per hash. A hash asked twice gives one key,
                     // and no hashes give an empty object.
                     for (const QString& hash : request.query.allQueryItemValues(QStringLiteral("hashes[]")))
                         out.insert(hash, store.byHash(account.id, hash) ? QStringLiteral("exists")
                                                                         : QStringLiteral("missing"));
                     return StandinReply::json(out);
                 }));

    server.route("GET", QStringLiteral("/sync/quota"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinSyncStore>();
                     // An absent quota reads as 0, which means no limit: available_bytes is then 0
                     // although fits is true, so fits is the value to go by. With a quota of 100
                     // and 130 used, available_bytes is 0, not -30.
                     const qint64 quota = store.quotaBytes.value(account.id, 0);
                     const qint64 used = store.usedBytes(account.id);
                     // Without the parameter this is 0, and fits then tells whether the account is
                     // within its quota right now. The limit is the same as in overQuota: exactly
                     // full still fits.
                     const qint64 incoming =
                         request.query.queryItemValue(QStringLiteral("incoming_bytes")).toLongLong();
                     QJsonObject out{
                         {QStringLiteral("success"), true},
                         {QStringLiteral("quota_bytes"), double(quota)},
                         {QStringLiteral("used_bytes"), double(used)},
                         {QStringLiteral("available_bytes"), double(std::max<qint64>(0, quota - used))},
                         {QStringLiteral("incoming_bytes"), double(incoming)},
                         {QStringLiteral("fits"), quota <= 0 || used + incoming <= quota}};
                     if (request.query.hasQueryItem(QStringLiteral("target_context")))
                         out.insert(QStringLiteral("context"),
                                    request.query.queryItemValue(QStringLiteral("target_context")));
                     return StandinReply::json(out);
                 }));

    server.route("POST", QStringLiteral("/media/check-hash"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinSyncStore>();
                     const QJsonObject body = request.object();
                     const QString hash = body.value(QStringLiteral("sha256")).toString();
                     const QString context = body.value(QStringLiteral("target_context")).toString();
                     bool exists = false;
                     // Stricter than byHash, as the context has to match too: content held as
                     // "personal" does not exist for a question about another context.
                     for (const StandinSyncMedia& m : store.media)
                         if (m.accountId == account.id && m.hash == hash && m.targetContext == context)
                             exists = true;
                     return StandinReply::json(QJsonObject{{QStringLiteral("exists"), exists}});
                 }));

    // A plain byte sink without sign-in: the reference that upload measurements compare against.
    server.route("POST", QStringLiteral("/sink"), [s](const StandinRequest& request) {
        auto& store = s->state<StandinSyncStore>();
        // The total grows over all requests, while the reply counts this body only. The bytes
        // themselves are not stored.
        store.sinkBytes += request.body.size();
        return StandinReply::json(QJsonObject{{QStringLiteral("received"), double(request.body.size())}});
    });
}
