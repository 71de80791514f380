/*
 * Keeps public links to albums, files and memories in a store and answers the requests that list,
 * create and delete them. A request first resolves to a space, the caller's own or a family's;
 * creating a link then checks the space of the target as well. A stored link holds the target's
 * type and id, not its contents, so title and cover are looked up again whenever the link is
 * turned into JSON. The handlers and the demo seed reach the same store through the server's
 * state, and the seed picks its targets from what the other stores hold when it runs.
 */
#include "standin_shares.h"

#include "standin_access.h"
#include "standin_albums.h"
#include "standin_families.h"
#include "standin_media.h"
#include "standin_media_store.h"
#include "standin_memories.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

StandinShare& StandinSharesStore::add(StandinShare share) {
    // A preset id is kept and pushes the counter past itself, so later automatic ids cannot
    // collide with it: with nextId at 1, adding id 7 leaves nextId at 8, while adding id 3 after
    // that leaves it at 8.
    if (share.id == 0)
        share.id = nextId++;
    else
        nextId = qMax(nextId, share.id + 1);
    if (share.publicId.isEmpty())
        share.publicId = newPublicId();
    if (share.createdAt == 0)
        share.createdAt = QDateTime::currentSecsSinceEpoch();
    shares.append(std::move(share));
    // The reference points into the list. Callers must finish with it before the next add() or
    // remove(), which may move the elements.
    return shares.last();
}

// Null for an unknown id. The pointer leads into the list, so it lasts no longer than the
// reference from add().
StandinShare* StandinSharesStore::byId(qint64 id) {
    for (StandinShare& share : shares)
        if (share.id == id)
            return &share;
    return nullptr;
}

// The comparison is case-sensitive, and has to be: newPublicId() mixes upper and lower case, so
// ids differing in case alone are different links.
StandinShare* StandinSharesStore::byPublicId(const QString& publicId) {
    for (StandinShare& share : shares)
        if (share.publicId == publicId)
            return &share;
    return nullptr;
}

QList<const StandinShare*> StandinSharesStore::inSpace(qint64 space) const {
    QList<const StandinShare*> out;
    // Walking the creation order backwards gives newest first without looking at createdAt, so
    // links made within the same second still have a definite order.
    for (auto it = shares.crbegin(); it != shares.crend(); ++it)
        if (it->space == space)
            out.append(&*it);
    return out;
}

bool StandinSharesStore::remove(qint64 id) {
    // removeIf() returns how many entries went, so an unknown id leaves the list as it was and
    // gives false.
    return shares.removeIf([id](const StandinShare& share) { return share.id == id; }) > 0;
}

QString StandinSharesStore::newPublicId() {
    // The 57 characters leave out l, I, O, 0 and 1, which are easily mistaken for one another. 22
    // independent draws from them give about 128 bits of randomness.
    static const char kAlphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString id;
    // sizeof counts the terminating zero of the array, hence the minus one: bounded(57) yields 0
    // to 56. Without it a zero character could land in an id.
    for (int i = 0; i < 22; ++i)
        id += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof(kAlphabet) - 1))]);
    return id;
}

