/*
 * Serves the bytes of photos and videos (originals, thumbnails, scaled pictures, HLS streams) and
 * the JSON that describes a medium with the addresses of those routes. Requests by id pass through
 * mediaRoute, which checks sign-in and visibility before a handler sees the record. The handlers
 * then pick a source: an active edit first, then what an upload sent, then the shared pool of
 * sample media. Pictures are scaled and encoded on request, and an empty result becomes a 503. The
 * video script's state links the quality request to the status that video-info reports.
 */
#include "standin_media.h"

#include "standin_exif.h"
#include "standin_media_ops.h"
#include "standin_media_pool.h"
#include "standin_photo_edits.h"
#include "standin_realtime.h"
#include "standin_video_script.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace {

// The value is evaluated even when it is not used, so callers must pass an expression that holds
// in both cases; hence the ternaries around a possibly null extra.
QJsonValue orNull(bool present, const QJsonValue& value) {
    return present ? value : QJsonValue(QJsonValue::Null);
}

// The edit count becomes part of the address, as in "?v=2", so a client that caches by address
// fetches the picture again after an edit. An unedited medium has the plain address.
QString versionQuery(const StandinMediaRecord& r) {
    return r.editCount > 0 ? QStringLiteral("?v=%1").arg(r.editCount) : QString();
}

// The record's own size counts only if both sides are set; otherwise the size of the pool file it
// borrows is used.
QSize sizeOf(const StandinMediaRecord& r) {
    if (r.width > 0 && r.height > 0)
        return {r.width, r.height};
    return r.video ? StandinMediaPool::clipSize(r.pool) : StandinMediaPool::photoSize(r.pool);
}

// Cameras of the demo library; each pool photo has one.
struct Camera {
    const char* make;
    const char* model;
};
constexpr Camera kCameras[] = {
    {"Harrier", "H-20 Mark II"}, {"Fenwick", "Lumo 8"}, {"Osprey Optics", "OX-1"}, {"Tamarind", "Pocket 5"}};

StandinReply notFound() {
    return StandinReply::error(404, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("No such file"));
}

// The thumbnail edges the server keeps; a request gets the smallest one that is at least as big.
int thumbEdge(const StandinRequest& request) {
    // A missing or unreadable size reads as 0 and gets the default of 320, which the loop returns
    // on its first turn. Otherwise 300 gives 320, and 2000 is past the list and gives 1024.
    const int asked = request.query.queryItemValue(QStringLiteral("size")).toInt();
    for (const int edge : {96, 160, 256, 320, 480, 640, 1024})
        if (asked <= edge)
            return asked <= 0 ? 320 : edge;
    return 1024;
}

// Builds the original of a pool photo: the shared file's bytes with EXIF data of this record, so
// that several records can use one picture and still differ in time and place. An unreadable file
// gives empty bytes, which originalReply turns into a 503.
QByteArray photoOriginal(StandinMediaPool& pool, const StandinMediaRecord& r) {
    QFile file(pool.photoPath(r.pool));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    StandinExif exif;
    // Zero marks an undated medium, whose capture time stays unset instead of becoming 1970.
    if (r.shotAtSecs != 0)
        exif.capturedAt = QDateTime::fromSecsSinceEpoch(r.shotAtSecs, Qt::UTC);
    // The camera follows from the pool number alone: with four cameras, pool photo 6 gets index 6
    // % 4 = 2. Adding or reordering entries changes the camera of existing photos.
    const Camera& camera = kCameras[r.pool % std::size(kCameras)];
    exif.make = QString::fromLatin1(camera.make);
    exif.model = QString::fromLatin1(camera.model);
    if (r.hasLocation()) {
        exif.latitude = r.latitude;
        exif.longitude = r.longitude;
    }
    const QSize size = sizeOf(r);
    exif.width = size.width();
    exif.height = size.height();
    return standinJpegWithExif(file.readAll(), exif);
}

// Declared ahead because originalReply uses both functions before their definitions.
QString fileNameOf(const StandinMediaStore& store, const StandinMediaRecord& r);
QByteArray jpegOf(const QImage& image, const QSize& box);

