/*
 * Serves a small music library over HTTP: listing, upload and deletion within a space, and
 * streaming of the bytes by track id. The space routes pass through one wrapper that signs the
 * caller in and settles the space before the handler runs, while streaming is registered without
 * it. All handlers share one StandinMemoryAudioStore taken from the server's state. An upload
 * flows from form part to a file on disk, then to a probed length, then to a list entry. The bytes
 * of the server's own tracks come from the media pool instead.
 */
#include "standin_memory_audio.h"

#include "standin_access.h"
#include "standin_auth.h"
#include "standin_form.h"
#include "standin_media.h"
#include "standin_media_pool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

namespace {

// Indexed by serverTrack(), so the loop bound of 3 in toneTracks() must not exceed the number of
// titles here.
const char* const kServerTitles[] = {"Morning light", "Quiet harbour", "Long road home"};

// Ids follow the index, so indexes 0 to 2 give ids 1 to 3. They stay clear of upload ids, which
// start at 100, and so find() can search both lists by id alone.
StandinAudioTrack serverTrack(int index) {
    StandinAudioTrack t;
    t.id = index + 1;
    t.title = QString::fromLatin1(kServerTitles[index]);
    return t;
}

// The length ffprobe reads from a file, in whole seconds; nothing when it cannot tell.
std::optional<int> probedSeconds(const QString& path) {
    // Runs ffprobe as a child process and blocks the caller until it ends, for 10 seconds at the
    // longest. A missing ffprobe also ends up in the failure branch, because waiting on a process
    // that never started returns false. An upload then simply has no length.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("format=duration"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), path});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    // ffprobe prints a bare number and a line break, such as "12.9\n", which becomes 12 because
    // the fraction is cut, not rounded. Text that is no number leaves `ok` false and gives no
    // length.
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok && seconds > 0 ? std::optional<int>(int(seconds)) : std::nullopt;
}

// The type an upload is answered with: its part's own, or one told by its name.
QByteArray typeOf(const StandinFormPart& part) {
    // "application/octet-stream" counts as no type at all, so a part "Song.MP3" sent with it is
    // still answered as "audio/mpeg". The suffix is lowered first, so its case does not matter.
    if (!part.contentType.isEmpty() && part.contentType != "application/octet-stream")
        return part.contentType;
    const QString suffix = QFileInfo(QString::fromUtf8(part.fileName)).suffix().toLower();
    if (suffix == u"mp3")
        return "audio/mpeg";
    if (suffix == u"ogg" || suffix == u"oga")
        return "audio/ogg";
    if (suffix == u"m4a")
        return "audio/mp4";
    if (suffix == u"aac")
        return "audio/aac";
    if (suffix == u"wav")
        return "audio/wav";
    if (suffix == u"flac")
        return "audio/flac";
    return "application/octet-stream";
}

// A track's own `url` wins over the stream address built from `base`. An unknown length and an
// absent family leave their keys out of the object instead of sending null.
QJsonObject trackJson(const StandinAudioTrack& t, const QString& base) {
    QJsonObject o{{QStringLiteral("id"), t.id},
                  {QStringLiteral("title"), t.title},
                  {QStringLiteral("url"), t.url.isEmpty() ? base + QStringLiteral("/memory-audio/stream/") + QString::number(t.id)
                                                          : t.url},
                  {QStringLiteral("is_user_uploaded"), t.userUploaded}};
    if (t.durationSec)
        o.insert(QStringLiteral("duration_sec"), *t.durationSec);
    if (t.familyId)
        o.insert(QStringLiteral("family_id"), *t.familyId);
    return o;
}

using Answer = std::function<StandinReply(StandinServer&, const StandinRequest&, const StandinScope&)>;

// A route of the personal space, or of the family "family_id" names.
void scoped(StandinServer& server, const QByteArray& method, const QString& path, Answer answer) {
    // The raw pointer is captured by a handler that runs long after this function has returned, so
    // the server has to outlive its routes.
    StandinServer* s = &server;
    server.route(method, path, standinAuthed(server, [s, answer](const StandinRequest& request, StandinAccount& account) {
                     // The family arrives as a query item but is handed to standinScope() as the
                     // path parameter "family", hence the changed copy. The answer still gets the
                     // original request, so a handler must read the family from its scope and not
                     // from the parameters.
                     StandinRequest named = request;
                     if (request.query.hasQueryItem(QStringLiteral("family_id")))
                         named.params.insert(QStringLiteral("family"), request.query.queryItemValue(QStringLiteral("family_id")));
                     StandinReply refusal;
                     const auto scope = standinScope(*s, named, account, &refusal);
                     return scope ? answer(*s, request, *scope) : refusal;
                 }));
}

StandinReply forbidden() {
    return StandinReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Your role does not allow it"));
}

StandinReply selectableAnswer(StandinServer& s, const StandinRequest& request, const StandinScope& scope) {
    const QString base = standinBaseOf(request);
    QJsonArray tracks;
    for (const StandinAudioTrack* t : s.state<StandinMemoryAudioStore>().selectable(scope.space))
        tracks.append(trackJson(*t, base));
    return StandinReply::json(QJsonObject{{QStringLiteral("tracks"), tracks}});
}

// The role is checked before the form is parsed, so a caller without the right gets 403 even when
// the form is faulty.
StandinReply uploadAnswer(StandinServer& s, const StandinRequest& request, const StandinScope& scope) {
    if (!standinAllows(s, scope, QStringLiteral("manage_memories")))
        return forbidden();
    const QList<StandinFormPart> parts = standinFormParts(request);
    // Points into `parts`, which therefore has to live until the body has been stored. A "file"
    // part without a file name is skipped, and with several matching parts the last one is used.
    const StandinFormPart* file = nullptr;
    for (const StandinFormPart& part : parts)
        if (part.name == "file" && !part.fileName.isEmpty())
            file = &part;
    if (!file)
        return StandinReply::error(400, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("file is required"));
    auto& store = s.state<StandinMemoryAudioStore>();
    StandinAudioTrack track;
    // The id is taken before the bytes are written because it names the file on disk. A failed
    // write therefore leaves a gap in the ids, which nothing here minds.
    track.id = store.nextId++;
    // Only the last extension is dropped: "my.song.mp3" becomes "my.song".
    track.title = QFileInfo(QString::fromUtf8(file->fileName)).completeBaseName();
    track.userUploaded = true;
    track.space = scope.space;
    track.familyId = scope.familyId;
    track.contentType = typeOf(*file);
    track.contentPath = store.keep(track.id, file->body);
    if (track.contentPath.isEmpty())
        return StandinReply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("The track could not be stored"));
    // Has to follow keep(), since ffprobe reads the stored file and not the bytes in memory. The
    // track joins the list only after this, so a failed write leaves no entry behind.
    track.durationSec = probedSeconds(track.contentPath);
    store.uploaded.append(track);
    return StandinReply::json(QJsonObject{
        {QStringLiteral("success"), true}, {QStringLiteral("id"), track.id}, {QStringLiteral("title"), track.title}});
}