namespace {

StandinReply notFound(const QString& message) {
    return StandinReply::error(404, QStringLiteral("NOT_FOUND"), message);
}
StandinReply forbidden() {
    return StandinReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Your role does not allow sharing"));
}
StandinReply invalid(const QString& message) {
    return StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"), message);
}

// A base B and media id 42 give "B/gallery/thumb/42".
QString thumbOf(const QString& base, qint64 mediaId) {
    return base + QStringLiteral("/gallery/thumb/") + QString::number(mediaId);
}

// The spaces an account sees: its personal space and its families'.
QList<qint64> spacesOf(StandinServer& server, qint64 accountId) {
    // The personal space comes first, so a search that walks this list and stops at the first hit
    // prefers it to the families.
    QList<qint64> spaces{server.state<StandinMediaStore>().personalSpace(accountId)};
    for (const StandinFamily* family : server.state<StandinFamiliesStore>().familiesOf(accountId))
        spaces.append(StandinMediaStore::familySpace(family->id));
    return spaces;
}

// The media of a space among `ids` that are still there and not in the trash.
QList<qint64> visibleIn(StandinMediaStore& media, qint64 space, const QList<qint64>& ids) {
    // Keeps the order of the ids given, which callers rely on when they take the first result as a
    // cover.
    QList<qint64> out;
    for (const qint64 id : ids) {
        const StandinMediaRecord* r = media.find(id);
        if (r && !r->trashed() && media.spaceOf(id) == space)
            out.append(id);
    }
    return out;
}

// The space a target lies in, for the share check; nullopt when there is no such target.
std::optional<qint64> targetSpace(StandinServer& server, qint64 accountId, const QString& type, qint64 id) {
    auto& media = server.state<StandinMediaStore>();
    // Membership is settled here once: a target in a space outside this list gives the same
    // nullopt as a missing one, so the caller's 404 does not reveal that it exists.
    const QList<qint64> spaces = spacesOf(server, accountId);
    if (type == u"album") {
        const StandinAlbum* album = server.state<StandinAlbumsStore>().byId(id);
        if (!album)
            return std::nullopt;
        const qint64 space = album->space(media);
        return spaces.contains(space) ? std::optional<qint64>(space) : std::nullopt;
    }
    if (type == u"file") {
        const auto space = media.spaceOf(id);
        const StandinMediaRecord* r = media.find(id);
        // The tests run left to right, so neither the space nor the record is dereferenced before
        // it is known to be there.
        return space && r && !r->trashed() && spaces.contains(*space) ? space : std::nullopt;
    }
    // Memories are found by id in every space the caller sees.
    auto& memories = server.state<StandinMemoriesStore>();
    for (const qint64 space : spaces)
        if (memories.find(space, id))
            return space;
    return std::nullopt;
}

} // namespace

// Every failed lookup returns the target as first built, with exists false and nothing else set.
// With a null account the membership tests are skipped, which lets a stored link be described
// without knowing who asks.
StandinShareTarget standinShareTarget(StandinServer& server, const StandinAccount* account,
                                      const QString& targetType, qint64 targetId, const QString& base) {
    StandinShareTarget target;
    auto& media = server.state<StandinMediaStore>();
    if (targetType == u"album") {
        const StandinAlbum* album = server.state<StandinAlbumsStore>().byId(targetId);
        if (!album || (account && !spacesOf(server, account->id).contains(album->space(media))))
            return target;
        target.exists = true;
        target.title = album->name;
        for (const StandinMediaRecord* r : album->visibleMedia(media))
            target.mediaIds.append(r->id);
        // The album's own cover list wins; the first visible media item stands in for it. An empty
        // album with no cover list exists without a cover.
        if (!album->coverThumbUrls.isEmpty())
            target.coverThumbUrl = album->coverThumbUrls.constFirst();
        else if (!target.mediaIds.isEmpty())
            target.coverThumbUrl = thumbOf(base, target.mediaIds.constFirst());
        return target;
    }
    if (targetType == u"file") {
        const StandinMediaRecord* r = media.find(targetId);
        const auto space = media.spaceOf(targetId);
        if (!r || r->trashed() || !space || (account && !spacesOf(server, account->id).contains(*space)))
            return target;
        // The title stays unset for a file, so its links carry no "title" in JSON.
        target.exists = true;
        target.mediaIds = {targetId};
        target.coverThumbUrl = thumbOf(base, targetId);
        return target;
    }
    if (targetType != u"memory")
        return target;
    auto& memories = server.state<StandinMemoriesStore>();
    // A memory is looked up by space and id together, so without an account each space that has
    // memories must be tried.
    const QList<qint64> spaces = account ? spacesOf(server, account->id) : memories.spaces.keys();
    for (const qint64 space : spaces) {
        const StandinMemory* m = memories.find(space, targetId);
        if (!m)
            continue;
        target.exists = true;
        target.title = m->title;
        // Files that were trashed or now lie in another space drop out here, so a memory can exist
        // and still have no media. createAnswer() turns that case into a 400.
        target.mediaIds = visibleIn(media, space, m->fileIds);
        // The chosen cover has to pass the same filter. With files 4, 7 and 9 and cover 4 in the
        // trash, mediaIds becomes 7 and 9 and the thumbnail is that of 7.
        const QList<qint64> cover = m->coverFileId ? visibleIn(media, space, {*m->coverFileId}) : QList<qint64>();
        if (!cover.isEmpty())
            target.coverThumbUrl = thumbOf(base, cover.constFirst());
        else if (!target.mediaIds.isEmpty())
            target.coverThumbUrl = thumbOf(base, target.mediaIds.constFirst());
        return target;
    }
    return target;
}