// The versions of a photo that has edits; null for others (nothing is made for them).
const QList<StandinEditVersion>* versionsIfEdited(StandinServer& server, const StandinMediaRecord& r) {
    // Videos have no edit history here, whatever their edit count says.
    if (r.video)
        return nullptr;
    auto& store = server.state<StandinMediaStore>();
    const StandinMediaExtra* extra = store.extraOf(r.id);
    // Either sign of an edit is enough, a count on the record or versions already stored. The
    // extra data may be null and is tested first.
    if (r.editCount == 0 && (!extra || extra->editVersions.isEmpty()))
        return nullptr;
    // The list stays the property of the store; callers read it and keep no copy.
    return &standinEditVersions(store, r);
}

// Version 0 is the original, so a history whose active version is 0 counts as having no active
// edit and the callers go on to the original.
const StandinEditVersion* activeEdit(StandinServer& server, const StandinMediaRecord& r) {
    if (const auto* versions = versionsIfEdited(server, r))
        for (const StandinEditVersion& v : *versions)
            if (v.active && v.versionNo > 0)
                return &v;
    return nullptr;
}

// The picture of the original: the bytes an upload sent, else its pool photo.
QImage originalPicture(StandinServer& server, const StandinMediaRecord& r) {
    // A kept upload that Qt cannot decode, or whose file is gone, falls back to the pool photo.
    // The result is null only if that fails too.
    const StandinMediaExtra* extra = server.state<StandinMediaStore>().extraOf(r.id);
    if (extra && !extra->originalPath.isEmpty()) {
        const QImage uploaded(extra->originalPath);
        if (!uploaded.isNull())
            return uploaded;
    }
    return QImage(server.state<StandinMediaPool>().photoPath(r.pool));
}

// An edit's picture: the bytes its upload sent, else the original washed in a colour of its own and
// marked with as many bars as its number, so that each version looks different.
QImage versionPicture(StandinServer& server, const StandinMediaRecord& r, const StandinEditVersion& v) {
    if (!v.contentPath.isEmpty()) {
        const QImage sent(v.contentPath);
        if (!sent.isNull())
            return sent;
    }
    // The picture is brought to a direct colour format first, because QPainter cannot paint on
    // images with a colour table. A null picture stays null and is returned below.
    QImage picture = originalPicture(server, r).convertToFormat(QImage::Format_RGB32);
    if (v.versionNo == 0 || picture.isNull())
        return picture;
    QPainter p(&picture);
    // The step of 137 degrees keeps the hues of neighbouring versions far apart: version 1 gets
    // 157, version 2 gets 294, version 3 gets 431 % 360 = 71. The partial alpha lets the picture
    // show through.
    p.fillRect(picture.rect(), QColor::fromHsv((v.versionNo * 137 + 20) % 360, 230, 230, 140));
    // Bars scale with the picture but are at least 4 pixels high. At a height of 240 a bar is 10
    // high, and version 3 has its bars at y = 10, 30 and 50.
    const int bar = qMax(4, picture.height() / 24);
    for (int i = 0; i < v.versionNo; ++i)
        p.fillRect(QRect(bar, bar + i * bar * 2, picture.width() / 3, bar), Qt::white);
    p.end();
    return picture;
}

