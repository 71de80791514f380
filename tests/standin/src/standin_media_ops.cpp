/*
 * Serves the JSON routes that change media already in the library: trash and quarantine, edit
 * versions, location, archiving, stacks, batch edits, and copies or moves between albums. A
 * wrapper checks the caller, works out the scope or the medium and answers with the refusal on
 * failure; the action behind it then changes records of StandinMediaStore in place. Purging copies
 * a record with its extras, hash, albums and upload entry into StandinTrashStore before deleting
 * it, and the quarantine restore puts those pieces back. Edit versions are built on first use and
 * from then on live in the medium's extra data. The quota and usage functions at the end serve
 * both the album transfer and the restore check.
 */
#include "standin_media_ops.h"

#include "standin_access.h"
#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media.h"
#include "standin_places.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace {

qint64 nowSecs() {
    return QDateTime::currentSecsSinceEpoch();
}

StandinReply badRequest(const QString& message) {
    return StandinReply::error(400, QStringLiteral("INVALID_REQUEST"), message);
}

// A missing key or a value that is not an array gives an empty list, so callers need no check of
// their own. Entries that are not whole numbers turn into 0, and order and repeats are kept: [7,
// "x", 7] reads as 7, 0, 7.
QList<qint64> idsOf(const QJsonObject& body, const QString& key = QStringLiteral("ids")) {
    QList<qint64> ids;
    for (const QJsonValue& v : body.value(key).toArray())
        ids.append(v.toInteger());
    return ids;
}

// `files` is the count the handler arrived at, which can be lower than the number of ids sent;
// `applied` names the operations and not the media.
QJsonObject batchAnswer(qint64 files, const QStringList& applied = {}) {
    return {{QStringLiteral("files"), files},
            {QStringLiteral("applied"), QJsonArray::fromStringList(applied)}};
}

// The scope a body names by "family_id" (archive, stacks): a family the caller is in, else 404.
std::optional<StandinScope> bodyScope(StandinServer& server, const StandinRequest& request,
                                      const StandinAccount& account, StandinReply* refusal) {
    // The request is const, so a copy takes the family under the same "family" parameter that the
    // /families/{family} paths fill; both forms then go through standinScope. When "family_id" is
    // not a number the parameters stay as they came.
    StandinRequest scoped = request;
    const QJsonValue family = request.object().value(QStringLiteral("family_id"));
    if (family.isDouble())
        scoped.params.insert(QStringLiteral("family"), QString::number(family.toInteger()));
    return standinScope(server, scoped, account, refusal);
}

// The records of a scope's space named by ids (others are skipped).
QList<StandinMediaRecord*> inSpace(StandinMediaStore& store, qint64 space, const QList<qint64>& ids) {
    // The result keeps the order of `ids`, which the stack route relies on to choose the primary,
    // and holds a repeated id once. The pointers are the store's own records, so callers change
    // the library by writing through them.
    QList<StandinMediaRecord*> out;
    for (const qint64 id : ids)
        if (StandinMediaRecord* r = store.find(id); r && store.spaceOf(id) == space && !out.contains(r))
            out.append(r);
    return out;
}

// Adds every other member of the stacks of `records`.
void expandStacks(StandinMediaStore& store, qint64 space, QList<StandinMediaRecord*>& records) {
    // The stack ids are gathered before anything is appended, because the append below grows the
    // list this loop walks. A stackId of 0 means the medium is in no stack, so it must not enter
    // the set, or loose media would count as one big stack.
    QSet<qint32> stacks;
    for (const StandinMediaRecord* r : std::as_const(records))
        if (r->stackId)
            stacks.insert(r->stackId);
    if (stacks.isEmpty())
        return;
    // Walks the whole space and appends the members not yet listed. With stack 5 made of 5, 8 and
    // 9, records holding only 8 end as 8, 5, 9 if the space lists them in ascending order.
    for (const StandinMediaRecord& r : store.space(space))
        if (r.stackId && stacks.contains(r.stackId)) {
            StandinMediaRecord* member = store.find(r.id);
            if (!records.contains(member))
                records.append(member);
        }
}

// Re-counts the members of a stack (each member tells the size) and answers how many there are.
int recountStack(StandinMediaStore& store, qint64 space, qint32 stackId) {
    // The size has to be known before any member can be told it, so the ids are collected first
    // and the records written in a second pass.
    QList<qint64> members;
    for (const StandinMediaRecord& r : store.space(space))
        if (r.stackId == stackId)
            members.append(r.id);
    for (const qint64 id : members) {
        StandinMediaRecord* r = store.find(id);
        r->stackCount = quint16(members.size());
        // A stack of one is no stack: the last member goes back to stackId 0 and a count of 1. The
        // function still returns the number it found, so 1 or 0 tells the caller that the stack is
        // gone.
        if (members.size() < 2) {
            r->stackId = 0;
            r->stackCount = 1;
        }
    }
    return int(members.size());
}