QJsonObject standinShareJson(StandinServer& server, const StandinShare& share, const QString& base) {
    // The null account is deliberate: access to the link was decided by the callers. If the target
    // has since gone, the link is still written, without title and cover.
    const StandinShareTarget target = standinShareTarget(server, nullptr, share.targetType, share.targetId, base);
    QJsonObject o{{QStringLiteral("id"), share.id},
                  {QStringLiteral("public_id"), share.publicId},
                  {QStringLiteral("target_type"), share.targetType},
                  {QStringLiteral("target_id"), share.targetId},
                  {QStringLiteral("has_password"), share.hasPassword()},
                  {QStringLiteral("allow_download"), share.allowDownload},
                  {QStringLiteral("view_count"), share.viewCount},
                  {QStringLiteral("created_at"), share.createdAt},
                  {QStringLiteral("share_url"), StandinSharesStore::shareUrl(base, share.publicId)}};
    // Optional members are left out rather than sent as null, so a client tells "no expiry" by the
    // missing key.
    if (share.expiresAt)
        o.insert(QStringLiteral("expires_at"), *share.expiresAt);
    if (target.title)
        o.insert(QStringLiteral("title"), *target.title);
    if (target.coverThumbUrl)
        o.insert(QStringLiteral("cover_thumb_url"), *target.coverThumbUrl);
    return o;
}

