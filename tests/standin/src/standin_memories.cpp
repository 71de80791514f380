/*
 * Serves memories, which are titled groups of media kept per space, together with a simulated
 * video for each and a per-day count of the timeline. Most requests enter through both(), which
 * resolves the space, then reach an answer function that reads or changes StandinMemoriesStore and
 * builds JSON from it. Memories hold only media ids; filesJson() looks them up in the media store
 * on every read, so trashed or moved media drop out by themselves. A video's status advances when
 * it is polled, not by time. The seed at the end fills the demo account's spaces from media that
 * must already be there.
 */
#include "standin_memories.h"

#include "standin_access.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media.h"
#include "standin_media_pool.h"
#include "standin_media_store.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <functional>

// A memory with id 0 gets the next free id; a given id pushes the counter past itself, so adding
// 40 makes the next one at least 41. The id is read before the move, since the moved-from object
// should not be relied on.
qint64 StandinMemoriesStore::add(qint64 space, StandinMemory memory) {
    if (memory.id == 0)
        memory.id = nextId++;
    else
        nextId = qMax(nextId, memory.id + 1);
    const qint64 id = memory.id;
    spaces[space].memories.append(std::move(memory));
    return id;
}

// The search stays within one space, so an id that belongs to another space counts as unknown. The
// pointer is good until that space's list changes.
StandinMemory* StandinMemoriesStore::find(qint64 space, qint64 id) {
    auto it = spaces.find(space);
    if (it == spaces.end())
        return nullptr;
    for (StandinMemory& memory : it->memories)
        if (memory.id == id)
            return &memory;
    return nullptr;
}

// Gives the automatic memories new ids, so links to the old ones stop working, while those made by
// users keep theirs. With ids 1, 2 and 3, where 2 is a user's, and a counter at 7, the result is
// 7, 2 and 8.
void StandinMemoriesStore::rebuild(qint64 space) {
    StandinMemorySpace& s = spaces[space];
    ++s.generation;
    for (StandinMemory& memory : s.memories)
        if (!memory.userCreated) {
            // The video is stored under the old id, so it has to go before the id is replaced.
            s.videos.remove(memory.id);
            memory.id = nextId++;
        }
}

// Empties the space but keeps its entry and its generation. Because the entry remains, the seed
// still sees a store that is not empty and adds nothing.
void StandinMemoriesStore::clear(qint64 space) {
    StandinMemorySpace& s = spaces[space];
    s.memories.clear();
    s.videos.clear();
}

