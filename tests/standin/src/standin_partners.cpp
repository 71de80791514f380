/*
 * Keeps one-way relations in which a sharer opens albums and single media to a receiver, and
 * answers the partner requests built on them. A relation holds only ids, so what the receiver gets
 * is worked out from the media store on each request. Routes that change what is open look the
 * caller up as the sharer, while the gallery and byte routes look the caller up as the receiver,
 * so the two ids swap places between them. The seed fills the same stores directly, without going
 * through the routes.
 */
#include "standin_partners.h"

#include "standin_albums.h"
#include "standin_auth.h"
#include "standin_gallery.h"
#include "standin_media.h"
#include "standin_media_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

// The pair is ordered: a relation from 1 to 2 is not found when asked for 2 and 1, so two accounts
// can share with each other through two separate relations. The pointer leads into the store's own
// list and stays good until that relation is removed.
StandinPartnerRelation* StandinPartnersStore::find(qint64 sharerId, qint64 receiverId) {
    for (StandinPartnerRelation& r : m_relations)
        if (r.sharerId == sharerId && r.receiverId == receiverId)
            return &r;
    return nullptr;
}

// Adding a pair that exists hands back the old relation with its opened ids untouched, which keeps
// each pair unique. A caller that must tell new from old has to call find first, as the POST route
// does.
StandinPartnerRelation& StandinPartnersStore::add(qint64 sharerId, qint64 receiverId) {
    if (StandinPartnerRelation* existing = find(sharerId, receiverId))
        return *existing;
    m_relations.push_back(StandinPartnerRelation{sharerId, receiverId, {}, {}});
    return m_relations.back();
}

// Tells by the change in size whether anything was removed. The opened ids go with the relation,
// so adding the same partner again starts with nothing open.
bool StandinPartnersStore::remove(qint64 sharerId, qint64 receiverId) {
    const auto before = m_relations.size();
    m_relations.remove_if([&](const StandinPartnerRelation& r) { return r.sharerId == sharerId && r.receiverId == receiverId; });
    return m_relations.size() != before;
}

// The result holds pointers to the stored relations, in the order they were added, so a change
// made through them changes the store.
QList<StandinPartnerRelation*> StandinPartnersStore::where(const std::function<bool(const StandinPartnerRelation&)>& pick) {
    QList<StandinPartnerRelation*> out;
    for (StandinPartnerRelation& r : m_relations)
        if (pick(r))
            out.append(&r);
    return out;
}

QList<StandinPartnerRelation*> StandinPartnersStore::sharedBy(qint64 sharerId) {
    return where([sharerId](const StandinPartnerRelation& r) { return r.sharerId == sharerId; });
}

QList<StandinPartnerRelation*> StandinPartnersStore::receivedBy(qint64 receiverId) {
    return where([receiverId](const StandinPartnerRelation& r) { return r.receiverId == receiverId; });
}