namespace {

// The space a request names by "family_id" (a query value, or a body member): the family for one of
// its members, else the refusal; the caller's personal space without one.
std::optional<StandinScope> requestScope(StandinServer& server, const StandinAccount& account,
                                         std::optional<qint64> familyId, StandinReply* refusal) {
    StandinScope scope;
    // Without a family the role and familyId keep their defaults; standinAllows() receives the
    // scope in that form for personal links.
    if (!familyId) {
        scope.space = server.state<StandinMediaStore>().personalSpace(account.id);
        return scope;
    }
    const auto role = server.state<StandinFamiliesStore>().roleOf(*familyId, account.id);
    // A family that does not exist and one the caller is not in get the same answer.
    if (!role) {
        *refusal = StandinReply::error(404, QStringLiteral("FAMILY_NOT_FOUND"), QStringLiteral("Family not found"));
        return std::nullopt;
    }
    scope.space = StandinMediaStore::familySpace(*familyId);
    scope.familyId = familyId;
    scope.role = *role;
    return scope;
}

StandinReply listAnswer(StandinServer& server, const StandinRequest& request, StandinAccount& account) {
    // Unset means the personal space to requestScope(). A value that is present but unreadable
    // must therefore be refused: "family_id=" or "family_id=abc" gives 422 instead of quietly
    // listing the personal links.
    std::optional<qint64> familyId;
    if (request.query.hasQueryItem(QStringLiteral("family_id"))) {
        bool ok = false;
        familyId = request.query.queryItemValue(QStringLiteral("family_id")).toLongLong(&ok);
        if (!ok)
            return invalid(QStringLiteral("family_id must be a number"));
    }
    // Filled in by requestScope() when it returns no scope, and read in that case alone.
    StandinReply refusal;
    const auto scope = requestScope(server, account, familyId, &refusal);
    if (!scope)
        return refusal;
    const QString base = standinBaseOf(request);
    QJsonArray shares;
    for (const StandinShare* share : server.state<StandinSharesStore>().inSpace(scope->space))
        shares.append(standinShareJson(server, *share, base));
    return StandinReply::json(QJsonObject{{QStringLiteral("shares"), shares}});
}

StandinReply createAnswer(StandinServer& server, const StandinRequest& request, StandinAccount& account) {
    const QJsonObject body = request.object();
    const QString type = body.value(QStringLiteral("target_type")).toString();
    // All body checks come before the first store lookup, so a malformed request gets 422 whether
    // or not its target or family exists.
    if (type != u"album" && type != u"file" && type != u"memory")
        return invalid(QStringLiteral("target_type must be album, file or memory"));
    if (!body.value(QStringLiteral("target_id")).isDouble())
        return invalid(QStringLiteral("target_id is required"));
    const qint64 targetId = body.value(QStringLiteral("target_id")).toInteger();
    const QJsonValue familyValue = body.value(QStringLiteral("family_id"));
    // A missing key is undefined and passes, but an explicit null is neither undefined nor a
    // number and is refused. The password and expiry checks below work the same way.
    if (!familyValue.isUndefined() && !familyValue.isDouble())
        return invalid(QStringLiteral("family_id must be a number"));
    const QJsonValue password = body.value(QStringLiteral("password"));
    if (!password.isUndefined() && !password.isString())
        return invalid(QStringLiteral("password must be a text"));
    const QJsonValue expires = body.value(QStringLiteral("expires_at"));
    if (!expires.isUndefined() && !expires.isDouble())
        return invalid(QStringLiteral("expires_at must be a number"));

    StandinReply refusal;
    const auto scope = requestScope(server, account, familyValue.isDouble() ? std::optional<qint64>(familyValue.toInteger())
                                                                            : std::nullopt,
                                    &refusal);
    if (!scope)
        return refusal;
    // This covers the space the link is filed under. The target may lie elsewhere, for instance a
    // family album shared from the personal space, so its own space is checked separately below.
    if (!standinAllows(server, *scope, QStringLiteral("share_media")))
        return forbidden();
    const auto space = targetSpace(server, account.id, type, targetId);
    if (!space)
        return notFound(QStringLiteral("No such %1").arg(type));
    // A target in a family needs the right to share there too.
    if (*space > 0) {
        // A positive space key serves as the family id too, hence the same value twice. Should no
        // role be found, the empty string goes to the permission check in its place.
        StandinScope of{*space, *space, server.state<StandinFamiliesStore>().roleOf(*space, account.id).value_or(QString())};
        if (!standinAllows(server, of, QStringLiteral("share_media")))
            return forbidden();
    }
    const QString base = standinBaseOf(request);
    const StandinShareTarget target = standinShareTarget(server, &account, type, targetId, base);
    // Memories alone are refused when nothing is visible; an empty album can be shared and filled
    // later.
    if (type == u"memory" && target.mediaIds.isEmpty())
        return StandinReply::error(400, QStringLiteral("MEMORY_EMPTY"), QStringLiteral("The memory has no photos"));

    StandinShare share;
    share.space = scope->space;
    share.familyId = scope->familyId;
    share.ownerId = account.id;
    share.targetType = type;
    share.targetId = targetId;
    // A missing password becomes an empty string, which hasPassword() reports as none, just like
    // an empty string sent by the client.
    share.password = password.toString();
    if (expires.isDouble())
        share.expiresAt = expires.toInteger();
    // Downloads are allowed unless the body holds a real false; a missing or non-boolean value
    // counts as true.
    share.allowDownload = body.value(QStringLiteral("allow_download")).toBool(true);
    const StandinShare& added = server.state<StandinSharesStore>().add(share);
    return StandinReply::json(standinShareJson(server, added, base), 201);
}

StandinReply deleteAnswer(StandinServer& server, const StandinRequest& request, StandinAccount& account) {
    auto& store = server.state<StandinSharesStore>();
    // Text that is not a number converts to 0, an id that add() never leaves on a link, so it ends
    // in the 404 as well.
    const StandinShare* share = store.byId(request.params.value(QStringLiteral("id")).toLongLong());
    // Any member of the space may delete the link, not just its owner; neither ownerId nor the
    // "share_media" right is consulted.
    if (!share || !spacesOf(server, account.id).contains(share->space))
        return notFound(QStringLiteral("No such link"));
    store.remove(share->id);
    return StandinReply::empty(204);
}

} // namespace