// Camera details: two photos in three carry them, chosen by id. A located medium has its
// coordinates, and a place when one is near (every fifth by its country only).
QJsonObject exifJson(const StandinMediaRecord& r) {
    static const char* const cameras[] = {"Lumen X100", "Orca M5", "Fennel Pro 12"};
    static const char* const lenses[] = {"23mm f/2", "35mm f/1.4", "24-70mm f/2.8"};
    static const char* const shutters[] = {"1/250", "1/60", "1/1000"};
    QJsonObject o;
    // Videos and ids divisible by 3 get no camera fields; without a location as well, the answer
    // is an empty object.
    if (!r.video && r.id % 3 != 0) {
        // One index serves all three tables, so a camera keeps its own lens and shutter, and the
        // same id gives the same answer each time. Id 8 gives 8 % 3 = 2, the third entry of each
        // table.
        const auto i = size_t(r.id % 3);
        o.insert(QStringLiteral("camera"), QString::fromUtf8(cameras[i]));
        o.insert(QStringLiteral("lens"), QString::fromUtf8(lenses[i]));
        o.insert(QStringLiteral("shutter"), QString::fromUtf8(shutters[i]));
    }
    if (r.hasLocation()) {
        o.insert(QStringLiteral("gps"), QJsonObject{{QStringLiteral("latitude"), double(r.latitude)},
                                                    {QStringLiteral("longitude"), double(r.longitude)}});
        // A located medium with no place near it still answers its coordinates; only the "place"
        // object is left out.
        if (const StandinPlace* p = standinPlaceNear(r.latitude, r.longitude)) {
            // Every fifth place is known by its country only.
            QJsonObject place{{QStringLiteral("country"), QString::fromUtf8(p->country)},
                              {QStringLiteral("country_code"), QString::fromLatin1(p->countryCode)},
                              {QStringLiteral("source"), QStringLiteral("geocoder")}};
            if (r.id % 5 != 0) {
                place.insert(QStringLiteral("city"), QString::fromUtf8(p->name));
                place.insert(QStringLiteral("state"), QString::fromUtf8(p->state));
            }
            o.insert(QStringLiteral("place"), place);
        }
    }
    return o;
}

// A medium's versions: the original and its edits. Generated media with edits get them on first use.
QList<StandinEditVersion>& versionsOf(StandinMediaStore& store, const StandinMediaRecord& r) {
    // This is a reference into the store's extra data, so what callers change in the list stays
    // changed. The list is filled only while it is empty; later changes to the record's size or
    // shot time do not reach versions already built.
    QList<StandinEditVersion>& versions = store.extra(r.id).editVersions;
    if (versions.isEmpty()) {
        // The versions need a date and a size even when the record has none: a shot time of 0
        // falls back to the current time, and a width of 0 to 4032 by 3024.
        const qint64 base = r.shotAtSecs ? r.shotAtSecs : nowSecs();
        const QSize size = r.width ? QSize(r.width, r.height) : QSize(4032, 3024);
        // Version 0 is the original. It has edit id 0 and is active only when there are no edits.
        versions.append(StandinEditVersion{0, 0, size.width(), size.height(), standinMediaSizeBytes(r), base,
                                           r.editCount == 0});
        // Each edit is dated one hour after the one before, and the last is the active one. Medium
        // 42 with two edits and a base of 1000 gets edit 4201 at 4600 and edit 4202 at 8200. The
        // size is multiplied before it is divided, so integer division does not turn 9 / 10 into
        // 0.
        for (int i = 1; i <= r.editCount; ++i)
            versions.append(StandinEditVersion{i, r.id * 100 + i, size.width(), size.height(),
                                               standinMediaSizeBytes(r) * 9 / 10, base + i * 3600,
                                               i == r.editCount});
    }
    return versions;
}

// Without an active entry the answer is 0, the number of the original. The routes here keep one
// version active: activating rewrites all the flags, and deleting the active version hands the
// flag on.
int activeVersionOf(const QList<StandinEditVersion>& versions) {
    for (const StandinEditVersion& v : versions)
        if (v.active)
            return v.versionNo;
    return 0;
}

// Reading the versions can also create them, since versionsOf fills the list on first use. In the
// thumbnail link the arg calls bind to the path literal before `base` is joined on, so a percent
// sign in `base` is never taken for a placeholder.
QJsonObject versionsJson(StandinMediaStore& store, const StandinMediaRecord& r, const QString& base) {
    const QList<StandinEditVersion>& versions = versionsOf(store, r);
    QJsonArray items;
    for (const StandinEditVersion& v : versions) {
        QJsonObject o{{QStringLiteral("version_no"), v.versionNo},
                      {QStringLiteral("width"), v.width},
                      {QStringLiteral("height"), v.height},
                      {QStringLiteral("file_size"), v.fileSize},
                      {QStringLiteral("created_at"), v.createdAtSecs},
                      {QStringLiteral("is_active"), v.active},
                      {QStringLiteral("thumb_url"),
                       base + QStringLiteral("/gallery/thumb/%1?version=%2").arg(r.id).arg(v.versionNo)}};
        // The original has edit id 0 and goes out without the field, so a client can tell it from
        // the edits that can be deleted.
        if (v.editId)
            o.insert(QStringLiteral("edit_id"), v.editId);
        items.append(o);
    }
    return {{QStringLiteral("media_file_id"), r.id},
            {QStringLiteral("active_version"), activeVersionOf(versions)},
            {QStringLiteral("versions"), items}};
}

// The album the caller may reach, with its space.
StandinAlbum* reachableAlbum(StandinServer& server, const StandinAccount& account, qint64 albumId) {
    // A family album needs roleOf to report a role for the caller, a personal one needs the caller
    // to be its owner. An unknown album and one out of reach both give null, so the caller's 404
    // does not reveal which albums exist.
    StandinAlbum* album = server.state<StandinAlbumsStore>().byId(albumId);
    if (!album)
        return nullptr;
    if (album->familyId)
        return server.state<StandinFamiliesStore>().roleOf(*album->familyId, account.id) ? album : nullptr;
    return album->ownerId == account.id ? album : nullptr;
}

QJsonObject itemResult(qint64 id, const QString& status, const QString& reason = {}) {
    QJsonObject o{{QStringLiteral("media_id"), id}, {QStringLiteral("status"), status}};
    if (!reason.isEmpty())
        o.insert(QStringLiteral("reason"), reason);
    return o;
}