namespace {

using Answer = std::function<StandinReply(StandinServer&, const StandinRequest&, StandinAccount&,
                                          const StandinScope&)>;

StandinReply notFound() {
    return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such memory"));
}
StandinReply forbidden() {
    return StandinReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Your role does not allow it"));
}
StandinReply invalid(const QString& message) {
    return StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"), message);
}

// The media of the space that a memory shows: those still there and not in the trash.
QJsonArray filesJson(StandinServer& server, const StandinScope& scope, const QList<qint64>& ids, const QString& base) {
    auto& store = server.state<StandinMediaStore>();
    const StandinMediaRights rights = standinRightsOf(server, scope);
    QJsonArray files;
    for (const qint64 id : ids) {
        const StandinMediaRecord* r = store.find(id);
        // Such ids are skipped, not treated as errors, and stay in the memory's own list. A photo
        // taken back out of the trash therefore shows up again, and the reply may hold fewer files
        // than the memory has ids.
        if (!r || store.spaceOf(id) != scope.space || r->trashed())
            continue;
        QJsonObject file = standinMediaJson(store, *r, base, rights);
        if (r->video) {
            const StandinMemoryFileSources sources = server.state<StandinMemoriesStore>().fileSources.value(id);
            const QString missing = base + QStringLiteral("/memories/missing/") + QString::number(id);
            // Each link of a video can be set on its own to work, to lead nowhere or to be empty.
            // A missing clip for media 42 gives a link ending in /memories/missing/42/clip_url, a
            // path that registerMemoriesRoutes() does not register.
            const auto offer = [&](const char* key, StandinClipSource source, const QString& served) {
                file.insert(QLatin1String(key), source == StandinClipSource::served    ? served
                                                : source == StandinClipSource::missing ? missing + QLatin1Char('/') + QLatin1String(key)
                                                                                       : QString());
            };
            offer("clip_url", sources.clip, base + QStringLiteral("/memories/clip/") + QString::number(id));
            // The working value is the one standinMediaJson() put there; it is read as an argument
            // before offer() overwrites the key.
            offer("hls_url", sources.hls, file.value(QStringLiteral("hls_url")).toString());
            offer("file_url", sources.file, file.value(QStringLiteral("file_url")).toString());
        }
        files.append(file);
    }
    return files;
}

QString audioUrl(const QString& base, qint64 trackId) {
    return base + QStringLiteral("/memory-audio/stream/") + QString::number(trackId);
}

// The feed's form of a memory. Optional fields that are not set are left out instead of being sent
// as null, so a client has to test for the key.
QJsonObject memoryJson(StandinServer& server, const StandinScope& scope, const StandinMemory& m, const QString& base) {
    QJsonObject o{{QStringLiteral("id"), m.id},
                  {QStringLiteral("year"), m.year},
                  {QStringLiteral("years_ago"), m.yearsAgo},
                  {QStringLiteral("files"), filesJson(server, scope, m.fileIds, base)},
                  {QStringLiteral("is_user_created"), m.userCreated},
                  {QStringLiteral("can_edit"), m.canEdit}};
    if (m.type)
        o.insert(QStringLiteral("type"), *m.type);
    if (m.title)
        o.insert(QStringLiteral("title"), *m.title);
    if (m.isDateBased)
        o.insert(QStringLiteral("is_date_based"), *m.isDateBased);
    if (m.audioTrackId)
        o.insert(QStringLiteral("audio_url"), audioUrl(base, *m.audioTrackId));
    if (m.coverFileId) {
        // The cover goes through the same filter as the files, so a cover that was trashed or
        // moved away is left out instead of pointing at a medium that the space no longer shows.
        const QJsonArray cover = filesJson(server, scope, {*m.coverFileId}, base);
        if (!cover.isEmpty())
            o.insert(QStringLiteral("cover"), cover.first());
    }
    return o;
}

// Unlike the feed's form, this one gives the cover and the audio track as plain ids, the same keys
// that readMutation() takes back. The cover id is sent even when that medium is in the trash.
QJsonObject detailJson(StandinServer& server, const StandinScope& scope, const StandinMemory& m, const QString& base) {
    QJsonObject o{{QStringLiteral("id"), m.id},
                  {QStringLiteral("is_user_created"), m.userCreated},
                  {QStringLiteral("files"), filesJson(server, scope, m.fileIds, base)}};
    if (m.type)
        o.insert(QStringLiteral("type"), *m.type);
    if (m.title)
        o.insert(QStringLiteral("title"), *m.title);
    if (scope.familyId)
        o.insert(QStringLiteral("family_id"), *scope.familyId);
    if (m.coverFileId)
        o.insert(QStringLiteral("cover_file_id"), *m.coverFileId);
    if (m.audioTrackId)
        o.insert(QStringLiteral("audio_track_id"), *m.audioTrackId);
    return o;
}

QJsonObject videoJson(qint64 memoryId, const StandinMemoryVideo& video, const QString& ownDownload) {
    const bool done = video.status == u"done";
    QJsonObject o{{QStringLiteral("status"), video.status}, {QStringLiteral("ready"), done}};
    // The video id is derived from the memory's, so nothing has to be stored for it: memory 12
    // gives 121. It appears once a video was started, whatever became of it.
    if (video.status != u"none")
        o.insert(QStringLiteral("memory_video_id"), memoryId * 10 + 1);
    if (done) {
        o.insert(QStringLiteral("duration_sec"), video.durationSec);
        // A link set on the video wins over the route of this server.
        o.insert(QStringLiteral("download_url"), video.downloadUrl.isEmpty() ? ownDownload : video.downloadUrl);
    }
    return o;
}

// What a create or an update asks for, read from its body; false with the refusal when it cannot be.
struct MutationBody {
    std::optional<QString> title;
    QList<qint64> fileIds;
    std::optional<qint64> coverFileId;
    std::optional<qint64> fromMemoryId;
    std::optional<qint64> audioTrackId;
};
// One bad entry in file_ids refuses the whole request, while an empty array passes. Other fields
// of the wrong type count as not given. On a refusal the body may be half filled, so callers must
// return without using it.
bool readMutation(StandinServer& server, const StandinRequest& request, const StandinScope& scope,
                  MutationBody* body, StandinReply* refusal) {
    const QJsonObject json = request.object();
    const auto optNumber = [&json](const char* key) -> std::optional<qint64> {
        const QJsonValue v = json.value(QLatin1String(key));
        return v.isDouble() ? std::optional<qint64>(v.toInteger()) : std::nullopt;
    };
    if (!json.value(QStringLiteral("file_ids")).isArray()) {
        *refusal = invalid(QStringLiteral("file_ids is required"));
        return false;
    }
    auto& store = server.state<StandinMediaStore>();
    for (const QJsonValue& v : json.value(QStringLiteral("file_ids")).toArray()) {
        const qint64 id = v.toInteger();
        // The type is checked before the lookup because toInteger() turns a string into 0, which
        // would then be looked up as an id.
        const StandinMediaRecord* r = v.isDouble() ? store.find(id) : nullptr;
        if (!r || store.spaceOf(id) != scope.space || r->trashed()) {
            *refusal = invalid(QStringLiteral("file_ids: no such media in this space"));
            return false;
        }
        body->fileIds.append(id);
    }
    if (json.value(QStringLiteral("title")).isString())
        body->title = json.value(QStringLiteral("title")).toString();
    body->coverFileId = optNumber("cover_file_id");
    body->fromMemoryId = optNumber("from_memory_id");
    body->audioTrackId = optNumber("audio_track_id");
    return true;
}

// Registers one answer under two paths, for instance /memories/{id} and
// /families/{family}/memories/{id}. The handler works out the scope first, so the answer functions
// run only with a valid one and need not care which path was used. The handlers keep a pointer to
// the server, which must outlive them.
void both(StandinServer& server, const QByteArray& method, const QString& path, Answer answer) {
    StandinServer* s = &server;
    const auto handler = [s, answer](const StandinRequest& request, StandinAccount& account) {
        StandinReply refusal;
        const auto scope = standinScope(*s, request, account, &refusal);
        return scope ? answer(*s, request, account, *scope) : refusal;
    };
    server.route(method, path, standinAuthed(server, handler));
    server.route(method, QStringLiteral("/families/{family}") + path, standinAuthed(server, handler));
}

// Memories are sent in the order they were added. The generation goes along so that a client can
// tell when rebuild() has replaced the ids it knows.
StandinReply feedAnswer(StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
    const QString base = standinBaseOf(request);
    const StandinMemorySpace& space = s.state<StandinMemoriesStore>().spaces[scope.space];
    QJsonArray memories;
    for (const StandinMemory& m : space.memories)
        memories.append(memoryJson(s, scope, m, base));
    return StandinReply::json(
        QJsonObject{{QStringLiteral("memories"), memories}, {QStringLiteral("generation_version"), space.generation}});
}

StandinReply detailAnswer(StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
    const StandinMemory* m = s.state<StandinMemoriesStore>().find(scope.space, request.params.value(QStringLiteral("id")).toLongLong());
    return m ? StandinReply::json(detailJson(s, scope, *m, standinBaseOf(request))) : notFound();
}

// The role is checked before the body, so an account without the right gets 403 even for a
// malformed request. The new memory is marked editable, without which updateAnswer() would refuse
// it later.
StandinReply createAnswer(StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
    if (!standinAllows(s, scope, QStringLiteral("manage_memories")))
        return forbidden();
    MutationBody body;
    StandinReply refusal;
    if (!readMutation(s, request, scope, &body, &refusal))
        return refusal;
    StandinMemory memory;
    memory.type = QStringLiteral("custom");
    memory.title = body.title;
    memory.fileIds = body.fileIds;
    memory.coverFileId = body.coverFileId;
    memory.fromMemoryId = body.fromMemoryId;
    // Without a track in the request, track 1 is used, so a memory made here has an audio link in
    // the feed.
    memory.audioTrackId = body.audioTrackId.value_or(1);
    memory.userCreated = true;
    memory.canEdit = true;
    memory.year = QDate::currentDate().year();
    const qint64 id = s.state<StandinMemoriesStore>().add(scope.space, memory);
    return StandinReply::json(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("deleted"), false}});
}

