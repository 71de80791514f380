/*
 * Answers the album routes: listing, creating, renaming, deleting, paging media, setting a place,
 * and moving or copying an album between spaces. Album records live in StandinAlbumsStore, while
 * the membership of media is kept in StandinMediaStore under the album's id, so deleting an album
 * has to touch both. Handlers for an existing album first resolve it through reachableAlbum or
 * familyAlbum, which return null and fill the refusal to send back. Sizes and counts are computed
 * from the visible media at the time of the answer, not stored with the album. A separate
 * registration function serves a family list and a roles catalogue taken from the albums store's
 * state.
 */
#include "standin_albums.h"

#include "standin_access.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media.h"
#include "standin_media_ops.h"
#include "standin_places.h"

#include <QDateTime>

namespace {
qint64 now() {
    return QDateTime::currentSecsSinceEpoch();
}

// Used both for an album that does not exist and for one the caller may not reach, so the two
// cases look the same from outside.
StandinReply notFound() {
    return StandinReply::error(404, QStringLiteral("ALBUM_NOT_FOUND"), QStringLiteral("Album not found"));
}

StandinReply forbidden() {
    return StandinReply::error(403, QStringLiteral("FORBIDDEN"),
                               QStringLiteral("Your role does not allow it"));
}

// A missing or non-string name comes out empty, and so does one made of spaces; " Trip " becomes
// "Trip". Handlers test the result for emptiness and answer 422.
QString nameOf(const StandinRequest& request) {
    return request.object().value(QStringLiteral("name")).toString().trimmed();
}

// Adds up the totals from the JSON of the listed albums, so they agree with the entries beside
// them. A medium that sits in two of the albums counts twice: albums of 3 and 2 items give 5 even
// when they share one.
QJsonObject listAnswer(StandinMediaStore& media, const QList<StandinAlbum*>& albums, const QString& base) {
    QJsonArray list;
    qint64 items = 0;
    qint64 bytes = 0;
    for (const StandinAlbum* album : albums) {
        const QJsonObject json = album->toJson(media, base);
        list.append(json);
        items += json.value(QStringLiteral("item_count")).toInteger();
        bytes += json.value(QStringLiteral("size_bytes")).toInteger();
    }
    return {{QStringLiteral("albums"), list},
            {QStringLiteral("total_items"), items},
            {QStringLiteral("total_size_bytes"), bytes}};
}

// The time is taken in UTC because the format ends in a literal Z; 86400 gives
// 1970-01-02T00:00:00Z.
QString isoOf(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

// Cuts one page out of the album's visible media, while the item count and the date range describe
// the whole album. The rights come from the scope the caller resolved, so they follow its role in
// that space.
StandinReply mediaPage(StandinServer& server, const StandinAlbum& album, const StandinScope& scope,
                       const StandinRequest& request) {
    auto& store = server.state<StandinMediaStore>();
    // A missing or unreadable page parses to 0 and is raised to 1, as is a negative one; pages
    // count from 1.
    const qint64 page = qMax<qint64>(1, request.query.queryItemValue(QStringLiteral("page")).toLongLong());
    qint64 perPage = request.query.queryItemValue(QStringLiteral("per_page")).toLongLong();
    if (perPage <= 0)
        perPage = 60;
    const QList<const StandinMediaRecord*> media = album.visibleMedia(store);
    const QString base = standinBaseOf(request);
    const StandinMediaRights rights = standinRightsOf(server, scope);
    QJsonArray files;
    // With 130 media and 60 per page, page 3 starts at 120, yields indexes 120 to 129, and
    // has_more is 180 < 130, false. A page past the end starts beyond the size, so the loop does
    // not run and the files list is empty.
    const qint64 from = (page - 1) * perPage;
    for (qint64 i = from; i < qMin<qint64>(media.size(), from + perPage); ++i)
        files.append(standinMediaJson(store, *media.at(i), base, rights, album.id));
    QJsonObject answer{{QStringLiteral("files"), files},
                       {QStringLiteral("page"), page},
                       {QStringLiteral("per_page"), perPage},
                       {QStringLiteral("has_more"), from + perPage < media.size()},
                       {QStringLiteral("item_count"), media.size()}};
    // Zero means "nothing found yet" here as well as "no shooting time" in a record. The first
    // dated medium therefore sets both bounds directly; taking the minimum with the initial 0
    // would keep oldest at 0. Times 500, 300 and 0 give newest 500 and oldest 300.
    qint64 newest = 0, oldest = 0;
    for (const StandinMediaRecord* r : media) {
        if (r->shotAtSecs == 0)
            continue;
        newest = newest ? std::max(newest, r->shotAtSecs) : r->shotAtSecs;
        oldest = oldest ? std::min(oldest, r->shotAtSecs) : r->shotAtSecs;
    }
    // An album with no dated media gets neither date key, rather than a range at the start of
    // 1970.
    if (newest) {
        answer.insert(QStringLiteral("date_from"), isoOf(oldest));
        answer.insert(QStringLiteral("date_to"), isoOf(newest));
    }
    return StandinReply::json(answer);
}

// The album of the request the caller may reach, with the scope it lies in: its own personal album,
// or an album of a family it belongs to. Anything else reads as missing (404), as others' albums do;
// a family album then answers 403 unless the caller's role holds `function` (empty: any member).
StandinAlbum* reachableAlbum(StandinServer& server, const StandinRequest& request, const StandinAccount& account,
                             const QString& function, StandinScope* scope, StandinReply* refusal) {
    StandinAlbum* album =
        server.state<StandinAlbumsStore>().byId(request.params.value(QStringLiteral("id")).toLongLong());
    // Stays unset for a personal album and for a family the caller is not in; the test below tells
    // the two apart by the album's familyId.
    std::optional<QString> role;
    if (album && album->familyId)
        role = server.state<StandinFamiliesStore>().roleOf(*album->familyId, account.id);
    // A family album requires a role, a personal one requires the caller to be its owner. The
    // owner is not compared for family albums, since addFamily does not set one.
    if (!album || (album->familyId ? !role : album->ownerId != account.id)) {
        *refusal = notFound();
        return nullptr;
    }
    // Built from the album itself and not from the path, because these routes name only the
    // album's id.
    StandinScope found;
    found.space = album->space(server.state<StandinMediaStore>());
    found.familyId = album->familyId;
    found.role = role.value_or(QString());
    // Comes after the membership test, so 403 is given only to callers who may know the album
    // exists. standinAllows grants everything in a personal scope, so an owner is not stopped
    // here.
    if (!function.isEmpty() && !standinAllows(server, found, function)) {
        *refusal = forbidden();
        return nullptr;
    }
    // Callers that need only the album pass null for the scope; refusal must point to a reply.
    if (scope)
        *scope = found;
    return album;
}

// What a copy of the album would add to a space (media whose file that space does not hold yet),
// and what it holds already.
struct CopyPlan {
    // Counts visible media of the source album, each either new or present, so the two add up to
    // the album's visible size; newBytes covers the new ones alone.
    qint64 newFiles = 0;
    qint64 present = 0;
    qint64 newBytes = 0;
};
// Matches media by file hash and not by id, since the same file has a different id in another
// space. An album of 3 media, one of whose files the target holds, gives newFiles 2 and present 1.
CopyPlan copyPlanOf(StandinMediaStore& media, const StandinAlbum& album, qint64 targetSpace) {
    QSet<QString> held;
    for (const StandinMediaRecord& r : media.space(targetSpace))
        if (!r.trashed())
            held.insert(media.fileHash(r));
    CopyPlan plan;
    for (const StandinMediaRecord* r : album.visibleMedia(media)) {
        if (held.contains(media.fileHash(*r))) {
            ++plan.present;
        } else {
            ++plan.newFiles;
            plan.newBytes += standinMediaSizeBytes(*r);
        }
    }
    return plan;
}

// Whether that many bytes more fit the space's quota (none: always).
bool fitsQuota(StandinServer& server, qint64 space, qint64 bytes) {
    // A quota of zero or less means no limit. Adding nothing fits even in a space already over its
    // quota. With a quota of 1000 and 900 used, 100 more bytes fit and 101 do not.
    const qint64 quota = standinSpaceQuota(server, space);
    return quota <= 0 || bytes <= 0 || standinSpaceUsed(server, space) + bytes <= quota;
}

// Creates the default album on demand, when the caller's albums are listed, and does nothing on
// later calls. It looks at the flag and not at the name, so a renamed default album still counts
// and no second one appears.
void ensureDefaultPersonal(StandinAlbumsStore& store, qint64 ownerId) {
    for (StandinAlbum* album : store.personalOf(ownerId))
        if (album->isDefault)
            return;
    store.addPersonal(ownerId, QStringLiteral("My Archive"), true);
}

// Works like ensureDefaultPersonal, for the albums of one family.
void ensureDefaultFamily(StandinAlbumsStore& store, qint64 familyId) {
    for (StandinAlbum* album : store.familyOf(familyId))
        if (album->isDefault)
            return;
    store.addFamily(familyId, QStringLiteral("General"), true);
}

// Moves or copies a whole album into the caller's personal space or a family's: moved media change
// space, copied ones are new media of the target space.
StandinReply transfer(StandinServer& server, StandinAlbum& source, const StandinRequest& request,
                      const StandinAccount& account, bool copy) {
    auto& store = server.state<StandinAlbumsStore>();
    auto& media = server.state<StandinMediaStore>();
    const QJsonValue target = request.object().value(QStringLiteral("family_id"));
    // A JSON number selects a family; a missing, null or string value selects the caller's
    // personal space.
    if (target.isDouble()) {
        StandinReply refusal;
        // The family id comes from the body here, so it is put into an empty request under the
        // parameter name standinScope reads by default. That reuses the same membership test and
        // the same 404 as the family routes.
        StandinRequest scoped;
        scoped.params.insert(QStringLiteral("family"), QString::number(target.toInteger()));
        const auto scope = standinScope(server, scoped, account, &refusal);
        if (!scope)
            return refusal;
        if (!standinAllows(server, *scope, QStringLiteral("move_media_between_albums")))
            return forbidden();
    }
    const qint64 targetSpace = target.isDouble() ? StandinMediaStore::familySpace(target.toInteger())
                                                 : media.personalSpace(account.id);
    // Without this a move would create a second album in the same space and then delete the first
    // one.
    if (targetSpace == source.space(media))
        return StandinReply::error(400, QStringLiteral("SAME_SPACE"), QStringLiteral("The album is already there"));
    // A copy is charged only for files the target space lacks, a move for the whole visible album.
    // If 2 of 5 equal-sized media are already there, a copy needs room for 3 and a move for 5.
    const qint64 arriving = copy ? copyPlanOf(media, source, targetSpace).newBytes
                                 : [&] {
                                       qint64 bytes = 0;
                                       for (const StandinMediaRecord* r : source.visibleMedia(media))
                                           bytes += standinMediaSizeBytes(*r);
                                       return bytes;
                                   }();
    if (!fitsQuota(server, targetSpace, arriving))
        return StandinReply::error(413, QStringLiteral("QUOTA_EXCEEDED"), QStringLiteral("Not enough space"));
    // Source is read again after this adds to the same store, so the store's container must keep
    // references to existing albums valid when it grows.
    StandinAlbum& result = target.isDouble() ? store.addFamily(target.toInteger(), source.name)
                                             : store.addPersonal(account.id, source.name);
    QJsonArray results;
    // The list is taken before the loop starts, as the loop changes the spaces and album
    // memberships it was read from.
    const QList<qint64> members = media.albumMedia(source.id);
    QHash<QString, qint64> held; // a copy links what the target space holds already
    if (copy)
        for (const StandinMediaRecord& r : media.space(targetSpace))
            if (!r.trashed())
                held.insert(media.fileHash(r), r.id);
    // Walks from the last member to the first, so members 7, 8, 9 are added and reported as 9, 8,
    // 7. Changing the direction changes the order of the results and the order of insertion into
    // the new album.
    for (auto it = members.crbegin(); it != members.crend(); ++it) {
        const qint64 id = *it;
        qint64 placed = id;
        QString status = copy ? QStringLiteral("copied") : QStringLiteral("moved");
        if (copy) {
            if (const StandinMediaRecord* original = media.find(id)) {
                // A hash that is not held gives 0, which reads as false, so this relies on media
                // ids never being 0.
                if (const qint64 existing = held.value(media.fileHash(*original))) {
                    placed = existing;
                    status = QStringLiteral("duplicate");
                } else {
                    placed = media.addCopy(id, targetSpace);
                }
            }
        } else {
            media.moveToSpace(id, targetSpace);
        }
        // Placed is the id that belongs in the target space: the moved medium itself, the new
        // copy, or the medium already there.
        media.addToAlbum(result.id, placed);
        results.append(QJsonObject{{QStringLiteral("media_id"), placed}, {QStringLiteral("status"), status}});
    }
    const qint64 count = members.size();
    // Copied out because the source album is destroyed by the removal below, while its id is still
    // needed to drop the memberships and to fill the answer.
    const qint64 sourceId = source.id;
    const QJsonObject album = result.toJson(media, standinBaseOf(request));
    if (!copy) {
        store.remove(sourceId);
        media.dropAlbum(sourceId);
    }
    return StandinReply::json(QJsonObject{{QStringLiteral("album"), album},
                                          {QStringLiteral("source_album_id"), sourceId},
                                          {QStringLiteral("source_album_deleted"), !copy},
                                          {QStringLiteral("results"), results},
                                          {QStringLiteral("moved"), copy ? 0 : count},
                                          {QStringLiteral("copied"), copy ? count : 0}});
}

// A family album route: the family must be the caller's, and the album that family's.
StandinAlbum* familyAlbum(StandinServer& server, const StandinRequest& request, const StandinAccount& account,
                          StandinScope* scope, StandinReply* refusal) {
    // In these routes "id" is the family and "albumId" the album, unlike the /albums routes, where
    // "id" is the album.
    const auto found = standinScope(server, request, account, refusal, QStringLiteral("id"));
    if (!found)
        return nullptr;
    *scope = *found;
    StandinAlbum* album =
        server.state<StandinAlbumsStore>().byId(request.params.value(QStringLiteral("albumId")).toLongLong());
    // A personal album has no familyId and so never equals the family of the scope; it is refused
    // like an album of another family. The scope has already been written at this point, even
    // though the answer is a refusal.
    if (!album || album->familyId != found->familyId) {
        *refusal = notFound();
        return nullptr;
    }
    return album;
}
} // namespace

// Uses the recorded size when there is one and otherwise an estimate, so that records without a
// size still weigh in totals and quota checks. A 10-second video counts as 4,500,000 bytes, a
// photo as 2,400,000.
qint64 standinMediaSizeBytes(const StandinMediaRecord& record) {
    if (record.sizeBytes > 0)
        return record.sizeBytes;
    return record.video ? qint64(record.durationSec) * 450'000 : 2'400'000;
}

QList<const StandinMediaRecord*> StandinAlbum::visibleMedia(StandinMediaStore& media) const {
    QList<const StandinMediaRecord*> out;
    // Ids that no longer resolve to a record are skipped along with trashed media, so the result
    // can be shorter than the membership list.
    for (const qint64 id : media.albumMedia(this->id))
        if (const StandinMediaRecord* r = media.find(id); r && !r->trashed())
            out.append(r);
    // Latest shot first; the stable sort keeps the album's own order among equal times, so pages
    // do not shuffle between requests. Media with time 0 go after those with a later time.
    std::stable_sort(out.begin(), out.end(), [](const StandinMediaRecord* a, const StandinMediaRecord* b) {
        return a->shotAtSecs > b->shotAtSecs;
    });
    return out;
}

QJsonObject StandinAlbum::toJson(StandinMediaStore& media, const QString& base) const {
    const QList<const StandinMediaRecord*> members = visibleMedia(media);
    // Covers set on the album are used as they are. Only when there are none do the first four
    // visible media, the most recent shots, supply thumbnails; an album of two media then gets two
    // covers.
    QStringList covers = coverThumbUrls;
    qint64 bytes = 0;
    for (const StandinMediaRecord* r : members) {
        bytes += standinMediaSizeBytes(*r);
        if (coverThumbUrls.isEmpty() && covers.size() < 4)
            covers.append(base + QStringLiteral("/gallery/thumb/") + QString::number(r->id));
    }
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("is_default"), isDefault},
                     {QStringLiteral("cover_thumb_urls"), QJsonArray::fromStringList(covers)},
                     {QStringLiteral("item_count"), members.size()},
                     {QStringLiteral("size_bytes"), bytes},
                     {QStringLiteral("created_at"), createdAt},
                     {QStringLiteral("updated_at"), updatedAt}};
    // The key is left out for a personal album, so its presence tells a client which kind it has.
    if (familyId)
        json.insert(QStringLiteral("family_id"), *familyId);
    return json;
}