// Copy and move between albums. A copy stays out of its own space (400); both answer 413 when the
// target space has no room for what would arrive.
StandinReply betweenAlbums(StandinServer& server, const StandinRequest& request, StandinAccount& account,
                           bool copy) {
    // The refusals come first and the changes after them, so a 400, 404 or 413 leaves both albums
    // as they were. Once the loop starts, each id gets its own status and one that fails does not
    // stop the rest.
    auto& store = server.state<StandinMediaStore>();
    const QJsonObject body = request.object();
    StandinAlbum* source =
        reachableAlbum(server, account, body.value(QStringLiteral("source_album_id")).toInteger());
    StandinAlbum* target =
        reachableAlbum(server, account, body.value(QStringLiteral("target_album_id")).toInteger());
    if (!source || !target)
        return StandinReply::error(404, QStringLiteral("ALBUM_NOT_FOUND"), QStringLiteral("No such album"));
    if (source->id == target->id)
        return badRequest(QStringLiteral("Source and target are the same album"));
    const qint64 sourceSpace = source->space(store);
    const qint64 targetSpace = target->space(store);
    // Only a copy is refused here. A move inside one space goes on and merely changes album
    // membership, which the loop reports as "relinked".
    if (copy && sourceSpace == targetSpace)
        return badRequest(QStringLiteral("A copy must go to another space"));
    const QList<qint64> ids = idsOf(body, QStringLiteral("media_ids"));
    const QList<qint64> inSource = store.albumMedia(source->id); // a copy: the memberships change below

    // What would arrive in another space, against its quota.
    qint64 arriving = 0;
    // Within one space nothing new is stored, so `arriving` stays 0 and the quota cannot refuse
    // the move. Ids that are unknown or not in the source album add nothing, as the loop below
    // turns them down too.
    if (sourceSpace != targetSpace)
        for (const qint64 id : ids)
            if (const StandinMediaRecord* r = store.find(id); r && inSource.contains(id))
                arriving += standinMediaSizeBytes(*r);
    const qint64 quota = standinSpaceQuota(server, targetSpace);
    // A quota of 0 means no limit. An exact fit passes: with a quota of 100 and 60 in use, 40
    // arriving bytes are accepted and 41 are refused. The check covers the request as a whole, so
    // it does not stop halfway when space runs out.
    if (quota > 0 && arriving > 0 && standinSpaceUsed(server, targetSpace) + arriving > quota)
        return StandinReply::error(413, QStringLiteral("QUOTA_EXCEEDED"), QStringLiteral("Not enough space"));

    QJsonArray results;
    // Counts the media copied, moved or relinked. Errors and duplicates show up in `results` only.
    int done = 0;
    for (const qint64 id : ids) {
        StandinMediaRecord* r = store.find(id);
        if (!r || !inSource.contains(id)) {
            results.append(
                itemResult(id, QStringLiteral("error"), QStringLiteral("not in the source album")));
            continue;
        }
        if (copy) {
            const QString hash = store.fileHash(*r);
            // Looks for the same file in the target space by its hash; 0 means none was found. The
            // search does not stop at the first match, so with several equal files the last one in
            // the space's order is used.
            qint64 existing = 0;
            for (const StandinMediaRecord& t : store.space(targetSpace))
                if (store.fileHash(t) == hash)
                    existing = t.id;
            // A file the target space already holds is linked into the album instead of being
            // stored a second time. It is reported as "duplicate" and not added to `done`.
            if (existing) {
                store.addToAlbum(target->id, existing);
                results.append(itemResult(id, QStringLiteral("duplicate")));
            } else {
                store.addToAlbum(target->id, store.addCopy(id, targetSpace));
                results.append(itemResult(id, QStringLiteral("copied")));
                ++done;
            }
            continue;
        }
        store.removeFromAlbum(source->id, id);
        if (sourceSpace == targetSpace) {
            store.addToAlbum(target->id, id);
            results.append(itemResult(id, QStringLiteral("relinked")));
        } else {
            // An album belongs to one space, so a medium that changes space first leaves all its
            // other albums; otherwise albums of the old space would go on listing a medium that is
            // no longer there. The target album is joined only after the move.
            for (const qint64 album : store.albumsOf(id))
                store.removeFromAlbum(album, id);
            store.moveToSpace(id, targetSpace);
            store.addToAlbum(target->id, id);
            results.append(itemResult(id, QStringLiteral("moved")));
        }
        ++done;
    }
    const qint64 now = nowSecs();
    // The loop and both time stamps come before toJson, so the reply is built from the albums in
    // their new state.
    source->updatedAt = now;
    target->updatedAt = now;
    const QString base = standinBaseOf(request);
    return StandinReply::json(QJsonObject{{QStringLiteral("results"), results},
                                          {copy ? QStringLiteral("copied") : QStringLiteral("moved"), done},
                                          {QStringLiteral("source_album"), source->toJson(store, base)},
                                          {QStringLiteral("target_album"), target->toJson(store, base)}});
}

// The scope of a trash route (path form), with the right to use the trash.
std::optional<StandinScope> trashScope(StandinServer& server, const StandinRequest& request,
                                       const StandinAccount& account, StandinReply* refusal) {
    auto scope = standinScope(server, request, account, refusal);
    // The right is checked for every trash route, the listing and both restores included, and for
    // personal and family scopes alike. On failure the caller gets nullopt and finds the reply to
    // send in `refusal`.
    if (scope && !standinAllows(server, *scope, QStringLiteral("delete_media_clan"))) {
        *refusal = StandinReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed"));
        return std::nullopt;
    }
    return scope;
}

using TrashAction =
    std::function<StandinReply(StandinServer&, const StandinRequest&, StandinAccount&, const StandinScope&)>;

