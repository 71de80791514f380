#pragma once

#include "standin_server.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// One track of the music library: one of the server's own, or one a user uploaded into a space.
struct StandinAudioTrack {
    qint64 id = 0;
    QString title;
    std::optional<int> durationSec;
    bool userUploaded = false;
    qint64 space = 0;               // an upload's space (keyed like the media store's)
    std::optional<qint64> familyId; // an upload's family, answered as "family_id"
    // The bytes: a tone or a track of the pool (by index), or a file of an upload.
    int poolTone = -1;
    int poolTrack = -1;
    QString contentPath;
    QByteArray contentType;
    // Set: answered as the track's "url" instead of the stand-in's own stream address.
    QString url;
};

// Who asked for a track's bytes, and whether the request carried "Authorization".
struct StandinAudioStreamVisit {
    qint64 trackId = 0;
    bool authorized = false;
};

struct StandinMemoryAudioStore {
    // The server's tracks, ids 1 to 3: the pool's tones, or its longer tracks once demo() ran.
    QList<StandinAudioTrack> serverTracks = toneTracks();
    QList<StandinAudioTrack> uploaded;
    qint64 nextId = 100;
    QList<StandinAudioStreamVisit> streams;

    StandinAudioTrack* find(qint64 id);
    // The tracks "/memory-audio/selectable" lists for a space: the server's, then its uploads.
    QList<const StandinAudioTrack*> selectable(qint64 space) const;
    // The server's tracks become the demo's 24 to 40 s tracks.
    void demo();
    // Keeps uploaded bytes on disk while the server lives; empty when they cannot be written.
    QString keep(qint64 id, const QByteArray& bytes);

    static QList<StandinAudioTrack> toneTracks();

private:
    std::shared_ptr<QTemporaryDir> m_dir;
};

// "/memory-audio/selectable" (GET), "/memory-audio/upload" (POST, a multipart form with a part "file")
// and "/memory-audio/{id}/delete" (POST), each for the personal space or, with the query "family_id",
// for a family the caller belongs to (404 otherwise); in a family, upload and delete need
// "manage_memories" (403). An upload takes its title from the part's file name (without the
// extension) and its length from ffprobe; 400 without a "file" part. Only an uploaded track of the
// space can be deleted (403 otherwise). Every track's "url" is base + "/memory-audio/stream/" + id,
// which answers its bytes with their type (Range too) to anyone, and records in `streams` whether
// "Authorization" came.
void registerMemoryAudioRoutes(StandinServer& server);