StandinReply deleteAnswer(StandinServer& s, const StandinRequest& request, const StandinScope& scope) {
    if (!standinAllows(s, scope, QStringLiteral("manage_memories")))
        return forbidden();
    auto& store = s.state<StandinMemoryAudioStore>();
    const qint64 id = request.params.value(QStringLiteral("id")).toLongLong();
    const qsizetype before = store.uploaded.size();
    // Both id and space must match. Comparing the sizes afterwards tells whether anything went, so
    // an unknown id, a server track and an upload of another space all get the same 403. An id
    // that is not a number parses as 0 and ends there too. Only the entry goes; the stored file
    // stays in the temporary directory.
    store.uploaded.removeIf([&](const StandinAudioTrack& t) { return t.id == id && t.space == scope.space; });
    if (store.uploaded.size() == before)
        return forbidden();
    return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}});
}

StandinReply streamAnswer(StandinServer& s, const StandinRequest& request) {
    auto& store = s.state<StandinMemoryAudioStore>();
    const qint64 id = request.params.value(QStringLiteral("id")).toLongLong();
    // Recorded before the lookup, so tests also see visits for ids that do not exist.
    store.streams.append({id, request.hasHeader("Authorization")});
    const StandinAudioTrack* t = store.find(id);
    if (!t)
        return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such track"));
    auto& pool = s.state<StandinMediaPool>();
    QString path = t->contentPath;
    QByteArray type = t->contentType;
    // The order decides: a tone index beats a pool track index, and with both at -1, as for an
    // upload, the stored file and its type are used.
    if (t->poolTone >= 0) {
        path = pool.tonePath(t->poolTone);
        type = StandinMediaPool::toneContentType(t->poolTone);
    } else if (t->poolTrack >= 0) {
        path = pool.trackPath(t->poolTrack);
        type = "audio/mpeg";
    }
    if (path.isEmpty())
        return StandinReply::error(503, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("The track has no bytes"));
    return StandinReply::file(path, type).ranged(request);
}

} // namespace