// Tries the sources in a fixed order: active edit, uploaded file, generated bytes, pool clip or
// pool photo. The order matters, since a record with an upload still has a pool number and would
// otherwise show the pool's picture.
StandinReply originalReply(StandinServer& server, const StandinMediaRecord& r,
                           const StandinRequest& request) {
    auto& store = server.state<StandinMediaStore>();
    auto& pool = server.state<StandinMediaPool>();
    const StandinMediaExtra* extra = store.extraOf(r.id);
    // Without "raw=1" the file is the active version, an edit once one is active.
    if (request.query.queryItemValue(QStringLiteral("raw")) != QLatin1String("1")) {
        // An edit stored as a file goes out unchanged; one without a file is drawn by
        // versionPicture. Both are answered as JPEG and return here, so the stored content type
        // further down does not touch them.
        const QString edit = standinActiveEditPath(server, r.id);
        if (!edit.isEmpty())
            return StandinReply::file(edit, QByteArrayLiteral("image/jpeg")).ranged(request);
        if (const StandinEditVersion* active = activeEdit(server, r)) {
            const QImage picture = versionPicture(server, r, *active);
            // The box equals the picture's size, so jpegOf encodes without scaling.
            return StandinReply::bytes(jpegOf(picture, picture.size()), QByteArrayLiteral("image/jpeg")).ranged(request);
        }
    }
    StandinReply reply;
    // The file must still exist; if it is gone, the next source is tried.
    if (extra && !extra->originalPath.isEmpty() && QFile::exists(extra->originalPath)) {
        // The type follows the last part of the name in lower case, so "a.b.PNG" counts as png. A
        // name without a known suffix is answered as JPEG.
        const QString suffix = fileNameOf(store, r).section(QLatin1Char('.'), -1).toLower();
        const QByteArray type = r.video                           ? QByteArrayLiteral("video/mp4")
                                : suffix == QLatin1String("png")  ? QByteArrayLiteral("image/png")
                                : suffix == QLatin1String("heic") ? QByteArrayLiteral("image/heic")
                                                                  : QByteArrayLiteral("image/jpeg");
        reply = StandinReply::file(extra->originalPath, type);
    } else if (extra && extra->generatedOriginalBytes > 0) {
        // The seed depends on the id alone, so repeated and partial requests see the same bytes
        // and ranges fit together. It is captured by value because the stream is read after this
        // function has returned.
        const quint32 seed = quint32(r.id);
        reply = StandinReply::stream(StandinBodySource::generated(extra->generatedOriginalBytes,
                                                                  [seed](qint64 offset, qint64 length) {
                                                                      return StandinBodySource::patternBytes(
                                                                          seed, offset, length);
                                                                  }),
                                     QByteArrayLiteral("application/octet-stream"));
    } else if (r.video) {
        const QString path = pool.clipPath(r.pool);
        if (path.isEmpty())
            return StandinReply::error(503, QStringLiteral("MEDIA_UNAVAILABLE"), QStringLiteral("No clip"));
        reply = StandinReply::file(path, QByteArrayLiteral("video/mp4"));
    } else {
        const QByteArray bytes = photoOriginal(pool, r);
        if (bytes.isEmpty())
            return StandinReply::error(503, QStringLiteral("MEDIA_UNAVAILABLE"), QStringLiteral("No photo"));
        reply = StandinReply::bytes(bytes, QByteArrayLiteral("image/jpeg"));
    }
    // A content type stored with the medium overrides the one chosen above, for whichever source
    // was used.
    if (extra && !extra->originalContentType.isEmpty())
        reply.contentType = extra->originalContentType;
    return reply.ranged(request);
}

// Media without a stored name get one from their id, such as "IMG_12.jpg" or "VID_12.mp4".
// originalReply reads the type of an upload from this name, and the download route offers it to
// the client.
QString fileNameOf(const StandinMediaStore& store, const StandinMediaRecord& r) {
    if (const StandinMediaExtra* extra = store.extraOf(r.id); extra && !extra->fileName.isEmpty())
        return extra->fileName;
    return (r.video ? QStringLiteral("VID_%1.mp4") : QStringLiteral("IMG_%1.jpg")).arg(r.id);
}

// A master playlist of the renditions; `inTierFolder`: the playlist lies in the rendition's folder.
QByteArray masterPlaylist(const QList<int>& heights, bool inTierFolder) {
    QByteArray out = "#EXTM3U\n#EXT-X-VERSION:3\n";
    for (const int h : heights) {
        // The width for 16:9, rounded up to an even number: 480 gives 853, then 854 / 2 * 2 = 854,
        // while 720 gives 1280 and stays there.
        const int w = (h * 16 / 9 + 1) / 2 * 2;
        out += "#EXT-X-STREAM-INF:BANDWIDTH=" + QByteArray::number(h * 3000) +
               ",RESOLUTION=" + QByteArray::number(w) + 'x' + QByteArray::number(h) + "\n";
        // Addresses are relative to the playlist. The top one needs the folder, "720/stream.m3u8";
        // one inside the folder must leave it out, or the client would look for 720/720.
        out += (inTierFolder ? QByteArray() : QByteArray::number(h) + '/') + "stream.m3u8\n";
    }
    return out;
}