namespace {

StandinReply notFound(const QString& message) {
    return StandinReply::error(404, QStringLiteral("NOT_FOUND"), message);
}

// The caller passes the account on the far side of the relation, which is the receiver in one list
// and the sharer in the other. A null account gives null for name and e-mail instead of dropping
// the entry. The counts are the lengths of the id lists: one opened album of 320 photos and ten
// single photos give 1 and 10, not 330.
QJsonObject entryJson(const StandinPartnerRelation& r, const StandinAccount* other) {
    return QJsonObject{{QStringLiteral("receiver_id"), r.receiverId},
                       {QStringLiteral("sharer_id"), r.sharerId},
                       {QStringLiteral("username"), other ? QJsonValue(other->username) : QJsonValue::Null},
                       {QStringLiteral("email"), other ? QJsonValue(other->email) : QJsonValue::Null},
                       {QStringLiteral("shared_albums_count"), qint64(r.albumIds.size())},
                       {QStringLiteral("shared_photos_count"), qint64(r.mediaIds.size())}};
}

// Text that is no number becomes -1, so the routes need no parse check of their own and a bad id
// takes their ordinary path for an id that matches nothing.
qint64 idParam(const StandinRequest& request, const QString& name) {
    bool ok = false;
    const qint64 id = request.params.value(name).toLongLong(&ok);
    return ok ? id : -1;
}

// The ids of a body's "media_ids"; nullopt when it is missing or holds anything but numbers.
std::optional<QList<qint64>> mediaIdsOf(const StandinRequest& request) {
    // An empty array is a valid list and gives an empty result, which differs from nullopt: the
    // callers refuse only the latter.
    const QJsonValue value = request.object().value(QStringLiteral("media_ids"));
    if (!value.isArray())
        return std::nullopt;
    QList<qint64> ids;
    for (const QJsonValue& v : value.toArray()) {
        // One wrong element refuses the whole list, so a request is never carried out for part of
        // its ids.
        if (!v.isDouble())
            return std::nullopt;
        ids.append(v.toInteger());
    }
    return ids;
}

// The media a relation opens, in the sharer's gallery order (newest first, undated last): the
// media of its albums and its single media, without what the sharer's own gallery hides.
std::vector<const StandinMediaRecord*> openedMedia(StandinServer& server, const StandinPartnerRelation& relation,
                                                   int type) {
    auto& media = server.state<StandinMediaStore>();
    // A set, because a medium may be opened singly and also lie in one or more opened albums; it
    // must still appear once.
    QSet<qint64> ids(relation.mediaIds.cbegin(), relation.mediaIds.cend());
    for (const qint64 albumId : relation.albumIds)
        for (const qint64 id : media.albumMedia(albumId))
            ids.insert(id);
    std::vector<const StandinMediaRecord*> out;
    // Walking the sharer's space instead of the ids gives the gallery order without sorting, and
    // leaves out ids that no longer lie in that space.
    for (const StandinMediaRecord& r : media.space(media.personalSpace(relation.sharerId))) {
        if (!ids.contains(r.id) || r.trashed() || r.archived || r.hidden)
            continue;
        // Type 1 keeps photos and type 2 keeps videos; another value, such as the 0 read from a
        // body without a type, keeps both.
        if ((type == 1 && r.video) || (type == 2 && !r.video))
            continue;
        out.push_back(&r);
    }
    return out;
}

// Answers for one medium what openedMedia answers for the whole list, without the type filter. The
// two must keep the same rules on space, trash, archive and hidden media, or the gallery would
// list entries whose bytes are then refused.
bool opens(StandinServer& server, const StandinPartnerRelation& relation, const StandinMediaRecord& record) {
    auto& media = server.state<StandinMediaStore>();
    if (media.spaceOf(record.id) != media.personalSpace(relation.sharerId) || record.trashed() || record.archived ||
        record.hidden)
        return false;
    // A single medium is settled here; otherwise one opened album that holds it is enough.
    if (relation.mediaIds.contains(record.id))
        return true;
    for (const qint64 albumId : media.albumsOf(record.id))
        if (relation.albumIds.contains(albumId))
            return true;
    return false;
}

// The relation in which the caller shares with account {id}; else the refusal.
StandinPartnerRelation* sharingWith(StandinServer& server, const StandinRequest& request,
                                    const StandinAccount& account, StandinReply* refusal) {
    // The caller comes first, as the sharer, so a relation in which the caller only receives does
    // not count here. The refusal is written only when the result is null, and callers must return
    // it then.
    StandinPartnerRelation* relation =
        server.state<StandinPartnersStore>().find(account.id, idParam(request, QStringLiteral("id")));
    if (!relation)
        *refusal = notFound(QStringLiteral("Partner not found"));
    return relation;
}

} // namespace