// The checks run in a fixed order: role, existence, whether this memory can be edited, then the
// body. Nothing is written until all have passed, so a refused request leaves the memory as it
// was.
StandinReply updateAnswer(StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
    if (!standinAllows(s, scope, QStringLiteral("manage_memories")))
        return forbidden();
    StandinMemory* m = s.state<StandinMemoriesStore>().find(scope.space, request.params.value(QStringLiteral("id")).toLongLong());
    if (!m)
        return notFound();
    if (!m->canEdit)
        return forbidden();
    MutationBody body;
    StandinReply refusal;
    if (!readMutation(s, request, scope, &body, &refusal))
        return refusal;
    // The fields are replaced, not merged: a title or cover left out of the request is cleared,
    // and a track left out falls back to 1.
    m->title = body.title;
    m->fileIds = body.fileIds;
    m->coverFileId = body.coverFileId;
    m->audioTrackId = body.audioTrackId.value_or(1);
    return StandinReply::json(QJsonObject{{QStringLiteral("id"), m->id}, {QStringLiteral("deleted"), false}});
}

StandinReply deleteAnswer(StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
    if (!standinAllows(s, scope, QStringLiteral("manage_memories")))
        return forbidden();
    auto& store = s.state<StandinMemoriesStore>();
    const qint64 id = request.params.value(QStringLiteral("id")).toLongLong();
    if (!store.find(scope.space, id))
        return notFound();
    StandinMemorySpace& space = store.spaces[scope.space];
    space.memories.removeIf([id](const StandinMemory& m) { return m.id == id; });
    // The video state is kept apart from the memory and has to be removed with it.
    space.videos.remove(id);
    return StandinReply::json(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("deleted"), true}});
}