QList<int> renditions() {
    return QList<int>(StandinMediaPool::kRenditions.begin(), StandinMediaPool::kRenditions.end());
}

using MediaHandler = std::function<StandinReply(StandinServer&, StandinMediaRecord&, const StandinScope&,
                                                const StandinRequest&)>;

// A route about one medium the caller may see: the record by "{id}", or 404 for others' media.
StandinHandler mediaRoute(StandinServer& server, MediaHandler handler) {
    // The handler runs after this function has returned and keeps the server's address, so the
    // server must outlive its routes.
    StandinServer* s = &server;
    return standinAuthed(server, [s, handler](const StandinRequest& request, StandinAccount& account) {
        bool ok = false;
        const qint64 id = request.params.value(QStringLiteral("id")).toLongLong(&ok);
        StandinScope scope;
        // The refusal starts as a 404 and is handed to the lookup, which can replace it with a
        // reply of its own. An id that is no number skips the lookup and keeps the 404.
        StandinReply refusal = notFound();
        StandinMediaRecord* record = ok ? standinVisibleMedia(*s, account, id, &scope, &refusal) : nullptr;
        if (!record)
            return refusal;
        return handler(*s, *record, scope, request);
    });
}

// The picture an uploaded photo sent, when the stand-in kept and can read it; else null.
QImage uploadedPicture(StandinServer& server, const StandinMediaRecord& r) {
    // An active edit comes first, also for a photo that was not uploaded. Null therefore tells the
    // callers to take the pool's picture, and videos end up there as well.
    if (const StandinEditVersion* active = activeEdit(server, r))
        return versionPicture(server, r, *active);
    const StandinMediaExtra* extra = server.state<StandinMediaStore>().extraOf(r.id);
    if (r.video || !extra || extra->originalPath.isEmpty())
        return {};
    return QImage(extra->originalPath);
}

// Fits the picture into the box, keeps its proportions and does not enlarge it: 4000 × 3000 in a
// box of 320 × 320 becomes 320 × 240, while 200 × 100 stays as it is. A null picture gives empty
// bytes.
QByteArray jpegOf(const QImage& image, const QSize& box) {
    const QImage scaled = box.width() >= image.width() && box.height() >= image.height()
                              ? image
                              : image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "JPEG", 85);
    return bytes;
}

// Shared by the thumbnail routes by key and by id. The pending check comes first, so an upload
// still being processed gives a 404 for its versions too.
StandinReply thumbnailReply(StandinServer& server, const StandinMediaRecord& r,
                            const StandinRequest& request) {
    // A new upload has no thumbnail until the server has processed it.
    if (server.state<StandinRealtimeStore>().thumbStatus.value(r.id) == QLatin1String("pending"))
        return StandinReply::error(404, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("Still processing"));
    const int edge = thumbEdge(request);
    // A version of the history by its number; without one the version the server serves.
    if (request.query.hasQueryItem(QStringLiteral("version"))) {
        // Text that is no number reads as 0 and so asks for the original.
        const int wanted = request.query.queryItemValue(QStringLiteral("version")).toInt();
        const auto* versions = versionsIfEdited(server, r);
        const StandinEditVersion* shown = nullptr;
        if (versions)
            for (const StandinEditVersion& v : *versions)
                if (v.versionNo == wanted)
                    shown = &v;
        // An edit that is not in the history, or whose thumbnail is marked missing, is a 404 and
        // not replaced by another version. Version 0 is exempt, because an unedited photo has no
        // history to find it in.
        if (wanted != 0 && (!shown || shown->thumbMissing))
            return notFound();
        if (shown && shown->versionNo > 0)
            return StandinReply::bytes(jpegOf(versionPicture(server, r, *shown), QSize(edge, edge)),
                                       QByteArrayLiteral("image/jpeg"));
        // The original is shown even while an edit is active. If it cannot be read, the code goes
        // on to the general answer below.
        if (wanted == 0) {
            const QImage original = originalPicture(server, r);
            if (!original.isNull())
                return StandinReply::bytes(jpegOf(original, QSize(edge, edge)), QByteArrayLiteral("image/jpeg"));
        }
    }
    const QImage uploaded = uploadedPicture(server, r);
    // Uploads and edits are scaled here; other media get the pool's thumbnail for their kind and
    // number.
    const QByteArray bytes = !uploaded.isNull()
                                 ? jpegOf(uploaded, QSize(edge, edge))
                                 : server.state<StandinMediaPool>().thumbnail(r.video, r.pool, edge);
    if (bytes.isEmpty())
        return StandinReply::error(503, QStringLiteral("MEDIA_UNAVAILABLE"), QStringLiteral("No thumbnail"));
    return StandinReply::bytes(bytes, QByteArrayLiteral("image/jpeg"));
}

} // namespace