// Registers one handler under two paths. The personal path carries no family, while the other
// fills the "family" parameter; standinScope turns either into a scope, so an action only looks at
// scope.space and need not know which path was called.
void trashRoute(StandinServer& server, const char* method, const QString& personal, const QString& family,
                TrashAction action) {
    StandinServer* s = &server;
    const auto handler = [s, action](const StandinRequest& request, StandinAccount& account) {
        StandinReply refusal;
        const auto scope = trashScope(*s, request, account, &refusal);
        if (!scope)
            return refusal;
        return action(*s, request, account, *scope);
    };
    server.route(method, personal, standinAuthed(server, handler));
    server.route(method, family, standinAuthed(server, handler));
}

// Moves records out of the library into the quarantine. Callers choose what to purge; nothing here
// checks that a record is in the trash.
void purgeRecords(StandinServer& server, qint64 space, const QList<StandinMediaRecord*>& records) {
    auto& store = server.state<StandinMediaStore>();
    auto& trash = server.state<StandinTrashStore>();
    auto& uploads = server.state<StandinSyncStore>().media;
    // The ids are copied out first and each record is looked up again in the loop, because
    // deleting one medium may leave the other pointers in `records` stale.
    QList<qint64> ids;
    for (const StandinMediaRecord* r : records)
        ids.append(r->id);
    const qint64 now = nowSecs();
    for (const qint64 id : ids) {
        const StandinMediaRecord* r = store.find(id);
        // Everything a restore needs must be copied before standinDeleteSyncMedia runs: the record
        // itself, its extra data, its hash and its album memberships. What is not saved here
        // cannot be put back later.
        StandinPurgedMedia purged{space, now, *r, store.extra(id), store.fileHash(*r), store.albumsOf(id),
                                  {}};
        // Not every medium has an upload entry; when there is none, `upload` stays empty and the
        // restore skips that step.
        if (const auto it = uploads.constFind(id); it != uploads.constEnd())
            purged.upload = it.value();
        trash.purged.insert(id, purged);
        // Gone for good as far as uploads can tell: its fingerprint reads missing from now on.
        standinDeleteSyncMedia(server, id);
    }
}

QList<StandinMediaRecord*> trashedIn(StandinMediaStore& store, qint64 space) {
    QList<StandinMediaRecord*> out;
    QList<qint64> ids;
    for (const StandinMediaRecord& r : store.space(space))
        if (r.trashed())
            ids.append(r.id);
    for (const qint64 id : ids)
        out.append(store.find(id));
    return out;
}

// The pointers lead into trash.purged and hold only until that container changes. "since" is in
// seconds and inclusive: with 1000, a medium purged at 1000 is taken and one purged at 999 is not.
// Without a number the whole quarantine of the space is taken.
QList<const StandinPurgedMedia*> purgedSince(StandinTrashStore& trash, qint64 space,
                                             const QJsonObject& body) {
    const QJsonValue since = body.value(QStringLiteral("since"));
    QList<const StandinPurgedMedia*> out;
    for (const StandinPurgedMedia& p : std::as_const(trash.purged))
        if (p.space == space && (!since.isDouble() || p.purgedAtSecs >= since.toInteger()))
            out.append(&p);
    return out;
}