QList<StandinAudioTrack> StandinMemoryAudioStore::toneTracks() {
    QList<StandinAudioTrack> tracks;
    for (int i = 0; i < 3; ++i) {
        StandinAudioTrack t = serverTrack(i);
        // The remainder keeps the index within the pool's tones should there be fewer tones than
        // tracks.
        t.poolTone = i % StandinMediaPool::kTones;
        t.durationSec = StandinMediaPool::toneDurationSec(t.poolTone);
        tracks.append(t);
    }
    return tracks;
}

void StandinMemoryAudioStore::demo() {
    for (int i = 0; i < serverTracks.size(); ++i) {
        StandinAudioTrack& t = serverTracks[i];
        // The tone must be unset, because streamAnswer() looks at it first and would go on serving
        // the tone. Ids and titles stay as they were.
        t.poolTone = -1;
        t.poolTrack = i % StandinMediaPool::kTracks;
        t.durationSec = StandinMediaPool::trackDurationSec(t.poolTrack);
    }
}

// The pointer refers to an element of one of the lists, so it must not be kept across an upload, a
// deletion or any other change to them. Null means that the id is unknown.
StandinAudioTrack* StandinMemoryAudioStore::find(qint64 id) {
    for (StandinAudioTrack& t : serverTracks)
        if (t.id == id)
            return &t;
    for (StandinAudioTrack& t : uploaded)
        if (t.id == id)
            return &t;
    return nullptr;
}

// These pointers also refer into the lists and hold only until the lists change.
QList<const StandinAudioTrack*> StandinMemoryAudioStore::selectable(qint64 space) const {
    QList<const StandinAudioTrack*> out;
    for (const StandinAudioTrack& t : serverTracks)
        out.append(&t);
    for (const StandinAudioTrack& t : uploaded)
        if (t.space == space)
            out.append(&t);
    return out;
}

QString StandinMemoryAudioStore::keep(qint64 id, const QByteArray& bytes) {
    // The directory is made with the first upload. It is held by a shared pointer, so copies of
    // the store use the same one and it is removed with the last of them.
    if (!m_dir)
        m_dir = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillane-standin-audio-XXXXXX"));
    if (!m_dir->isValid())
        return {};
    const QString path = m_dir->filePath(QStringLiteral("track-%1").arg(id));
    QFile file(path);
    // A short write counts as a failure. The file is closed when this function returns, so the
    // bytes are flushed before ffprobe opens the path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void registerMemoryAudioRoutes(StandinServer& server) {
    scoped(server, "GET", QStringLiteral("/memory-audio/selectable"), &selectableAnswer);
    scoped(server, "POST", QStringLiteral("/memory-audio/upload"), &uploadAnswer);
    scoped(server, "POST", QStringLiteral("/memory-audio/{id}/delete"), &deleteAnswer);
    StandinServer* s = &server;
    server.route("GET", QStringLiteral("/memory-audio/stream/{id}"),
                 [s](const StandinRequest& request) { return streamAnswer(*s, request); });
    // The switch to the longer tracks happens when the server runs its seeds; until then the store
    // serves the tones it was built with.
    server.addSeed([](StandinServer& seeded) { seeded.state<StandinMemoryAudioStore>().demo(); });
}
