#pragma once

#include "standin_server.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// One medium the stand-in holds, with the SHA-256 of the bytes it really received.
struct StandinSyncMedia {
    qint64 id = 0;
    qint64 accountId = 0;
    QString hash;
    qint64 sizeBytes = 0;
    QString fileName;
    QString createdAt;
    std::optional<qint64> albumId;
    QString targetContext = QStringLiteral("personal");
    std::optional<qint64> familyId;
    bool viaSession = false;
    // Where the stand-in keeps the bytes it received (empty: not kept).
    QString contentPath;
};

// An upload session: its chunks stay in the server's memory until completion, so a client that
// restarts resumes it from the missing list.
struct StandinUploadSession {
    qint64 id = 0;
    qint64 accountId = 0;
    QString hash;
    QString fileName;
    QString createdAt;
    qint64 totalSize = 0;
    qint64 chunkSize = 0;
    qint64 totalChunks = 0;
    std::optional<qint64> albumId;
    QString targetContext = QStringLiteral("personal");
    std::optional<qint64> familyId;
    QString status = QStringLiteral("open");
    QMap<qint64, QByteArray> chunks;
    qint64 chunkPuts = 0;
    QList<qint64> missing() const;
};

class StandinSyncStore {
public:
    QHash<qint64, StandinSyncMedia> media;
    QHash<qint64, StandinUploadSession> sessions;
    // Bytes per account the server allows (absent: no quota).
    QHash<qint64, qint64> quotaBytes;
    // The chunk size the server fixes for new sessions (absent: the one the client asks for).
    std::optional<qint64> fixedChunkSize;
    // Whole uploads above this size are refused with 413 and a hint to use a session (absent: none).
    std::optional<qint64> singleUploadLimit;
    // The message of that 413.
    QString singleUploadLimitMessage = QStringLiteral("Large file: use a chunked upload session");
    // Keys put over the reply of every session creation (for replies a real server should not give).
    QJsonObject sessionReplyPatch;
    // Chunk indices answered 409 UPLOAD_CHUNK_CONFLICT once each (the next put of it is accepted).
    QSet<qint64> conflictOnceChunks;
    // Every chunk answered 409 UPLOAD_CHUNK_CONFLICT while set.
    bool conflictAllChunks = false;
    // Called for every newly stored medium (not for duplicates): the gallery side can pick it up.
    std::function<void(StandinServer&, const StandinSyncMedia&)> onStored;
    // Received bytes (a single upload, a completed session) are hashed and compared with their
    // fingerprint; measurements that only care about transfer speed may turn it off.
    bool verifyContent = true;
    // The received bytes of each new medium, kept on disk while the server lives (with verifyContent).
    QString keepContent(const QString& hash, const QList<QByteArray>& pieces);
    // Bytes the plain sink received.
    qint64 sinkBytes = 0;

    qint64 usedBytes(qint64 accountId) const;
    const StandinSyncMedia* byHash(qint64 accountId, const QString& hash) const;
    qint64 nextSessionId = 1;

private:
    std::shared_ptr<QTemporaryDir> m_contentDir;
};

// Stores a medium as an upload would (the processing of it is scheduled too); answers its id.
qint64 standinAddSyncMedia(StandinServer& server, StandinSyncMedia media);
// The server loses a medium (deleted elsewhere, purged): its fingerprint reads "missing" afterwards.
bool standinDeleteSyncMedia(StandinServer& server, qint64 mediaId);
// Hands each new upload to another part of the stand-in (for instance the gallery's store).
void standinOnSyncStored(StandinServer& server,
                         std::function<void(StandinServer&, const StandinSyncMedia&)> sink);

// "/sync/upload", "/sync/uploads…", "/sync/check", "/sync/quota", "/media/check-hash", and the plain
// byte sink "/sink" (no sign-in) that measurements compare against.
void registerSyncRoutes(StandinServer& server);