// Deletion has two stages. Trashing only sets a time on the record, which stays in its space and
// albums; purging takes the record out of the store and keeps a copy that the quarantine routes
// can bring back.
void registerTrashRoutes(StandinServer& server) {
    trashRoute(
        server, "POST", QStringLiteral("/media/delete"), QStringLiteral("/families/{family}/media/delete"),
        [](StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
            auto& store = s.state<StandinMediaStore>();
            const QJsonObject body = request.object();
            auto records = inSpace(store, scope.space, idsOf(body));
            if (body.value(QStringLiteral("expand_stacks")).toBool())
                expandStacks(store, scope.space, records);
            // One time serves the whole batch, so media deleted together sort together in the
            // trash list.
            const qint64 now = nowSecs();
            qint64 files = 0;
            // A medium already in the trash keeps its earlier time and is not counted, so sending
            // the same delete twice answers 0 files the second time.
            for (StandinMediaRecord* r : std::as_const(records))
                if (!r->trashed()) {
                    r->trashedAtSecs = now;
                    ++files;
                }
            return StandinReply::json(batchAnswer(files, {QStringLiteral("trash")}));
        });

    trashRoute(
        server, "GET", QStringLiteral("/media/trash"), QStringLiteral("/families/{family}/trash"),
        [](StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
            auto& store = s.state<StandinMediaStore>();
            const auto& settings = s.state<StandinTrashStore>();
            // A missing or unreadable limit reads as 0 and is raised to 1; 900 is lowered to 500.
            // The reply carries the value really used.
            const qint64 limit =
                std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toLongLong(), 1LL, 500LL);
            // A negative or unreadable offset becomes 0, which also keeps the index in the page
            // loop from going below zero.
            const qint64 offset =
                std::max(0LL, request.query.queryItemValue(QStringLiteral("offset")).toLongLong());
            QList<const StandinMediaRecord*> trashed;
            for (const StandinMediaRecord& r : store.space(scope.space))
                if (r.trashed())
                    trashed.append(&r);
            // Puts the latest deletions first. The sort is stable, so media trashed in the same
            // second keep the space's order and do not jump between pages.
            std::stable_sort(trashed.begin(), trashed.end(), [](const auto* a, const auto* b) {
                return a->trashedAtSecs > b->trashedAtSecs;
            });
            const QString base = standinBaseOf(request);
            const StandinMediaRights rights = standinRightsOf(s, scope);
            QJsonArray files;
            // An offset past the end gives an empty page, while "total" still tells the full
            // count. With 60 trashed media, offset 50 and limit 20 give the entries 50 to 59.
            for (qsizetype i = offset; i < trashed.size() && i < offset + limit; ++i) {
                QJsonObject file = standinMediaJson(store, *trashed.at(i), base, rights);
                // The time is built in UTC, so the text ends in Z and does not depend on the zone
                // of the machine.
                file.insert(QStringLiteral("deleted_at"),
                            QDateTime::fromSecsSinceEpoch(trashed.at(i)->trashedAtSecs, Qt::UTC)
                                .toString(Qt::ISODate));
                files.append(file);
            }
            return StandinReply::json(
                QJsonObject{{QStringLiteral("files"), files},
                            {QStringLiteral("total"), trashed.size()},
                            {QStringLiteral("limit"), limit},
                            {QStringLiteral("offset"), offset},
                            {QStringLiteral("retention_days"), settings.retentionDays},
                            {QStringLiteral("auto_purge_enabled"), settings.autoPurgeEnabled}});
        });

    trashRoute(
        server, "POST", QStringLiteral("/media/restore"), QStringLiteral("/families/{family}/media/restore"),
        [](StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
            auto& store = s.state<StandinMediaStore>();
            const QJsonObject body = request.object();
            auto records = inSpace(store, scope.space, idsOf(body));
            if (body.value(QStringLiteral("expand_stacks")).toBool())
                expandStacks(store, scope.space, records);
            qint64 files = 0;
            // Clearing the time is all a restore needs, because trashing left albums, stacks and
            // extra data alone. Media that were not in the trash are passed over and not counted.
            for (StandinMediaRecord* r : std::as_const(records))
                if (r->trashed()) {
                    r->trashedAtSecs = 0;
                    ++files;
                }
            return StandinReply::json(batchAnswer(files, {QStringLiteral("restore")}));
        });

    trashRoute(
        server, "POST", QStringLiteral("/media/trash/purge"),
        QStringLiteral("/families/{family}/media/purge"),
        [](StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
            auto& store = s.state<StandinMediaStore>();
            QList<StandinMediaRecord*> records;
            // Ids of media that are not in the trash are dropped, so a purge cannot skip the trash
            // stage. Stack members are not added here; the client has to name each medium.
            for (StandinMediaRecord* r : inSpace(store, scope.space, idsOf(request.object())))
                if (r->trashed())
                    records.append(r);
            purgeRecords(s, scope.space, records);
            // After the purge only the size of `records` is read, as the records its pointers lead
            // to have been deleted.
            return StandinReply::json(batchAnswer(records.size(), {QStringLiteral("purge")}));
        });

    trashRoute(server, "POST", QStringLiteral("/media/trash/empty"),
               QStringLiteral("/families/{family}/media/empty"),
               [](StandinServer& s, const StandinRequest&, StandinAccount&, const StandinScope& scope) {
                   const auto records = trashedIn(s.state<StandinMediaStore>(), scope.space);
                   purgeRecords(s, scope.space, records);
                   return StandinReply::json(batchAnswer(records.size(), {QStringLiteral("purge")}));
               });

    trashRoute(
        server, "POST", QStringLiteral("/media/quarantine/restore-check"),
        QStringLiteral("/families/{family}/media/quarantine/restore-check"),
        [](StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
            // Only reads. It picks the media with the same purgedSince call as the restore route,
            // so the same body describes the same set in both, as long as nothing is purged or
            // restored in between.
            qint64 bytes = 0;
            const auto purged = purgedSince(s.state<StandinTrashStore>(), scope.space, request.object());
            for (const StandinPurgedMedia* p : purged)
                bytes += standinMediaSizeBytes(p->record);
            const qint64 quota = standinSpaceQuota(s, scope.space);
            const qint64 used = standinSpaceUsed(s, scope.space);
            // Use above the quota counts as no room and not as a negative amount: quota 1000 with
            // 1200 in use gives 0. Without a quota this is 0 as well, so clients must look at
            // "unlimited" before they read it.
            const qint64 available = quota > 0 ? std::max<qint64>(0, quota - used) : 0;
            const bool unlimited = quota <= 0;
            return StandinReply::json(QJsonObject{
                // Nothing to restore fits too: the client then says there is nothing for the period.
                {QStringLiteral("can_restore"), unlimited || bytes <= available},
                {QStringLiteral("files"), purged.size()},
                {QStringLiteral("restore_bytes"), bytes},
                {QStringLiteral("used_bytes"), used},
                {QStringLiteral("quota_bytes"), quota},
                {QStringLiteral("available_bytes"), available},
                {QStringLiteral("unlimited"), unlimited}});
        });

    trashRoute(
        server, "POST", QStringLiteral("/media/quarantine/restore"),
        QStringLiteral("/families/{family}/media/quarantine/restore"),
        [](StandinServer& s, const StandinRequest& request, StandinAccount&, const StandinScope& scope) {
            auto& trash = s.state<StandinTrashStore>();
            auto& store = s.state<StandinMediaStore>();
            // The entries are copied because purgedSince returns pointers into trash.purged, and
            // the loop below removes from that container.
            QList<StandinPurgedMedia> back;
            for (const StandinPurgedMedia* p : purgedSince(trash, scope.space, request.object()))
                back.append(*p);
            for (const StandinPurgedMedia& p : std::as_const(back)) {
                // The record comes back under its old id, which its extra data, albums, upload
                // entry and quarantine entry are all keyed by. Its trash time is cleared, so it
                // returns to the library and not to the trash.
                StandinMediaRecord record = p.record;
                record.trashedAtSecs = 0;
                // The record has to be in the store before its extra data, hash and albums are
                // attached to it.
                store.addMedia(p.space, record);
                store.extra(record.id) = p.extra;
                // The saved extra data brings its own copy of the hash. It is cleared so that the
                // hash enters the store through setFileHash and not through a plain field copy.
                store.extra(record.id).fileHash.clear();
                store.setFileHash(record.id, p.fileHash);
                for (const qint64 album : p.albums)
                    store.addToAlbum(album, record.id);
                if (p.upload)
                    s.state<StandinSyncStore>().media.insert(record.id, *p.upload);
                // With the entry gone, a second restore for the same period does not add the
                // medium again.
                trash.purged.remove(record.id);
            }
            return StandinReply::json(batchAnswer(back.size(), {QStringLiteral("restore")}));
        });
}