void registerPartnersRoutes(StandinServer& server) {
    // The handlers run after this function has returned, so they copy this pointer, and the server
    // must outlive them. They fetch the stores through it on each call instead of holding
    // references to them.
    StandinServer* s = &server;
    const auto store = [s]() -> StandinPartnersStore& { return s->state<StandinPartnersStore>(); };
    const auto accounts = [s]() -> StandinAuthStore& { return s->state<StandinAuthStore>(); };

    server.route("GET", QStringLiteral("/partners"),
                 standinAuthed(server, [store, accounts](const StandinRequest&, StandinAccount& me) {
                     QJsonArray sharing, receiving;
                     // The account looked up is the one that is not the caller: the receiver for
                     // relations the caller shares, the sharer for those it receives.
                     for (const StandinPartnerRelation* r : store().sharedBy(me.id))
                         sharing.append(entryJson(*r, accounts().byId(r->receiverId)));
                     for (const StandinPartnerRelation* r : store().receivedBy(me.id))
                         receiving.append(entryJson(*r, accounts().byId(r->sharerId)));
                     return StandinReply::json(
                         QJsonObject{{QStringLiteral("sharing"), sharing}, {QStringLiteral("receiving"), receiving}});
                 }));

    server.route("POST", QStringLiteral("/partners"),
                 standinAuthed(server, [store, accounts](const StandinRequest& request, StandinAccount& me) {
                     const QString email = request.object().value(QStringLiteral("email")).toString();
                     // Compared without regard to case and before the account lookup, so the
                     // caller's own address in other letters still gets 400 and no relation from
                     // an account to itself is made.
                     if (email.compare(me.email, Qt::CaseInsensitive) == 0)
                         return StandinReply::error(400, QStringLiteral("VALIDATION_FAILED"),
                                                    QStringLiteral("You cannot add yourself"));
                     const StandinAccount* other = accounts().byEmail(email);
                     if (!other)
                         return StandinReply::error(404, QStringLiteral("USER_NOT_FOUND"),
                                                    QStringLiteral("No account with that e-mail"));
                     // This check has to come before add, which would quietly return the existing
                     // relation and turn the conflict into a 201.
                     if (store().find(me.id, other->id))
                         return StandinReply::error(409, QStringLiteral("CONFLICT"),
                                                    QStringLiteral("Partner already added"));
                     return StandinReply::json(entryJson(store().add(me.id, other->id), other), 201);
                 }));

    server.route("DELETE", QStringLiteral("/partners/{id}"),
                 standinAuthed(server, [store](const StandinRequest& request, StandinAccount& me) {
                     // Only the sharer can end a relation here, since the caller's id is passed as
                     // the sharer. A receiver that names the sharer's account gets 404, unless it
                     // also shares with that account, in which case its own relation goes.
                     if (!store().remove(me.id, idParam(request, QStringLiteral("id"))))
                         return notFound(QStringLiteral("Partner not found"));
                     return StandinReply::empty();
                 }));

    server.route("GET", QStringLiteral("/partners/{id}/shares"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& me) {
                     StandinReply refusal;
                     const StandinPartnerRelation* relation = sharingWith(*s, request, me, &refusal);
                     if (!relation)
                         return refusal;
                     // These are the stored ids in the order they were opened, including media the
                     // gallery leaves out at the moment because they are trashed, archived or
                     // hidden.
                     QJsonArray albums, media;
                     for (const qint64 id : relation->albumIds)
                         albums.append(id);
                     for (const qint64 id : relation->mediaIds)
                         media.append(id);
                     return StandinReply::json(
                         QJsonObject{{QStringLiteral("album_ids"), albums}, {QStringLiteral("media_ids"), media}});
                 }));

    server.route("POST", QStringLiteral("/partners/{id}/albums"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& me) {
                     StandinReply refusal;
                     StandinPartnerRelation* relation = sharingWith(*s, request, me, &refusal);
                     if (!relation)
                         return refusal;
                     // An album_id that is missing or not a number gives a null album and so the
                     // same 404 as an unknown one.
                     const QJsonValue albumId = request.object().value(QStringLiteral("album_id"));
                     const StandinAlbum* album =
                         albumId.isDouble() ? s->state<StandinAlbumsStore>().byId(albumId.toInteger()) : nullptr;
                     // Family albums and albums of other accounts are answered just like unknown
                     // ones, so the reply does not tell the caller that such an album exists.
                     if (!album || album->familyId || album->ownerId != me.id)
                         return notFound(QStringLiteral("Album not found"));
                     // Refusing a second opening keeps each album id once in the list, which is
                     // why the DELETE route can remove a single occurrence and be done.
                     if (relation->albumIds.contains(album->id))
                         return StandinReply::error(409, QStringLiteral("CONFLICT"),
                                                    QStringLiteral("Album already shared"));
                     relation->albumIds.append(album->id);
                     return StandinReply::empty(201);
                 }));

    server.route("DELETE", QStringLiteral("/partners/{id}/albums/{album}"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& me) {
                     StandinReply refusal;
                     StandinPartnerRelation* relation = sharingWith(*s, request, me, &refusal);
                     if (!relation)
                         return refusal;
                     // Checks only the relation's list, not the album store, so the id of an album
                     // that is gone can still be taken out.
                     if (!relation->albumIds.removeOne(idParam(request, QStringLiteral("album"))))
                         return notFound(QStringLiteral("Album not shared"));
                     return StandinReply::empty();
                 }));

    // Builds the handler for both file routes; opening chooses between adding and taking away,
    // while the checks before that are shared.
    const auto files = [s](bool opening) {
        return [s, opening](const StandinRequest& request, StandinAccount& me) {
            StandinReply refusal;
            StandinPartnerRelation* relation = sharingWith(*s, request, me, &refusal);
            if (!relation)
                return refusal;
            const std::optional<QList<qint64>> ids = mediaIdsOf(request);
            if (!ids)
                return StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"),
                                           QStringLiteral("media_ids must be a list of ids"));
            auto& media = s->state<StandinMediaStore>();
            const qint64 mine = media.personalSpace(me.id);
            // All ids are checked before the first change, so one foreign id leaves the relation
            // as it was. This holds for closing as well: the caller must own each medium it names.
            for (const qint64 id : *ids)
                if (media.spaceOf(id) != mine)
                    return notFound(QStringLiteral("File not found"));
            // Repeats do no harm in either direction. With 7 sent twice, the first pass appends it
            // and the second finds it there; closing an id that is not open does nothing. An empty
            // list changes nothing and still succeeds.
            for (const qint64 id : *ids) {
                if (!opening)
                    relation->mediaIds.removeAll(id);
                else if (!relation->mediaIds.contains(id))
                    relation->mediaIds.append(id);
            }
            return StandinReply::empty(opening ? 201 : 204);
        };
    };
    server.route("POST", QStringLiteral("/partners/{id}/files"), standinAuthed(server, files(true)));
    server.route("DELETE", QStringLiteral("/partners/{id}/files"), standinAuthed(server, files(false)));

    // What account {id} opens to the caller.
    const auto receivedFrom = [s](const StandinRequest& request, const StandinAccount& me) {
        // The reverse of sharingWith: the account in the path is the sharer and the caller the
        // receiver.
        return s->state<StandinPartnersStore>().find(idParam(request, QStringLiteral("id")), me.id);
    };

    server.route("POST", QStringLiteral("/partners/{id}/gallery"),
                 standinAuthed(server, [s, receivedFrom](const StandinRequest& request, StandinAccount& me) {
                     const StandinPartnerRelation* relation = receivedFrom(request, me);
                     if (!relation)
                         return notFound(QStringLiteral("Partner not found"));
                     const QJsonObject body = request.object();
                     // A page that is missing or not a number becomes 1, as do 0 and negative
                     // values. The page size defaults to 100 and is held between 1 and 1000, so 0
                     // gives 1 and 5000 gives 1000.
                     const int page = std::max(1, body.value(QStringLiteral("page")).toInt(1));
                     const int perPage = std::clamp(body.value(QStringLiteral("per_page")).toInt(100), 1, 1000);
                     // The list is built in full before paging, because the page needs the total
                     // after filtering and the filters depend on each record.
                     const std::vector<const StandinMediaRecord*> opened =
                         openedMedia(*s, *relation, body.value(QStringLiteral("type")).toInt());
                     const auto& media = s->state<StandinMediaStore>();
                     const QString base = standinBaseOf(request);
                     // Read-only for the partner; its bytes come through the partner routes alone.
                     const StandinMediaRights rights{false, false};
                     return StandinReply::json(standinGalleryPage(
                         qsizetype(opened.size()),
                         [&](qsizetype k) -> const StandinMediaRecord& { return *opened.at(size_t(k)); }, page, perPage,
                         [&](const StandinMediaRecord& r) {
                             QJsonObject file = standinMediaJson(media, r, base, rights);
                             // Inserting under a key that is already there replaces its value, so
                             // these nulls must come after standinMediaJson has filled the object.
                             file.insert(QStringLiteral("photo_url"), QJsonValue::Null);
                             file.insert(QStringLiteral("hls_url"), QJsonValue::Null);
                             return file;
                         }));
                 }));

    // Builds the handlers for thumbnails and originals alike. The relation is looked up on each
    // request, so closing an album or ending the partnership takes effect with the next one.
    const auto bytes = [s, receivedFrom](bool thumbnail) {
        return [s, receivedFrom, thumbnail](const StandinRequest& request, StandinAccount& me) {
            const StandinPartnerRelation* relation = receivedFrom(request, me);
            StandinMediaRecord* record = s->state<StandinMediaStore>().find(idParam(request, QStringLiteral("media")));
            // The null checks must come first because opens dereferences both. No relation, an
            // unknown medium and a medium that is not open all get the same 403, so the answer
            // does not reveal which it was.
            if (!relation || !record || !opens(*s, *relation, *record))
                return StandinReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not shared with you"));
            return thumbnail ? standinThumbnailReply(*s, *record, request) : standinOriginalReply(*s, *record, request);
        };
    };
    server.route("GET", QStringLiteral("/partners/{id}/thumb/{media}"), standinAuthed(server, bytes(true)));
    server.route("GET", QStringLiteral("/partners/{id}/original/{media}"), standinAuthed(server, bytes(false)));
}