void registerSharesRoutes(StandinServer& server) {
    // The handlers are kept in the server's own route list, so the captured pointer lives as long
    // as they do.
    StandinServer* s = &server;
    server.route("GET", QStringLiteral("/shares"), standinAuthed(server, [s](const StandinRequest& r, StandinAccount& a) {
                     return listAnswer(*s, r, a);
                 }));
    server.route("POST", QStringLiteral("/shares"), standinAuthed(server, [s](const StandinRequest& r, StandinAccount& a) {
                     return createAnswer(*s, r, a);
                 }));
    server.route("DELETE", QStringLiteral("/shares/{id}"),
                 standinAuthed(server, [s](const StandinRequest& r, StandinAccount& a) { return deleteAnswer(*s, r, a); }));
}

void registerSharesSeed(StandinServer& server) {
    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        auto& store = seeded.state<StandinSharesStore>();
        // Any existing link stops the seed, so running it twice does not duplicate the demo links.
        if (!demo || !store.shares.isEmpty())
            return;
        auto& media = seeded.state<StandinMediaStore>();
        const qint64 personal = media.personalSpace(demo->id);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const auto addLink = [&](qint64 space, std::optional<qint64> familyId, const char* type, qint64 targetId) -> StandinShare& {
            StandinShare share;
            share.space = space;
            share.familyId = familyId;
            share.ownerId = demo->id;
            share.targetType = QString::fromLatin1(type);
            share.targetId = targetId;
            // The age follows from how many links exist already: the first is dated five days
            // back, the second four, and so on. If a kind finds no candidate, the next one takes
            // its date.
            share.createdAt = now - 86400 * (5 - qint64(store.shares.size()));
            return store.add(share);
        };

        const QList<StandinAlbum*> albums = seeded.state<StandinAlbumsStore>().personalOf(demo->id);
        for (const StandinAlbum* album : albums)
            if (!album->isDefault) {
                // The remaining fields are set through the returned reference, which is done
                // before the next addLink() can move the list.
                StandinShare& link = addLink(personal, std::nullopt, "album", album->id);
                link.password = QStringLiteral("harbour lights "); // a visitor types the trailing blank too
                link.allowDownload = false;
                link.viewCount = 14;
                break;
            }
        for (const StandinMediaRecord& r : media.space(personal))
            if (!r.trashed() && !r.hidden && !r.archived && !r.video) {
                StandinShare& link = addLink(personal, std::nullopt, "file", r.id);
                // Twelve days ahead of the seeding time, so the link starts out unexpired.
                link.expiresAt = now + 12 * 86400;
                link.allowDownload = false;
                link.viewCount = 1;
                break;
            }
        // Binding the reference to a member of the temporary from value() keeps that temporary
        // alive for the loop below.
        const auto& memories = seeded.state<StandinMemoriesStore>().spaces.value(personal).memories;
        for (const StandinMemory& memory : memories)
            if (memory.title && !memory.fileIds.isEmpty()) {
                addLink(personal, std::nullopt, "memory", memory.id).viewCount = 3;
                break;
            }
        auto& families = seeded.state<StandinFamiliesStore>();
        for (const StandinFamily* family : families.familiesOf(demo->id)) {
            const StandinScope scope{StandinMediaStore::familySpace(family->id), family->id, family->roles.value(demo->id)};
            const QList<StandinAlbum*> familyAlbums = seeded.state<StandinAlbumsStore>().familyOf(family->id);
            // A family that denies sharing or has no album is passed over, and the search goes on
            // to the next; the break below stops after one link.
            if (!standinAllows(seeded, scope, QStringLiteral("share_media")) || familyAlbums.isEmpty())
                continue;
            addLink(scope.space, family->id, "album", familyAlbums.constFirst()->id).viewCount = 27;
            break;
        }
    });
}