// Serves both the start and the polling of a video. A start moves none or failed to pending; in
// any other state it just reports. Each poll counts as one read, and when enough have been made
// the preset outcome becomes the status. With pollsToFinish at 2, the start answers pending, the
// first poll processing and the second the outcome.
StandinReply videoAnswer(StandinServer& s, const StandinRequest& request, const StandinScope& scope, bool start) {
    auto& store = s.state<StandinMemoriesStore>();
    const qint64 id = request.params.value(QStringLiteral("id")).toLongLong();
    if (!store.find(scope.space, id))
        return notFound();
    StandinMemoryVideo& video = store.video(scope.space, id);
    const auto stale = [] {
        return StandinReply::error(410, QStringLiteral("MEMORY_STALE"), QStringLiteral("The memory was rebuilt"));
    };
    // Once stale, a video answers 410 to starts and polls alike; a new start does not revive it.
    if (video.stale)
        return stale();
    if (start && (video.status == u"none" || video.status == u"failed")) {
        video.status = QStringLiteral("pending");
        // Without this reset, a retry after a failure would begin with the old count and finish on
        // its first poll.
        video.reads = 0;
    } else if (!start && (video.status == u"pending" || video.status == u"processing")) {
        video.status = QStringLiteral("processing");
        // A negative pollsToFinish keeps the video processing for good, and 0 behaves like 1,
        // since the read is counted before the comparison.
        if (video.pollsToFinish >= 0 && ++video.reads >= video.pollsToFinish) {
            if (video.outcome == u"stale") {
                video.stale = true;
                return stale();
            }
            video.status = video.outcome;
        }
    }
    // The link must name the family again, because the download looks the memory up in the space
    // its own path gives.
    const QString family = scope.familyId ? QStringLiteral("/families/%1").arg(*scope.familyId) : QString();
    const QString ownDownload =
        standinBaseOf(request) + family + QStringLiteral("/memories/%1/video/file").arg(id);
    return StandinReply::json(videoJson(id, video, ownDownload));
}