void registerPartnersSeed(StandinServer& server) {
    server.addSeed([](StandinServer& seeded) {
        auto& auth = seeded.state<StandinAuthStore>();
        auto& partners = seeded.state<StandinPartnersStore>();
        auto& media = seeded.state<StandinMediaStore>();
        auto& albums = seeded.state<StandinAlbumsStore>();
        StandinAccount* demo = auth.byEmail(QStringLiteral("demo@quillane.test"));
        StandinAccount* newcomer = auth.byEmail(QStringLiteral("newcomer@quillane.test"));
        // Without the demo account there is nobody to share with. The third account doubles as the
        // mark that this seed has run, so running it again adds nothing.
        if (!demo || auth.byEmail(QStringLiteral("mira@quillane.test")))
            return;

        // The demo account opens one of its albums to the newcomer.
        if (newcomer) {
            // Takes the first album that is not the default one and has media, then stops. The
            // relation is made inside the branch, so when no album fits, the newcomer gets no
            // relation at all.
            for (StandinAlbum* album : albums.personalOf(demo->id)) {
                if (!album->isDefault && !media.albumMedia(album->id).isEmpty()) {
                    partners.add(demo->id, newcomer->id).albumIds.append(album->id);
                    break;
                }
            }
        }

        // A third account opens an album of a few hundred photos and ten single photos to the demo account.
        QString password = qEnvironmentVariable("QUILLANE_STANDIN_PASSWORD");
        // A password from the environment is used as it is and not printed. Without one, a
        // nine-digit number is drawn and logged, since nobody could sign in to the account
        // otherwise.
        if (password.isEmpty()) {
            password = QString::number(QRandomGenerator::system()->bounded(100000000, 999999999));
            qInfo().noquote() << "stand-in partner account: mira@quillane.test, password" << password;
        }
        StandinAccount& mira = auth.addAccount(QStringLiteral("Mira Holt"), QStringLiteral("mira@quillane.test"), password);
        mira.language = QStringLiteral("en");
        const qint64 space = media.personalSpace(mira.id);
        media.generate(space, 900, QDate::currentDate(), 1, 61);
        albums.addPersonal(mira.id, QStringLiteral("My Archive"), true);
        StandinAlbum& coast = albums.addPersonal(mira.id, QStringLiteral("Coastline"));
        QList<qint64> photos;
        for (const StandinMediaRecord& r : media.space(space))
            if (!r.video && !r.hidden && r.shotAtSecs != 0)
                photos.append(r.id);
        StandinPartnerRelation& opened = partners.add(mira.id, demo->id);
        // Added oldest first, so the newest addition is the newest photo.
        for (qsizetype i = std::min<qsizetype>(photos.size(), 320) - 1; i >= 0; --i)
            media.addToAlbum(coast.id, photos.at(i));
        // The album holds at most the first 320 photos of the list, at indexes 0 to 319. The
        // single photos start at index 400, so none of them is also in the album. With steps of 37
        // they are 400, 437 and so on up to 733, which means all ten exist only when the list has
        // at least 734 photos.
        opened.albumIds.append(coast.id);
        for (qsizetype i = 400; i < photos.size() && opened.mediaIds.size() < 10; i += 37)
            opened.mediaIds.append(photos.at(i));
    });
}