// Returns a reference to the stored album and not to the local one, so changes made through it
// persist. familyId stays unset, which is what marks the album as personal.
StandinAlbum& StandinAlbumsStore::addPersonal(qint64 ownerId, const QString& name, bool isDefault) {
    StandinAlbum album;
    album.id = m_nextAlbumId++;
    album.ownerId = ownerId;
    album.name = name;
    album.isDefault = isDefault;
    album.createdAt = album.updatedAt = now();
    m_albums.push_back(album);
    return m_albums.back();
}

// Takes its id from the same counter as personal albums, so an id names one album across both
// kinds and byId needs no owner or family.
StandinAlbum& StandinAlbumsStore::addFamily(qint64 familyId, const QString& name, bool isDefault) {
    StandinAlbum album;
    album.id = m_nextAlbumId++;
    album.familyId = familyId;
    album.name = name;
    album.isDefault = isDefault;
    album.createdAt = album.updatedAt = now();
    m_albums.push_back(album);
    return m_albums.back();
}

// Hands out a pointer into the store, which stays usable only until that album is removed; null
// when the id is unknown.
StandinAlbum* StandinAlbumsStore::byId(qint64 id) {
    for (auto& album : m_albums)
        if (album.id == id)
            return &album;
    return nullptr;
}

// Removes the album record alone and ignores an unknown id. Memberships stay in the media store
// until dropAlbum is called with the same id.
void StandinAlbumsStore::remove(qint64 id) {
    m_albums.remove_if([id](const StandinAlbum& album) { return album.id == id; });
}