StandinReply videoFileAnswer(StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
    auto& store = s.state<StandinMemoriesStore>();
    const qint64 id = request.params.value(QStringLiteral("id")).toLongLong();
    if (!store.find(scope.space, id))
        return notFound();
    const StandinMemoryVideo& video = store.video(scope.space, id);
    // Checked before the pool, so an empty download works even where no clip is available.
    if (video.emptyDownload)
        return StandinReply::bytes({}, QByteArrayLiteral("video/mp4"));
    const QString path = s.state<StandinMediaPool>().clipPath(video.poolClip);
    if (path.isEmpty())
        return StandinReply::error(503, QStringLiteral("MEDIA_UNAVAILABLE"), QStringLiteral("No clip"));
    return StandinReply::file(path, QByteArrayLiteral("video/mp4"));
}

// The MP4 clip of a video file that a memory shows.
StandinReply clipAnswer(StandinServer& s, const StandinRequest& request) {
    const qint64 id = request.params.value(QStringLiteral("media")).toLongLong();
    const StandinMediaRecord* r = s.state<StandinMediaStore>().find(id);
    if (!r || !r->video)
        return notFound();
    // The record's pool number picks the clip, so many videos share one file. For a photo the same
    // number would count photos, hence the check for a video above.
    const QString path = s.state<StandinMediaPool>().clipPath(r->pool);
    if (path.isEmpty())
        return StandinReply::error(503, QStringLiteral("MEDIA_UNAVAILABLE"), QStringLiteral("No clip"));
    return StandinReply::file(path, QByteArrayLiteral("video/mp4")).ranged(request);
}

// Counts the media of the account's personal space by day. Undated, trashed and archived media are
// left out; hidden ones are counted.
StandinReply bucketsAnswer(StandinServer& s, const StandinRequest&, StandinAccount& account) {
    auto& media = s.state<StandinMediaStore>();
    QMap<qint64, qint64> perDay; // day index -> count
    for (const StandinMediaRecord& r : media.space(media.personalSpace(account.id)))
        if (r.shotAtSecs && !r.trashed() && !r.archived)
            ++perDay[r.dayIndex()];
    QJsonArray buckets;
    // The map is ordered by ascending day and is walked backwards to send the newest first. The
    // step down comes before the read, because the end position holds no entry.
    for (auto it = perDay.constEnd(); it != perDay.constBegin();) {
        --it;
        // 2440588 is the Julian day of 1970-01-01, so day index 0 gives that date and 19723 gives
        // 2024-01-01.
        buckets.append(QJsonObject{{QStringLiteral("date"), QDate::fromJulianDay(2440588 + it.key()).toString(Qt::ISODate)},
                                   {QStringLiteral("count"), it.value()}});
    }
    return StandinReply::json(QJsonObject{{QStringLiteral("granularity"), QStringLiteral("day")},
                                          {QStringLiteral("buckets"), buckets}});
}