// A route on one medium the caller may see.
using MediaAction = std::function<StandinReply(StandinServer&, const StandinRequest&, StandinMediaRecord&,
                                               const StandinScope&)>;
StandinHandler mediaRoute(StandinServer& server, MediaAction action) {
    StandinServer* s = &server;
    return standinAuthed(server, [s, action](const StandinRequest& request, StandinAccount& account) {
        StandinScope scope;
        StandinReply refusal;
        // An id that is not a number reads as 0 and goes through the same lookup. On success
        // `scope` has been filled in as well; on null, `refusal` holds the reply.
        StandinMediaRecord* r = standinVisibleMedia(
            *s, account, request.params.value(QStringLiteral("id")).toLongLong(), &scope, &refusal);
        if (!r)
            return refusal;
        return action(*s, request, *r, scope);
    });
}

// A route whose body names the family by "family_id".
using ScopedAction = std::function<StandinReply(StandinServer&, const QJsonObject&, const StandinScope&)>;
// Only the family is checked here, not the media the body names. Each action has to keep to
// scope.space itself, by way of inSpace or by walking the space, or a caller could reach media of
// another space by id.
StandinHandler bodyScopedRoute(StandinServer& server, ScopedAction action) {
    StandinServer* s = &server;
    return standinAuthed(server, [s, action](const StandinRequest& request, StandinAccount& account) {
        StandinReply refusal;
        const auto scope = bodyScope(*s, request, account, &refusal);
        if (!scope)
            return refusal;
        return action(*s, request.object(), *scope);
    });
}

void registerEditRoutes(StandinServer& server) {
    server.route("GET", QStringLiteral("/media/{id}/exif"),
                 mediaRoute(server, [](StandinServer&, const StandinRequest&, StandinMediaRecord& r,
                                       const StandinScope&) { return StandinReply::json(exifJson(r)); }));

    server.route("PUT", QStringLiteral("/media/{id}/location"),
                 mediaRoute(server, [](StandinServer&, const StandinRequest& request, StandinMediaRecord& r,
                                       const StandinScope&) {
                     const QJsonObject body = request.object();
                     // A place id wins over coordinates sent along with it. Both refusals return
                     // before the record is touched, so a failed call leaves the old location in
                     // place.
                     double lat = 0, lon = 0;
                     if (body.value(QStringLiteral("geo_place_id")).isDouble()) {
                         const StandinPlace* place =
                             standinPlaceById(body.value(QStringLiteral("geo_place_id")).toInteger());
                         if (!place)
                             return StandinReply::error(404, QStringLiteral("PLACE_NOT_FOUND"),
                                                        QStringLiteral("No such place"));
                         lat = place->lat;
                         lon = place->lon;
                     } else if (body.value(QStringLiteral("lat")).isDouble() &&
                                body.value(QStringLiteral("lon")).isDouble()) {
                         lat = body.value(QStringLiteral("lat")).toDouble();
                         lon = body.value(QStringLiteral("lon")).toDouble();
                     } else {
                         return badRequest(QStringLiteral("A place or both coordinates are needed"));
                     }
                     // The record keeps floats while the reply carries the doubles as read, so the
                     // exif route may later answer coordinates that differ in the last digits.
                     r.latitude = float(lat);
                     r.longitude = float(lon);
                     return StandinReply::json(standinLocationJson(lat, lon));
                 }));

    server.route("GET", QStringLiteral("/media/{id}/edits"),
                 mediaRoute(server, [](StandinServer& s, const StandinRequest& request, StandinMediaRecord& r,
                                       const StandinScope&) {
                     return StandinReply::json(
                         versionsJson(s.state<StandinMediaStore>(), r, standinBaseOf(request)));
                 }));

    server.route("POST", QStringLiteral("/media/{id}/edit/activate"),
                 mediaRoute(server, [](StandinServer& s, const StandinRequest& request, StandinMediaRecord& r,
                                       const StandinScope&) {
                     auto& versions = versionsOf(s.state<StandinMediaStore>(), r);
                     // The default is -1 because 0 is a real version, the original. A missing or
                     // unreadable number then matches nothing and ends in the 404 instead of
                     // switching back to the original.
                     const qint64 wanted = request.object().value(QStringLiteral("version_no")).toInteger(-1);
                     const bool known =
                         std::any_of(versions.cbegin(), versions.cend(),
                                     [wanted](const auto& v) { return v.versionNo == wanted; });
                     if (!known)
                         return StandinReply::error(404, QStringLiteral("VERSION_NOT_FOUND"),
                                                    QStringLiteral("No such version"));
                     // One pass sets the wanted version and clears all the others, which keeps a
                     // single one active. The check above has to come first, since an unknown
                     // number would clear every flag.
                     for (StandinEditVersion& v : versions)
                         v.active = v.versionNo == wanted;
                     return StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                                           {QStringLiteral("active_version"), wanted}});
                 }));

    server.route("DELETE", QStringLiteral("/media/{id}/edits/{edit}"),
                 mediaRoute(server, [](StandinServer& s, const StandinRequest& request, StandinMediaRecord& r,
                                       const StandinScope&) {
                     auto& versions = versionsOf(s.state<StandinMediaStore>(), r);
                     const qint64 editId = request.params.value(QStringLiteral("edit")).toLongLong();
                     // The original cannot be deleted. Its edit id is 0, and an unreadable id in
                     // the path also reads as 0, so the test on versionNo is what keeps such a
                     // request from matching it.
                     const auto it = std::find_if(versions.begin(), versions.end(), [editId](const auto& v) {
                         return v.editId == editId && v.versionNo != 0;
                     });
                     if (it == versions.end())
                         return StandinReply::error(404, QStringLiteral("EDIT_NOT_FOUND"),
                                                    QStringLiteral("No such edit"));
                     // Read before the erase, which makes the iterator invalid.
                     const bool wasActive = it->active;
                     versions.erase(it);
                     // The original is always left at this point, so last() has an entry to
                     // return. With versions 0, 1 and 2, deleting the active 2 makes 1 active;
                     // deleting 1 after that makes the original active.
                     if (wasActive)
                         versions.last().active = true; // the newest remaining version takes over
                     // The original is not an edit, hence the minus one. The remaining versions
                     // keep their numbers: deleting 1 out of 0, 1 and 2 leaves 0 and 2 with an
                     // edit count of 1.
                     r.editCount = quint8(versions.size() - 1);
                     return StandinReply::json(
                         QJsonObject{{QStringLiteral("success"), true},
                                     {QStringLiteral("active_version"), activeVersionOf(versions)}});
                 }));
}

