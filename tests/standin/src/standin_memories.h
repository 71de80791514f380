#pragma once

#include "standin_server.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// One memory of a space. Its files are media of that space (by id).
struct StandinMemory {
    qint64 id = 0; // 0 when added: the next free id
    std::optional<QString> type;
    std::optional<QString> title;
    QList<qint64> fileIds;
    std::optional<qint64> coverFileId;
    std::optional<bool> isDateBased; // absent: left out of the answer
    int yearsAgo = 0;
    int year = 0;
    bool userCreated = false;
    bool canEdit = false;
    std::optional<qint64> audioTrackId; // set: "audio_track_id" and "audio_url" in the answers
    std::optional<qint64> fromMemoryId;
};

// The server-rendered video of a memory, as tests script it. A request turns "none" (or "failed")
// into "pending"; each status read after it renders on ("processing"), and the read that reaches
// `pollsToFinish` ends the render with `outcome`.
struct StandinMemoryVideo {
    QString status = QStringLiteral("none"); // "none", "pending", "processing", "done" or "failed"
    QString downloadUrl;                     // answered with "done"; empty: the stand-in's own download
    int durationSec = 12;
    bool stale = false;     // both video routes answer 410 MEMORY_STALE
    int pollsToFinish = -1; // status reads after a request until the render ends; negative: never
    QString outcome = QStringLiteral("done"); // "done", "failed", or "stale" (then stale from there on)
    int reads = 0;          // status reads since the last request
    // The own download ("/memories/{id}/video/file"): a pool clip with its Content-Length, or no bytes.
    int poolClip = 0;
    bool emptyDownload = false;
};

// How a memory offers one address of a video file: served, answering 404, or an empty text.
enum class StandinClipSource { served, missing, empty };
// The three addresses of a video file in a memory: its MP4 clip, its HLS stream and its file.
struct StandinMemoryFileSources {
    StandinClipSource clip = StandinClipSource::served;
    StandinClipSource hls = StandinClipSource::served;
    StandinClipSource file = StandinClipSource::served;
};

struct StandinMemorySpace {
    qint64 generation = 1;
    QList<StandinMemory> memories; // feed order
    QHash<qint64, StandinMemoryVideo> videos;
};

// The memories of every space (keyed like the media store's spaces), with their generation versions.
struct StandinMemoriesStore {
    QHash<qint64, StandinMemorySpace> spaces;
    qint64 nextId = 1;

    // Adds a memory at the end of the space's feed; answers its id.
    qint64 add(qint64 space, StandinMemory memory);
    StandinMemory* find(qint64 space, qint64 id);
    // The server composes the space's memories anew: a new generation, and new ids for the memories
    // it composed (the users' own keep theirs).
    void rebuild(qint64 space);
    // No memories in the space any more (its generation goes on).
    void clear(qint64 space);
    StandinMemoryVideo& video(qint64 space, qint64 id) { return spaces[space].videos[id]; }
    // By media id; a video file not listed has every address served.
    QHash<qint64, StandinMemoryFileSources> fileSources;
};

// "/memories" (the feed, query "type"), "/memories/{id}" (detail, PATCH update, DELETE), POST
// "/memories" (create), "/memories/{id}/video" (POST request, GET status), "/memories/{id}/video/file"
// (the rendered clip), each also under "/families/{family}"; "/memories/clip/{media}" (a video
// file's MP4 clip, from the pool); "/timeline/buckets" (the day counts of the personal gallery). A
// memory's video files carry a "clip_url", and each of their three addresses can be switched to
// answer 404 or to be empty (`fileSources`). A family needs
// membership (404); create, update and delete need "manage_memories" (403), an update also a memory
// the caller may edit (403). Unknown memories answer 404; a video switched stale answers 410
// "MEMORY_STALE". A new memory is "custom", user-created and editable; without "audio_track_id" the
// stand-in chooses track 1.
void registerMemoriesRoutes(StandinServer& server);

// The memories of an account's spaces: in the personal space two on-this-day memories (1 and 3 years
// ago), a trip and a period with titles, the user's own with a title, and one without type or flags;
// two in the family it owns, one where it edits and one where it views. Files come from each space's
// media, so seed the media first.
void standinSeedMemories(StandinServer& server, qint64 accountId);