// Up to `count` media of a space that pass `pick`, newest first; when none does, `count` of them
// from `offset` on.
QList<qint64> pickFiles(StandinMediaStore& media, qint64 space, int count, int offset,
                        const std::function<bool(const StandinMediaRecord&)>& pick) {
    QList<qint64> ids;
    // Gathered in the same pass, in case nothing passes. With a count of 8 and an offset of 40 it
    // holds the 41st to 48th visible media. It is used only when there is no match at all: a
    // single match gives a list of one, not one filled up to the count.
    QList<qint64> fallback;
    int seen = 0;
    for (const StandinMediaRecord& r : media.space(space)) {
        if (r.trashed() || r.archived || r.hidden)
            continue;
        if (ids.size() < count && pick(r))
            ids.append(r.id);
        if (seen++ >= offset && fallback.size() < count)
            fallback.append(r.id);
        // Only a full list of matches ends the loop early; a full fallback does not, since a match
        // may still follow.
        if (ids.size() >= count)
            break;
    }
    return ids.isEmpty() ? fallback : ids;
}

// Three days either way make a window of seven, and Julian days carry it over month ends: around 1
// March 2023 it runs from 26 February to 4 March. Undated media do not match.
bool nearDay(const StandinMediaRecord& r, const QDate& day) {
    return r.shotAtSecs && std::abs(r.date().toJulianDay() - day.toJulianDay()) <= 3;
}

// The year follows from the distance, so yearsAgo 3 in 2025 gives 2022. Cover and audio track are
// left for the caller to set.
StandinMemory composed(const char* type, std::optional<QString> title, QList<qint64> files, int yearsAgo) {
    StandinMemory m;
    m.type = QString::fromLatin1(type);
    m.title = std::move(title);
    m.fileIds = std::move(files);
    m.yearsAgo = yearsAgo;
    m.year = QDate::currentDate().year() - yearsAgo;
    return m;
}

StandinMemory ownMemory(const QString& title, QList<qint64> files) {
    StandinMemory m;
    m.type = QStringLiteral("custom");
    m.title = title;
    m.fileIds = std::move(files);
    // Reads the member, because the parameter was moved from on the line above. The cover is the
    // last file, the one furthest back in the order of pickFiles(); an empty list gives no cover.
    m.coverFileId = m.fileIds.isEmpty() ? std::nullopt : std::optional<qint64>(m.fileIds.last());
    m.userCreated = true;
    m.canEdit = true;
    m.audioTrackId = 1;
    m.year = QDate::currentDate().year();
    return m;
}

} // namespace