QList<StandinAlbum*> StandinAlbumsStore::personalOf(qint64 ownerId) {
    QList<StandinAlbum*> list;
    // The familyId test is needed besides the owner: a family album keeps whatever ownerId a new
    // StandinAlbum starts with, and must not be taken for a personal one.
    for (auto& album : m_albums)
        if (!album.familyId && album.ownerId == ownerId)
            list.append(&album);
    return list;
}

QList<StandinAlbum*> StandinAlbumsStore::familyOf(qint64 familyId) {
    QList<StandinAlbum*> list;
    for (auto& album : m_albums)
        if (album.familyId == familyId)
            list.append(&album);
    return list;
}

// Registers the handlers, which run later and fetch the stores through the server on each request.
// The server must therefore outlive its routes.
void registerAlbumsRoutes(StandinServer& server) {
    StandinServer* s = &server;
    auto store = [s]() -> StandinAlbumsStore& { return s->state<StandinAlbumsStore>(); };
    auto media = [s]() -> StandinMediaStore& { return s->state<StandinMediaStore>(); };

    server.route("GET", QStringLiteral("/albums"),
                 standinAuthed(server, [store, media](const StandinRequest& r, StandinAccount& me) {
                     // Must come before the listing, so that an account without albums gets its
                     // default one in the very same answer.
                     ensureDefaultPersonal(store(), me.id);
                     return StandinReply::json(
                         listAnswer(media(), store().personalOf(me.id), standinBaseOf(r)));
                 }));
    server.route("POST", QStringLiteral("/albums"),
                 standinAuthed(server, [store, media](const StandinRequest& r, StandinAccount& me) {
                     const QString name = nameOf(r);
                     if (name.isEmpty())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("Name is required"));
                     return StandinReply::json(
                         store().addPersonal(me.id, name).toJson(media(), standinBaseOf(r)), 201);
                 }));
    // An album of the caller's, or of one of its families with the function its role must hold.
    const QString kCreate = QStringLiteral("create_album");
    server.route("PATCH", QStringLiteral("/albums/{id}"),
                 standinAuthed(server, [s, media, kCreate](const StandinRequest& r, StandinAccount& me) {
                     StandinReply refusal;
                     // The album is resolved before the name is looked at, so an empty name for an
                     // unreachable album answers 404 and not 422.
                     StandinAlbum* album = reachableAlbum(*s, r, me, kCreate, nullptr, &refusal);
                     if (!album)
                         return refusal;
                     const QString name = nameOf(r);
                     if (name.isEmpty())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("Name is required"));
                     album->name = name;
                     album->updatedAt = now();
                     return StandinReply::json(album->toJson(media(), standinBaseOf(r)));
                 }));
    server.route("DELETE", QStringLiteral("/albums/{id}"),
                 standinAuthed(server, [s, store, media, kCreate](const StandinRequest& r, StandinAccount& me) {
                     StandinReply refusal;
                     StandinAlbum* album = reachableAlbum(*s, r, me, kCreate, nullptr, &refusal);
                     if (!album)
                         return refusal;
                     // Checked after access, so only a caller who may delete albums here learns
                     // that this one is the default.
                     if (album->isDefault)
                         return StandinReply::error(409, QStringLiteral("DEFAULT_ALBUM"),
                                                    QStringLiteral("The default album stays"));
                     // Memberships go first because the second call destroys the album that the
                     // pointer refers to. The media themselves are not deleted by this handler,
                     // only the album and its links.
                     media().dropAlbum(album->id);
                     store().remove(album->id);
                     return StandinReply::empty();
                 }));
    server.route("GET", QStringLiteral("/albums/{id}/media"),
                 standinAuthed(server, [s](const StandinRequest& r, StandinAccount& me) {
                     StandinScope scope;
                     StandinReply refusal;
                     // The empty function lets any member of the family read the album; the scope
                     // is needed here to work out the rights shown with the media.
                     StandinAlbum* album = reachableAlbum(*s, r, me, QString(), &scope, &refusal);
                     return album ? mediaPage(*s, *album, scope, r) : refusal;
                 }));
    server.route("DELETE", QStringLiteral("/albums/{id}/media"),
                 standinAuthed(server, [s, media](const StandinRequest& r, StandinAccount& me) {
                     StandinReply refusal;
                     StandinAlbum* album =
                         reachableAlbum(*s, r, me, QStringLiteral("delete_media_clan"), nullptr, &refusal);
                     if (!album)
                         return refusal;
                     QJsonArray applied;
                     qint64 removed = 0;
                     for (const QJsonValue& id : r.object().value(QStringLiteral("media_ids")).toArray()) {
                         // Only ids for which the store reports a removal are counted and echoed,
                         // so "files" equals the length of "applied". If 4 and 5 are sent and only
                         // 4 is removed, the answer has files 1 and applied ["4"], as strings.
                         if (media().removeFromAlbum(album->id, id.toInteger())) {
                             ++removed;
                             applied.append(QString::number(id.toInteger()));
                         }
                     }
                     album->updatedAt = now();
                     return StandinReply::json(
                         QJsonObject{{QStringLiteral("album_id"), album->id},
                                     {QStringLiteral("files"), removed},
                                     {QStringLiteral("applied"), applied},
                                     {QStringLiteral("album"), album->toJson(media(), standinBaseOf(r))}});
                 }));
    server.route("PUT", QStringLiteral("/albums/{id}/location"),
                 standinAuthed(server, [s, media, kCreate](const StandinRequest& r, StandinAccount& me) {
                     StandinReply refusal;
                     StandinAlbum* album = reachableAlbum(*s, r, me, kCreate, nullptr, &refusal);
                     if (!album)
                         return refusal;
                     const QJsonObject body = r.object();
                     QJsonObject location;
                     // A place id wins over coordinates sent along with it, and an unknown one is
                     // refused with no fallback to them. Without a place id both lat and lon must
                     // be numbers.
                     if (body.contains(QStringLiteral("geo_place_id"))) {
                         const StandinPlace* place =
                             standinPlaceById(body.value(QStringLiteral("geo_place_id")).toInteger());
                         if (!place)
                             return StandinReply::error(404, QStringLiteral("PLACE_NOT_FOUND"),
                                                        QStringLiteral("No such place"));
                         location = standinLocationJson(place->lat, place->lon);
                     } else if (body.value(QStringLiteral("lat")).isDouble() &&
                              body.value(QStringLiteral("lon")).isDouble())
                         location = {{QStringLiteral("lat"), body.value(QStringLiteral("lat"))},
                                     {QStringLiteral("lon"), body.value(QStringLiteral("lon"))}};
                     else
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("No location"));
                     album->location = location;
                     // Every medium of the album takes the place.
                     qint64 updated = 0;
                     // Goes through the raw membership and not visibleMedia, so trashed media that
                     // still have a record take the place too and are counted. "updated" can thus
                     // exceed the album's item_count.
                     for (const qint64 id : media().albumMedia(album->id)) {
                         if (StandinMediaRecord* record = media().find(id)) {
                             // Records hold the coordinates as float, so they may carry fewer
                             // digits than the location returned in the answer.
                             record->latitude = float(location.value(QStringLiteral("lat")).toDouble());
                             record->longitude = float(location.value(QStringLiteral("lon")).toDouble());
                             ++updated;
                         }
                     }
                     return StandinReply::json(QJsonObject{{QStringLiteral("updated"), updated},
                                                           {QStringLiteral("location"), location}});
                 }));
    const QString kMove = QStringLiteral("move_media_between_albums");
    // What a copy into the personal space or a family ("family_id") would add, and whether it fits.
    server.route("GET", QStringLiteral("/albums/{id}/copy-plan"),
                 standinAuthed(server, [s, store, media, kMove](const StandinRequest& r, StandinAccount& me) {
                     StandinReply refusal;
                     StandinAlbum* album = reachableAlbum(*s, r, me, kMove, nullptr, &refusal);
                     if (!album)
                         return refusal;
                     // The presence of the query item decides the target, so an empty "family_id"
                     // still means a family and not the personal space.
                     const bool toFamily = r.query.hasQueryItem(QStringLiteral("family_id"));
                     const qint64 familyId = r.query.queryItemValue(QStringLiteral("family_id")).toLongLong();
                     const QList<StandinAlbum*> target =
                         toFamily ? store().familyOf(familyId) : store().personalOf(me.id);
                     const qint64 targetSpace =
                         toFamily ? StandinMediaStore::familySpace(familyId) : media().personalSpace(me.id);
                     // True when another album in the target already has this name. The album
                     // itself is excluded by id, otherwise asking about its own space would always
                     // report a match.
                     bool exists = false;
                     for (const StandinAlbum* other : target)
                         exists = exists || (other->id != album->id && other->name == album->name);
                     // Uses the same plan that transfer charges a copy for, so the quota answer
                     // here and the check there rest on the same byte count.
                     const CopyPlan plan = copyPlanOf(media(), *album, targetSpace);
                     return StandinReply::json(
                         QJsonObject{{QStringLiteral("exists"), exists},
                                     {QStringLiteral("new_files"), plan.newFiles},
                                     {QStringLiteral("already_present"), plan.present},
                                     {QStringLiteral("source_total"), plan.newFiles + plan.present},
                                     {QStringLiteral("fits_quota"), fitsQuota(*s, targetSpace, plan.newBytes)}});
                 }));
    // Move and copy differ only in the path and in the flag passed to transfer, which each handler
    // captures by value; both need the same function on the source album.
    for (const bool copy : {false, true}) {
        server.route("POST", copy ? QStringLiteral("/albums/{id}/copy") : QStringLiteral("/albums/{id}/move"),
                     standinAuthed(server, [s, copy, kMove](const StandinRequest& r, StandinAccount& me) {
                         StandinReply refusal;
                         StandinAlbum* album = reachableAlbum(*s, r, me, kMove, nullptr, &refusal);
                         return album ? transfer(*s, *album, r, me, copy) : refusal;
                     }));
    }

    // Family albums, for the family's members.
    server.route("GET", QStringLiteral("/families/{id}/albums"),
                 standinAuthed(server, [s, store, media](const StandinRequest& r, StandinAccount& me) {
                     StandinReply refusal;
                     const auto scope = standinScope(*s, r, me, &refusal, QStringLiteral("id"));
                     if (!scope)
                         return refusal;
                     // The path always carries "id", so a scope that standinScope returns here has
                     // its familyId set and can be dereferenced.
                     ensureDefaultFamily(store(), *scope->familyId);
                     return StandinReply::json(
                         listAnswer(media(), store().familyOf(*scope->familyId), standinBaseOf(r)));
                 }));
    server.route("POST", QStringLiteral("/families/{id}/albums"),
                 standinAuthed(server, [s, store, media](const StandinRequest& r, StandinAccount& me) {
                     StandinReply refusal;
                     const auto scope = standinScope(*s, r, me, &refusal, QStringLiteral("id"));
                     if (!scope)
                         return refusal;
                     // Membership is settled above with a 404; a member whose role lacks the
                     // function gets 403 here, before the name is examined.
                     if (!standinAllows(*s, *scope, QStringLiteral("create_album")))
                         return forbidden();
                     const QString name = nameOf(r);
                     if (name.isEmpty())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("Name is required"));
                     return StandinReply::json(
                         store().addFamily(*scope->familyId, name).toJson(media(), standinBaseOf(r)), 201);
                 }));
    server.route("GET", QStringLiteral("/families/{id}/albums/{albumId}/media"),
                 standinAuthed(server, [s](const StandinRequest& r, StandinAccount& me) {
                     StandinScope scope;
                     StandinReply refusal;
                     // Needs membership but no particular function, and both ids must match: an
                     // album of another family reached through this one answers 404.
                     StandinAlbum* album = familyAlbum(*s, r, me, &scope, &refusal);
                     return album ? mediaPage(*s, *album, scope, r) : refusal;
                 }));
}