// Makes no visibility check, so the caller must have established that the account may see the
// record. The same holds for standinOriginalReply.
StandinReply standinThumbnailReply(StandinServer& server, const StandinMediaRecord& record,
                                   const StandinRequest& request) {
    return thumbnailReply(server, record, request);
}

StandinReply standinOriginalReply(StandinServer& server, const StandinMediaRecord& record,
                                  const StandinRequest& request) {
    return originalReply(server, record, request);
}

// Both rights come from the one permission "edit_media", so they are equal for any scope.
StandinMediaRights standinRightsOf(StandinServer& server, const StandinScope& scope) {
    return {standinAllows(server, scope, QStringLiteral("edit_media")),
            standinAllows(server, scope, QStringLiteral("edit_media"))};
}

// Addresses in the JSON lead back to the host and port the client used. Without a Host header the
// loopback address stands in, without a port.
QString standinBaseOf(const StandinRequest& request) {
    const QByteArray host = request.header("Host");
    return QStringLiteral("http://") + QString::fromLatin1(host.isEmpty() ? QByteArray("127.0.0.1") : host);
}

// An albumId of 0 means the caller has no album in mind; the first album holding the medium is
// then reported, or null if there is none. A caller listing an album passes its id, so that a
// medium in several albums names the one being viewed.
QJsonObject standinMediaJson(const StandinMediaStore& store, const StandinMediaRecord& r, const QString& base,
                             const StandinMediaRights& rights, qint64 albumId) {
    const QString id = QString::number(r.id);
    const QString version = versionQuery(r);
    const QSize size = sizeOf(r);
    if (albumId == 0) {
        const QList<qint64> albums = store.albumsOf(r.id);
        albumId = albums.isEmpty() ? 0 : albums.first();
    }
    const StandinMediaExtra* extra = store.extraOf(r.id);
    QJsonObject o;
    o.insert(QStringLiteral("id"), r.id);
    o.insert(QStringLiteral("album_id"), orNull(albumId != 0, albumId));
    o.insert(QStringLiteral("file_hash"), store.fileHash(r));
    o.insert(QStringLiteral("file_type"), r.video ? QStringLiteral("video") : QStringLiteral("image"));
    o.insert(QStringLiteral("width"), size.width());
    o.insert(QStringLiteral("height"), size.height());
    o.insert(QStringLiteral("duration_sec"), r.durationSec);
    // Undated media get null. Other times are written in UTC to match the "Z" at their end.
    o.insert(QStringLiteral("shot_at"),
             orNull(r.shotAtSecs != 0, QDateTime::fromSecsSinceEpoch(r.shotAtSecs, Qt::UTC)
                                           .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))));
    o.insert(QStringLiteral("thumb_url"), base + QStringLiteral("/gallery/thumb/") + id + version);
    o.insert(QStringLiteral("file_url"),
             base + QStringLiteral("/media/") + id + QStringLiteral("/original") + version);
    // Stream addresses carry no version, unlike those of the pictures, because videos have no
    // edits here.
    o.insert(QStringLiteral("hls_url"),
             orNull(r.video, base + QStringLiteral("/video/") + id + QStringLiteral("/hls/index.m3u8")));
    o.insert(QStringLiteral("clip_url"), QJsonValue::Null);
    o.insert(QStringLiteral("photo_url"),
             orNull(!r.video, base + QStringLiteral("/media/") + id + QStringLiteral("/photo") + version));
    o.insert(QStringLiteral("is_favorite"), r.favorite);
    o.insert(QStringLiteral("is_hidden"), r.hidden);
    // Videos cannot be edited whatever the rights are, but their location can, so the next field
    // lacks the video test.
    o.insert(QStringLiteral("can_edit"), !r.video && rights.edit);
    o.insert(QStringLiteral("can_edit_location"), rights.editLocation);
    o.insert(QStringLiteral("has_edits"), r.editCount > 0);
    o.insert(QStringLiteral("edit_count"), r.editCount);
    o.insert(QStringLiteral("stack_id"), orNull(r.stackId != 0, r.stackId));
    o.insert(QStringLiteral("stack_count"), r.stackCount);
    o.insert(QStringLiteral("is_archived"), r.archived);
    o.insert(QStringLiteral("public_id"),
             orNull(extra && !extra->publicId.isEmpty(), extra ? extra->publicId : QString()));
    o.insert(QStringLiteral("live_pair_id"),
             orNull(extra && extra->livePairId != 0, extra ? extra->livePairId : 0));
    o.insert(QStringLiteral("description"),
             orNull(extra && !extra->description.isEmpty(), extra ? extra->description : QString()));
    return o;
}