// Adds a varied set of memories, so that replies with and without title, audio, cover and type all
// occur. It does not look for memories already present, so a second call for the same account
// would add them again. The dates follow the current day.
void standinSeedMemories(StandinServer& server, qint64 accountId) {
    auto& media = server.state<StandinMediaStore>();
    auto& memories = server.state<StandinMemoriesStore>();
    const QDate today = QDate::currentDate();
    const auto any = [](const StandinMediaRecord&) { return true; };
    const auto onDay = [](const QDate& day) {
        return [day](const StandinMediaRecord& r) { return nearDay(r, day); };
    };

    const qint64 personal = media.personalSpace(accountId);
    // When the year before has no 29 February, addYears() gives the 28th, so the search also works
    // on a leap day.
    StandinMemory yearAgo = composed("on_this_day", std::nullopt, pickFiles(media, personal, 8, 40, onDay(today.addYears(-1))), 1);
    yearAgo.isDateBased = true;
    yearAgo.audioTrackId = 2;
    memories.add(personal, yearAgo);
    memories.add(personal, composed("on_this_day", std::nullopt, pickFiles(media, personal, 6, 80, onDay(today.addYears(-3))), 3));
    StandinMemory trip = composed("trip", QStringLiteral("Iceland road trip"),
                                  pickFiles(media, personal, 10, 120, [](const StandinMediaRecord& r) {
                                      return r.hasLocation() && r.latitude > 60;
                                  }),
                                  0);
    trip.audioTrackId = 3;
    memories.add(personal, trip);
    const int lastYear = today.year() - 1;
    StandinMemory period = composed("period", QStringLiteral("Summer %1").arg(lastYear),
                                    pickFiles(media, personal, 9, 160, [lastYear](const StandinMediaRecord& r) {
                                        return r.shotAtSecs && r.date().year() == lastYear && r.date().month() == 7;
                                    }),
                                    1);
    memories.add(personal, period);
    memories.add(personal, ownMemory(QStringLiteral("Our favourites"), pickFiles(media, personal, 7, 200, [](const StandinMediaRecord& r) {
                                         return r.favorite;
                                     })));
    // Has neither type nor title, so the feed leaves both keys out.
    StandinMemory plain;
    plain.fileIds = pickFiles(media, personal, 5, 240, any);
    memories.add(personal, plain);

    const auto& families = server.state<StandinFamiliesStore>();
    // Only the first family found for each role gets memories; the flags keep a second family with
    // the same role empty.
    bool owned = false, edited = false, viewed = false;
    for (const StandinFamily* family : families.familiesOf(accountId)) {
        const QString role = family->roles.value(accountId);
        const qint64 space = StandinMediaStore::familySpace(family->id);
        if (role == u"owner" && !owned) {
            owned = true;
            memories.add(space, composed("on_this_day", std::nullopt, pickFiles(media, space, 6, 10, onDay(today.addYears(-2))), 2));
            memories.add(space, ownMemory(QStringLiteral("Harbour days"), pickFiles(media, space, 6, 30, any)));
        } else if (role == u"editor" && !edited) {
            edited = true;
            memories.add(space, composed("trip", QStringLiteral("Alder Street summer"), pickFiles(media, space, 6, 10, any), 1));
        } else if (role == u"member_view" && !viewed) {
            viewed = true;
            memories.add(space, composed("period", QStringLiteral("Grandma's garden"), pickFiles(media, space, 6, 10, any), 4));
        }
    }
}

// Routes that work on a space's memories go through both() and exist for personal and family use.
// The clip and the timeline counts are registered once, since their answers take no scope.
void registerMemoriesRoutes(StandinServer& server) {
    both(server, "GET", QStringLiteral("/memories"), &feedAnswer);
    both(server, "POST", QStringLiteral("/memories"), &createAnswer);
    both(server, "GET", QStringLiteral("/memories/{id}"), &detailAnswer);
    both(server, "PATCH", QStringLiteral("/memories/{id}"), &updateAnswer);
    both(server, "DELETE", QStringLiteral("/memories/{id}"), &deleteAnswer);
    // POST and GET share one answer; the last argument tells a start from a poll, and only a poll
    // moves the video forward.
    both(server, "POST", QStringLiteral("/memories/{id}/video"),
         [](StandinServer& s, const StandinRequest& r, StandinAccount&, const StandinScope& scope) {
             return videoAnswer(s, r, scope, true);
         });
    both(server, "GET", QStringLiteral("/memories/{id}/video"),
         [](StandinServer& s, const StandinRequest& r, StandinAccount&, const StandinScope& scope) {
             return videoAnswer(s, r, scope, false);
         });
    both(server, "GET", QStringLiteral("/memories/{id}/video/file"), &videoFileAnswer);
    StandinServer* s = &server;
    server.route("GET", QStringLiteral("/memories/clip/{media}"),
                 standinAuthed(server, [s](const StandinRequest& r, StandinAccount&) { return clipAnswer(*s, r); }));
    server.route("GET", QStringLiteral("/timeline/buckets"),
                 standinAuthed(server, [s](const StandinRequest& r, StandinAccount& account) {
                     return bucketsAnswer(*s, r, account);
                 }));

    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        // Seeds only when no space has an entry yet, so running the seeds again does not double
        // the memories. File ids are picked at this moment, so accounts, families and media have
        // to be seeded earlier, or the lists stay empty.
        if (demo && seeded.state<StandinMemoriesStore>().spaces.isEmpty())
            standinSeedMemories(seeded, demo->id);
    });
}