// Builds one entry for the family list. is_owner is derived from the role code, so "owner" must be
// spelt exactly so; member_count is a fixed 2, and created_at is the moment of the call.
QJsonObject standinAlbumFamily(qint64 id, const QString& name, const QString& role, const QString& status,
                               qint64 usedBytes, qint64 quotaBytes) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("status"), status},
            {QStringLiteral("role"), role},
            {QStringLiteral("is_owner"), role == QStringLiteral("owner")},
            {QStringLiteral("member_count"), 2},
            {QStringLiteral("storage"), QJsonObject{{QStringLiteral("used_bytes"), usedBytes},
                                                    {QStringLiteral("quota_bytes"), quotaBytes}}},
            {QStringLiteral("created_at"), QDateTime::currentSecsSinceEpoch()}};
}

// The family list is returned exactly as held in the albums store's state, the same for whichever
// account is signed in; the families store is not consulted.
void registerStandinAlbumFamilyRoutes(StandinServer& server) {
    StandinServer* s = &server;
    server.route("GET", QStringLiteral("/families"),
                 standinAuthed(server, [s](const StandinRequest&, StandinAccount&) {
                     QJsonArray list;
                     for (const QJsonObject& family : s->state<StandinAlbumsStore>().families)
                         list.append(family);
                     return StandinReply::json(QJsonObject{{QStringLiteral("families"), list}});
                 }));
    // A catalog in which only the owner may upload: differs from the built-in one on purpose, so tests
    // see which catalog answered.
    server.route(
        "GET", QStringLiteral("/families/roles"),
        standinAuthed(server, [s](const StandinRequest&, StandinAccount&) {
            // A catalogue placed in the state replaces the one below entirely; the two are not
            // merged. An empty object counts as not configured.
            const QJsonObject& configured = s->state<StandinAlbumsStore>().rolesCatalog;
            if (!configured.isEmpty())
                return StandinReply::json(configured);
            const QJsonArray functions{QJsonObject{{QStringLiteral("code"), QStringLiteral("upload_photo")}},
                                       QJsonObject{{QStringLiteral("code"), QStringLiteral("upload_video")}}};
            // The member role lists no functions and has no is_owner key, so a reader of the
            // catalogue must treat the missing key as false.
            const QJsonArray roles{
                QJsonObject{{QStringLiteral("id"), 1},
                            {QStringLiteral("code"), QStringLiteral("owner")},
                            {QStringLiteral("name"), QStringLiteral("Owner")},
                            {QStringLiteral("is_owner"), true},
                            {QStringLiteral("functions"),
                             QJsonArray{QStringLiteral("upload_photo"), QStringLiteral("upload_video")}}},
                QJsonObject{{QStringLiteral("id"), 2},
                            {QStringLiteral("code"), QStringLiteral("member_full")},
                            {QStringLiteral("name"), QStringLiteral("Member")},
                            {QStringLiteral("functions"), QJsonArray{}}}};
            return StandinReply::json(
                QJsonObject{{QStringLiteral("functions"), functions}, {QStringLiteral("roles"), roles}});
        }));
}