void registerOrganiseRoutes(StandinServer& server) {
    server.route(
        "POST", QStringLiteral("/media/archive"),
        bodyScopedRoute(server, [](StandinServer& s, const QJsonObject& body, const StandinScope& scope) {
            // A missing flag reads as false and takes the media out of the archive. The reply says
            // "archive" for both directions and counts every medium found, even one that was
            // already in the wanted state.
            const bool archived = body.value(QStringLiteral("archived")).toBool();
            const auto records = inSpace(s.state<StandinMediaStore>(), scope.space, idsOf(body));
            for (StandinMediaRecord* r : records)
                r->archived = archived;
            return StandinReply::json(batchAnswer(records.size(), {QStringLiteral("archive")}));
        }));

    // A stack's id is its primary's id: the gallery shows the primary and hides the other members.
    server.route(
        "POST", QStringLiteral("/media/stack"),
        bodyScopedRoute(server, [](StandinServer& s, const QJsonObject& body, const StandinScope& scope) {
            auto& store = s.state<StandinMediaStore>();
            const auto records = inSpace(store, scope.space, idsOf(body));
            // inSpace has already dropped repeats and media of other spaces, so [5, 5] counts as
            // one medium and is refused.
            if (records.size() < 2)
                return badRequest(QStringLiteral("A stack needs two media"));
            // The former stacks must be noted before the loop below overwrites stackId; afterwards
            // nothing would tell which stacks have lost members.
            QSet<qint32> old;
            for (const StandinMediaRecord* r : records)
                if (r->stackId)
                    old.insert(r->stackId);
            // The first medium of the body becomes the primary: [9, 4, 6] makes stack 9.
            const qint32 stackId = qint32(records.first()->id);
            for (StandinMediaRecord* r : records)
                r->stackId = stackId;
            // Stacks that lost members get their new size. If 5 and 6 are taken out of a stack of
            // 4, 5 and 6, then 4 is left alone and becomes a loose medium again.
            for (const qint32 previous : std::as_const(old))
                recountStack(store, scope.space, previous);
            // The count covers the whole stack and not just the ids sent. If the first medium
            // already led a stack, members the body did not name are still in it and are counted
            // too.
            const int count = recountStack(store, scope.space, stackId);
            return StandinReply::json(
                QJsonObject{{QStringLiteral("stack_id"), stackId}, {QStringLiteral("count"), count}});
        }));

    server.route(
        "POST", QStringLiteral("/media/unstack"),
        bodyScopedRoute(server, [](StandinServer& s, const QJsonObject& body, const StandinScope& scope) {
            auto& store = s.state<StandinMediaStore>();
            const qint64 stackId = body.value(QStringLiteral("stack_id")).toInteger();
            QList<qint64> members;
            // A missing stack_id reads as 0, which is also the value of every loose medium.
            // Without the test for 0, all the loose media of the space would be taken for one
            // stack.
            for (const StandinMediaRecord& r : store.space(scope.space))
                if (stackId != 0 && r.stackId == stackId)
                    members.append(r.id);
            if (members.isEmpty())
                return StandinReply::error(404, QStringLiteral("STACK_NOT_FOUND"),
                                           QStringLiteral("No such stack"));
            for (const qint64 id : members) {
                StandinMediaRecord* r = store.find(id);
                r->stackId = 0;
                r->stackCount = 1;
            }
            return StandinReply::json(QJsonObject{{QStringLiteral("unstacked"), members.size()}});
        }));

    server.route(
        "POST", QStringLiteral("/media/set-primary"),
        bodyScopedRoute(server, [](StandinServer& s, const QJsonObject& body, const StandinScope& scope) {
            auto& store = s.state<StandinMediaStore>();
            const qint64 memberId = body.value(QStringLiteral("member_id")).toInteger();
            const auto found = inSpace(store, scope.space, {memberId});
            // The empty test must come first, since first() needs an entry. A medium of another
            // space and one in no stack get the same answer.
            if (found.isEmpty() || found.first()->stackId == 0)
                return StandinReply::error(404, QStringLiteral("STACK_NOT_FOUND"),
                                           QStringLiteral("Not in a stack"));
            const qint32 old = found.first()->stackId;
            // The members are collected under the old id before any of them is renamed.
            QList<qint64> members;
            for (const StandinMediaRecord& r : store.space(scope.space))
                if (r.stackId == old)
                    members.append(r.id);
            // Changing the primary renames the stack: with 9, 4 and 6 in stack 9, choosing 4 gives
            // all three the stackId 4. The number of members stays the same, so stackCount needs
            // no recount.
            for (const qint64 id : members)
                store.find(id)->stackId = qint32(memberId);
            return StandinReply::json(QJsonObject{{QStringLiteral("stack_id"), memberId},
                                                  {QStringLiteral("count"), members.size()}});
        }));

    server.route("POST", QStringLiteral("/media/batch"),
                 standinAuthed(server, [s = &server](const StandinRequest& request, StandinAccount& account) {
                     auto& store = s->state<StandinMediaStore>();
                     const QJsonObject body = request.object();
                     const QJsonObject ops = body.value(QStringLiteral("ops")).toObject();
                     std::optional<qint64> shotAt;
                     if (ops.contains(QStringLiteral("set_shot_at"))) {
                         // The text must match this format exactly. An unreadable time refuses the
                         // whole request here, before any medium has been changed.
                         const QDateTime when =
                             QDateTime::fromString(ops.value(QStringLiteral("set_shot_at")).toString(),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                         if (!when.isValid())
                             return badRequest(QStringLiteral("Unreadable shot time"));
                         // fromString yields a local time, so date and time are put together again
                         // as UTC. "2024-05-01 10:00:00" thus means 10:00 UTC in whatever zone the
                         // machine runs.
                         shotAt = QDateTime(when.date(), when.time(), Qt::UTC).toSecsSinceEpoch();
                     }
                     // Collects the spaces whose order has to be renewed, so each is sorted once
                     // after the loop however many of its media changed.
                     QSet<qint64> spaces;
                     qint64 files = 0;
                     for (const qint64 id : idsOf(body)) {
                         StandinScope scope;
                         StandinReply refusal;
                         // Each id is checked by itself, so one batch may span personal and family
                         // spaces. Media the caller cannot see are skipped without an error and
                         // are missing from the count.
                         StandinMediaRecord* r = standinVisibleMedia(*s, account, id, &scope, &refusal);
                         if (!r)
                             continue;
                         if (shotAt) {
                             r->shotAtSecs = *shotAt;
                             spaces.insert(scope.space);
                         }
                         // The test is for the key and not for its text, so an empty description
                         // replaces the old one.
                         if (ops.contains(QStringLiteral("description")))
                             store.extra(id).description =
                                 ops.value(QStringLiteral("description")).toString();
                         ++files;
                     }
                     // A new shot time moves the medium to its new day.
                     for (const qint64 space : std::as_const(spaces))
                         store.resort(space);
                     // Lists what the request asked for, so an operation is named even when no
                     // medium was found and `files` is 0.
                     QStringList applied;
                     if (shotAt)
                         applied << QStringLiteral("set_shot_at");
                     if (ops.contains(QStringLiteral("description")))
                         applied << QStringLiteral("description");
                     return StandinReply::json(batchAnswer(files, applied));
                 }));

    server.route("POST", QStringLiteral("/media/copy-between-albums"),
                 standinAuthed(server, [s = &server](const StandinRequest& request, StandinAccount& account) {
                     return betweenAlbums(*s, request, account, true);
                 }));
    server.route("POST", QStringLiteral("/media/move-between-albums"),
                 standinAuthed(server, [s = &server](const StandinRequest& request, StandinAccount& account) {
                     return betweenAlbums(*s, request, account, false);
                 }));
}

} // namespace