void registerMediaRoutes(StandinServer& server) {
    // The routes below that do not go through mediaRoute capture this pointer, as their lambdas
    // are not handed the server.
    StandinServer* s = &server;

    // Thumbnails by id or by file hash.
    server.route("GET", QStringLiteral("/gallery/thumb/{key}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinMediaStore>();
                     const QString key = request.params.value(QStringLiteral("key"));
                     qint64 id = 0;
                     // The length alone decides: 64 characters are looked up as a hash, anything
                     // else is read as an id. An unknown hash and an unreadable id both leave 0.
                     if (key.size() == 64) {
                         if (const StandinMediaRecord* byHash = store.findByHash(key))
                             id = byHash->id;
                     } else {
                         id = key.toLongLong();
                     }
                     StandinReply refusal = notFound();
                     // A medium found by hash passes the same visibility check as one found by id,
                     // so knowing a hash does not open others' media. An id of 0 or less keeps the
                     // prepared 404.
                     const StandinMediaRecord* record =
                         id > 0 ? standinVisibleMedia(*s, account, id, nullptr, &refusal) : nullptr;
                     return record ? thumbnailReply(*s, *record, request) : refusal;
                 }));
    server.route(
        "GET", QStringLiteral("/media/{id}/thumb"),
        mediaRoute(server, [](StandinServer& srv, StandinMediaRecord& r, const StandinScope&,
                              const StandinRequest& request) { return thumbnailReply(srv, r, request); }));

    // It captures nothing, so the two routes below can share it.
    const auto original = [](StandinServer& srv, StandinMediaRecord& r, const StandinScope&,
                             const StandinRequest& request) { return originalReply(srv, r, request); };
    server.route("GET", QStringLiteral("/media/{id}/original"), mediaRoute(server, original));
    server.route("GET", QStringLiteral("/media/{id}/file"), mediaRoute(server, original));
    server.route("GET", QStringLiteral("/media/{id}/download"),
                 mediaRoute(server, [](StandinServer& srv, StandinMediaRecord& r, const StandinScope& scope,
                                       const StandinRequest& request) {
                     // The permission is tested in the scope in which the medium was found, and
                     // before any file is opened.
                     if (!standinAllows(srv, scope, QStringLiteral("download_media")))
                         return StandinReply::error(403, QStringLiteral("FORBIDDEN"),
                                                    QStringLiteral("Downloads are not allowed"));
                     StandinReply reply = originalReply(srv, r, request);
                     const QString name = fileNameOf(srv.state<StandinMediaStore>(), r);
                     return reply.withHeader("Content-Disposition",
                                             "attachment; filename=\"" + name.toUtf8() + '"');
                 }));

    server.route("GET", QStringLiteral("/media/{id}/photo"),
                 mediaRoute(server, [](StandinServer& srv, StandinMediaRecord& r, const StandinScope&,
                                       const StandinRequest& request) {
                     if (r.video)
                         return notFound();
                     const QUrlQuery& q = request.query;
                     // A missing or unreadable ratio counts as 1, and larger ones stop at 4, which
                     // limits the size of the picture to be made.
                     const double dpr = std::clamp(q.hasQueryItem(QStringLiteral("dpr"))
                                                       ? q.queryItemValue(QStringLiteral("dpr")).toDouble()
                                                       : 1.0,
                                                   1.0, 4.0);
                     // Without any size parameter the box is the full size, so nothing is scaled
                     // down.
                     QSize box = sizeOf(r);
                     if (q.hasQueryItem(QStringLiteral("size"))) {
                         // "size" wins over "w" and "h". With size=200 and dpr=2 the box is 400 ×
                         // 400.
                         const int edge =
                             int(std::lround(q.queryItemValue(QStringLiteral("size")).toInt() * dpr));
                         box = QSize(edge, edge);
                     } else if (q.hasQueryItem(QStringLiteral("w")) || q.hasQueryItem(QStringLiteral("h"))) {
                         // A side that is missing or not positive becomes 32768, large enough that
                         // the other side decides. With w=400 and dpr=2 the box is 800 × 32768,
                         // and an upload of 4000 × 3000 comes out as 800 × 600.
                         const int w = q.queryItemValue(QStringLiteral("w")).toInt();
                         const int h = q.queryItemValue(QStringLiteral("h")).toInt();
                         box = QSize(w > 0 ? int(std::lround(w * dpr)) : 1 << 15,
                                     h > 0 ? int(std::lround(h * dpr)) : 1 << 15);
                     }
                     // Catches "size" given as 0, negative or unreadable text.
                     if (box.width() <= 0 || box.height() <= 0)
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("Bad size"));
                     // This stands after the size check, so a bad size is refused for raw requests
                     // as well.
                     if (q.queryItemValue(QStringLiteral("raw")) == QLatin1String("1"))
                         return originalReply(srv, r, request);
                     const QImage uploaded = uploadedPicture(srv, r);
                     const QByteArray bytes =
                         !uploaded.isNull() ? jpegOf(uploaded, box)
                                            : srv.state<StandinMediaPool>().rendition(false, r.pool, box);
                     if (bytes.isEmpty())
                         return StandinReply::error(503, QStringLiteral("MEDIA_UNAVAILABLE"),
                                                    QStringLiteral("No photo"));
                     return StandinReply::bytes(bytes, QByteArrayLiteral("image/jpeg"));
                 }));

    // HLS: the master lists the renditions; each rendition has a master of its own and its stream.
    server.route("GET", QStringLiteral("/video/{id}/hls/index.m3u8"),
                 mediaRoute(server, [](StandinServer&, StandinMediaRecord& r, const StandinScope&,
                                       const StandinRequest&) {
                     // A photo's id is answered like an unknown one; the other video routes do the
                     // same.
                     if (!r.video)
                         return notFound();
                     return StandinReply::bytes(masterPlaylist(renditions(), false),
                                                QByteArrayLiteral("application/vnd.apple.mpegurl"));
                 }));
    server.route(
        "GET", QStringLiteral("/video/{id}/hls/{tier}/{file}"),
        mediaRoute(server, [](StandinServer& srv, StandinMediaRecord& r, const StandinScope&,
                              const StandinRequest& request) {
            // A tier that is no number reads as 0, which is not among the renditions, and gives a
            // 404.
            const int tier = request.params.value(QStringLiteral("tier")).toInt();
            const QString file = request.params.value(QStringLiteral("file"));
            if (!r.video || !renditions().contains(tier))
                return notFound();
            // This playlist is made in memory and does not lie in the clip's folder, so it is
            // answered before the pattern, which would refuse its name.
            if (file == QLatin1String("master.m3u8"))
                return StandinReply::bytes(masterPlaylist({tier}, true),
                                           QByteArrayLiteral("application/vnd.apple.mpegurl"));
            // Only the names the stream has: nothing outside the clip's folder is ever read.
            static const QRegularExpression allowed(QStringLiteral("^(stream\\.m3u8|seg[0-9]{1,4}\\.ts)$"));
            if (!allowed.match(file).hasMatch())
                return notFound();
            const QString folder = srv.state<StandinMediaPool>().hlsFolder(r.pool);
            const QString path = folder + QLatin1Char('/') + QString::number(tier) + QLatin1Char('/') + file;
            // The folder is tested before the path, since an empty folder would turn the path into
            // one from the root of the file system.
            if (folder.isEmpty() || !QFile::exists(path))
                return notFound();
            const QByteArray type = file.endsWith(QLatin1String(".ts"))
                                        ? QByteArrayLiteral("video/mp2t")
                                        : QByteArrayLiteral("application/vnd.apple.mpegurl");
            return StandinReply::file(path, type).ranged(request);
        }));

    server.route(
        "GET", QStringLiteral("/gallery/video-info/{id}"),
        mediaRoute(server, [](StandinServer& srv, StandinMediaRecord& r, const StandinScope&,
                              const StandinRequest& request) {
            if (!r.video)
                return notFound();
            const QString base = standinBaseOf(request) + QStringLiteral("/video/") + QString::number(r.id);
            const StandinVideoScript& script = srv.state<StandinVideoScript>();
            QJsonArray heights;
            QJsonObject tiers;
            // Only the top rendition is named, as the server does for older videos: the client
            // derives the others' playlists from the stream's address.
            for (const int h : renditions()) {
                // The full list of heights goes out here even though one address is given below.
                // That address belongs to the last entry, so the pool's list must end with the top
                // rendition.
                heights.append(h);
                if (h == renditions().last())
                    tiers.insert(QString::number(h), base + QStringLiteral("/hls/%1/master.m3u8").arg(h));
            }
            // A video whose HD rendition was requested reports "processing"; the others share the
            // script's general status.
            const QString hd = script.processingHd.contains(r.id) ? QStringLiteral("processing") : script.hdStatus;
            return StandinReply::json(QJsonObject{
                {QStringLiteral("hls_url"), base + QStringLiteral("/hls/index.m3u8")},
                {QStringLiteral("progressive_url"),
                 standinBaseOf(request) + QStringLiteral("/media/%1/original").arg(r.id)},
                {QStringLiteral("clip_url"), QJsonValue::Null},
                {QStringLiteral("available_heights"), heights},
                {QStringLiteral("tier_master_urls"), tiers},
                {QStringLiteral("hls_status"), QStringLiteral("ready")},
                {QStringLiteral("hd_status"), hd},
                {QStringLiteral("request_quality_url"), base + QStringLiteral("/request-quality")},
                {QStringLiteral("duration_sec"), r.durationSec}});
        }));
    server.route(
        "POST", QStringLiteral("/video/{id}/request-quality"),
        mediaRoute(server, [](StandinServer& srv, StandinMediaRecord& r, const StandinScope&,
                              const StandinRequest&) {
            if (!r.video)
                return notFound();
            StandinVideoScript& script = srv.state<StandinVideoScript>();
            // A scripted failure is answered before anything is recorded, so a refused request
            // leaves the status in video-info as it was.
            if (script.qualityErrorStatus > 0)
                return StandinReply::error(script.qualityErrorStatus, QStringLiteral("QUALITY_REQUEST_FAILED"),
                                           QStringLiteral("The rendition cannot be requested"));
            // Remembering the id is what makes video-info answer "processing" for this video from
            // now on. Any other scripted answer is passed on without a trace, and asking twice
            // changes nothing more.
            if (script.qualityAnswer == QLatin1String("processing"))
                script.processingHd.insert(r.id);
            return StandinReply::json(QJsonObject{{QStringLiteral("status"), script.qualityAnswer}});
        }));
}