// Gives code outside this unit the same list that the edit routes use, built on first use in the
// same way. Whoever changes it has to keep version 0 in front and one version active, as the
// delete route depends on both.
QList<StandinEditVersion>& standinEditVersions(StandinMediaStore& store, const StandinMediaRecord& record) {
    return versionsOf(store, record);
}

// A positive space is a family's id; any other value is a personal space whose owner the media
// store knows. An unknown family or owner gives 0, which the callers here treat as no limit.
qint64 standinSpaceQuota(StandinServer& server, qint64 space) {
    if (space > 0) {
        const StandinFamily* family = server.state<StandinFamiliesStore>().byId(space);
        return family ? family->quotaBytes : 0;
    }
    const qint64 owner = server.state<StandinMediaStore>().ownerOfSpace(space);
    const StandinAccount* account = owner ? server.state<StandinAuthStore>().byId(owner) : nullptr;
    return account ? account->quotaBytes : 0;
}

qint64 standinSpaceUsed(StandinServer& server, qint64 space) {
    // A usage the space declares (the demo's, a test's) stands for its generated library.
    if (space > 0) {
        const StandinFamily* family = server.state<StandinFamiliesStore>().byId(space);
        // A declared usage replaces the sum and is not added to it. With 5000 declared the answer
        // stays 5000 whatever the records add up to; only 0 or less leads to the count below.
        if (family && family->usedBytes > 0)
            return family->usedBytes;
    } else if (const qint64 owner = server.state<StandinMediaStore>().ownerOfSpace(space)) {
        const StandinAccount* account = server.state<StandinAuthStore>().byId(owner);
        if (account && account->usedBytes > 0)
            return account->usedBytes;
    }
    // The sum includes trashed media, since they stay in their space until they are purged.
    // Deleting therefore frees no room until the purge.
    qint64 used = 0;
    for (const StandinMediaRecord& r : server.state<StandinMediaStore>().space(space))
        used += standinMediaSizeBytes(r);
    return used;
}

// The handlers keep a pointer to `server`, so it must stay alive at the same address for as long
// as its routes can be called.
void registerMediaOpsRoutes(StandinServer& server) {
    registerOrganiseRoutes(server);
    registerEditRoutes(server);
    registerTrashRoutes(server);
}
