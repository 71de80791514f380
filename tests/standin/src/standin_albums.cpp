#include "standin_albums.h"

#include "standin_auth.h"

#include <QDateTime>

namespace {
qint64 now() {
    return QDateTime::currentSecsSinceEpoch();
}

StandinReply notFound() {
    return StandinReply::error(404, QStringLiteral("ALBUM_NOT_FOUND"), QStringLiteral("Album not found"));
}

QString nameOf(const StandinRequest& request) {
    return request.object().value(QStringLiteral("name")).toString().trimmed();
}

QJsonObject listAnswer(const QList<StandinAlbum*>& albums) {
    QJsonArray list;
    qint64 items = 0;
    qint64 bytes = 0;
    for (const StandinAlbum* album : albums) {
        list.append(album->toJson());
        items += album->media.size();
        bytes += album->sizeBytes;
    }
    return {{QStringLiteral("albums"), list},
            {QStringLiteral("total_items"), items},
            {QStringLiteral("total_size_bytes"), bytes}};
}

StandinReply mediaPage(const StandinAlbum& album, const StandinRequest& request) {
    const qint64 page = qMax<qint64>(1, request.query.queryItemValue(QStringLiteral("page")).toLongLong());
    qint64 perPage = request.query.queryItemValue(QStringLiteral("per_page")).toLongLong();
    if (perPage <= 0)
        perPage = 60;
    QJsonArray files;
    const qint64 from = (page - 1) * perPage;
    for (qint64 i = from; i < qMin<qint64>(album.media.size(), from + perPage); ++i)
        files.append(album.media.at(i));
    return StandinReply::json(QJsonObject{{QStringLiteral("files"), files},
                                          {QStringLiteral("page"), page},
                                          {QStringLiteral("per_page"), perPage},
                                          {QStringLiteral("has_more"), from + perPage < album.media.size()},
                                          {QStringLiteral("item_count"), album.media.size()}});
}

// The account's own personal album, or null.
StandinAlbum* ownAlbum(StandinAlbumsStore& store, const StandinRequest& request,
                       const StandinAccount& account) {
    StandinAlbum* album = store.byId(request.params.value(QStringLiteral("id")).toLongLong());
    return album && !album->familyId && album->ownerId == account.id ? album : nullptr;
}

void ensureDefaultPersonal(StandinAlbumsStore& store, qint64 ownerId) {
    for (StandinAlbum* album : store.personalOf(ownerId))
        if (album->isDefault)
            return;
    store.addPersonal(ownerId, QStringLiteral("My Archive"), true);
}

void ensureDefaultFamily(StandinAlbumsStore& store, qint64 familyId) {
    for (StandinAlbum* album : store.familyOf(familyId))
        if (album->isDefault)
            return;
    store.addFamily(familyId, QStringLiteral("General"), true);
}

StandinReply transfer(StandinAlbumsStore& store, StandinAlbum& source, const StandinRequest& request,
                      bool copy) {
    const QJsonValue target = request.object().value(QStringLiteral("family_id"));
    StandinAlbum& result = target.isDouble() ? store.addFamily(target.toInteger(), source.name)
                                             : store.addPersonal(source.ownerId, source.name);
    QJsonArray results;
    for (const QJsonObject& file : source.media) {
        result.media.append(file);
        results.append(QJsonObject{
            {QStringLiteral("media_id"), file.value(QStringLiteral("id"))},
            {QStringLiteral("status"), copy ? QStringLiteral("copied") : QStringLiteral("moved")}});
    }
    result.sizeBytes = source.sizeBytes;
    const qint64 count = source.media.size();
    const qint64 sourceId = source.id;
    const QJsonObject album = result.toJson();
    if (!copy)
        store.remove(sourceId);
    return StandinReply::json(QJsonObject{{QStringLiteral("album"), album},
                                          {QStringLiteral("source_album_id"), sourceId},
                                          {QStringLiteral("source_album_deleted"), !copy},
                                          {QStringLiteral("results"), results},
                                          {QStringLiteral("moved"), copy ? 0 : count},
                                          {QStringLiteral("copied"), copy ? count : 0}});
}
} // namespace

QJsonObject StandinAlbum::toJson() const {
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("is_default"), isDefault},
                     {QStringLiteral("cover_thumb_urls"), QJsonArray::fromStringList(coverThumbUrls)},
                     {QStringLiteral("item_count"), media.size()},
                     {QStringLiteral("size_bytes"), sizeBytes},
                     {QStringLiteral("created_at"), createdAt},
                     {QStringLiteral("updated_at"), updatedAt}};
    if (familyId)
        json.insert(QStringLiteral("family_id"), *familyId);
    return json;
}

StandinAlbum& StandinAlbumsStore::addPersonal(qint64 ownerId, const QString& name, bool isDefault) {
    StandinAlbum album;
    album.id = m_nextAlbumId++;
    album.ownerId = ownerId;
    album.name = name;
    album.isDefault = isDefault;
    album.createdAt = album.updatedAt = now();
    m_albums.append(album);
    return m_albums.last();
}

StandinAlbum& StandinAlbumsStore::addFamily(qint64 familyId, const QString& name, bool isDefault) {
    StandinAlbum album;
    album.id = m_nextAlbumId++;
    album.familyId = familyId;
    album.name = name;
    album.isDefault = isDefault;
    album.createdAt = album.updatedAt = now();
    m_albums.append(album);
    return m_albums.last();
}

StandinAlbum* StandinAlbumsStore::byId(qint64 id) {
    for (auto& album : m_albums)
        if (album.id == id)
            return &album;
    return nullptr;
}

void StandinAlbumsStore::remove(qint64 id) {
    m_albums.removeIf([id](const StandinAlbum& album) { return album.id == id; });
}

QList<StandinAlbum*> StandinAlbumsStore::personalOf(qint64 ownerId) {
    QList<StandinAlbum*> list;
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

QJsonObject StandinAlbumsStore::addMedia(StandinAlbum& album, const QString& fileName, qint64 sizeBytes,
                                         bool video) {
    const qint64 id = m_nextMediaId++;
    const QString shotAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    QJsonObject file{{QStringLiteral("id"), id},
                     {QStringLiteral("album_id"), album.id},
                     {QStringLiteral("file_hash"), QStringLiteral("%1-%2").arg(fileName).arg(sizeBytes)},
                     {QStringLiteral("file_type"), video ? QStringLiteral("video") : QStringLiteral("image")},
                     {QStringLiteral("width"), 4032},
                     {QStringLiteral("height"), 3024},
                     {QStringLiteral("duration_sec"), video ? 12 : 0},
                     {QStringLiteral("shot_at"), shotAt},
                     {QStringLiteral("thumb_url"), QStringLiteral("/media/%1/thumb").arg(id)},
                     {QStringLiteral("file_url"), QStringLiteral("/media/%1/file").arg(id)}};
    album.media.prepend(file);
    album.sizeBytes += sizeBytes;
    album.updatedAt = now();
    return file;
}

void registerAlbumsRoutes(StandinServer& server) {
    StandinServer* s = &server;
    auto store = [s]() -> StandinAlbumsStore& { return s->state<StandinAlbumsStore>(); };

    server.route("GET", QStringLiteral("/albums"),
                 standinAuthed(server, [store](const StandinRequest&, StandinAccount& me) {
                     ensureDefaultPersonal(store(), me.id);
                     return StandinReply::json(listAnswer(store().personalOf(me.id)));
                 }));
    server.route("POST", QStringLiteral("/albums"),
                 standinAuthed(server, [store](const StandinRequest& r, StandinAccount& me) {
                     const QString name = nameOf(r);
                     if (name.isEmpty())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("Name is required"));
                     return StandinReply::json(store().addPersonal(me.id, name).toJson(), 201);
                 }));
    server.route("PATCH", QStringLiteral("/albums/{id}"),
                 standinAuthed(server, [store](const StandinRequest& r, StandinAccount& me) {
                     StandinAlbum* album = ownAlbum(store(), r, me);
                     if (!album)
                         return notFound();
                     const QString name = nameOf(r);
                     if (name.isEmpty())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("Name is required"));
                     album->name = name;
                     album->updatedAt = now();
                     return StandinReply::json(album->toJson());
                 }));
    server.route("DELETE", QStringLiteral("/albums/{id}"),
                 standinAuthed(server, [store](const StandinRequest& r, StandinAccount& me) {
                     StandinAlbum* album = ownAlbum(store(), r, me);
                     if (!album)
                         return notFound();
                     if (album->isDefault)
                         return StandinReply::error(409, QStringLiteral("DEFAULT_ALBUM"),
                                                    QStringLiteral("The default album stays"));
                     store().remove(album->id);
                     return StandinReply::empty();
                 }));
    server.route("GET", QStringLiteral("/albums/{id}/media"),
                 standinAuthed(server, [store](const StandinRequest& r, StandinAccount& me) {
                     StandinAlbum* album = ownAlbum(store(), r, me);
                     return album ? mediaPage(*album, r) : notFound();
                 }));
    server.route("DELETE", QStringLiteral("/albums/{id}/media"),
                 standinAuthed(server, [store](const StandinRequest& r, StandinAccount& me) {
                     StandinAlbum* album = ownAlbum(store(), r, me);
                     if (!album)
                         return notFound();
                     QJsonArray applied;
                     qint64 removed = 0;
                     for (const QJsonValue& id : r.object().value(QStringLiteral("media_ids")).toArray()) {
                         const auto before = album->media.size();
                         album->media.removeIf([&](const QJsonObject& f) {
                             return f.value(QStringLiteral("id")).toInteger() == id.toInteger();
                         });
                         if (album->media.size() < before) {
                             ++removed;
                             applied.append(QString::number(id.toInteger()));
                         }
                     }
                     return StandinReply::json(QJsonObject{{QStringLiteral("album_id"), album->id},
                                                           {QStringLiteral("files"), removed},
                                                           {QStringLiteral("applied"), applied},
                                                           {QStringLiteral("album"), album->toJson()}});
                 }));
    server.route("PUT", QStringLiteral("/albums/{id}/location"),
                 standinAuthed(server, [store](const StandinRequest& r, StandinAccount& me) {
                     StandinAlbum* album = ownAlbum(store(), r, me);
                     if (!album)
                         return notFound();
                     const QJsonObject body = r.object();
                     QJsonObject location;
                     if (body.contains(QStringLiteral("geo_place_id")))
                         location = {{QStringLiteral("lat"), 52.52},
                                     {QStringLiteral("lon"), 13.405},
                                     {QStringLiteral("city"), QStringLiteral("Berlin")},
                                     {QStringLiteral("country"), QStringLiteral("Germany")},
                                     {QStringLiteral("country_code"), QStringLiteral("DE")}};
                     else if (body.value(QStringLiteral("lat")).isDouble() &&
                              body.value(QStringLiteral("lon")).isDouble())
                         location = {{QStringLiteral("lat"), body.value(QStringLiteral("lat"))},
                                     {QStringLiteral("lon"), body.value(QStringLiteral("lon"))}};
                     else
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("No location"));
                     album->location = location;
                     return StandinReply::json(QJsonObject{{QStringLiteral("updated"), album->media.size()},
                                                           {QStringLiteral("location"), location}});
                 }));
    server.route(
        "GET", QStringLiteral("/albums/{id}/copy-plan"),
        standinAuthed(server, [store](const StandinRequest& r, StandinAccount& me) {
            StandinAlbum* album = ownAlbum(store(), r, me);
            if (!album)
                return notFound();
            const bool toFamily = r.query.hasQueryItem(QStringLiteral("family_id"));
            const QList<StandinAlbum*> target =
                toFamily ? store().familyOf(r.query.queryItemValue(QStringLiteral("family_id")).toLongLong())
                         : store().personalOf(me.id);
            bool exists = false;
            for (const StandinAlbum* other : target)
                exists = exists || (other->id != album->id && other->name == album->name);
            return StandinReply::json(QJsonObject{{QStringLiteral("exists"), exists},
                                                  {QStringLiteral("new_files"), album->media.size()},
                                                  {QStringLiteral("already_present"), 0},
                                                  {QStringLiteral("source_total"), album->media.size()},
                                                  {QStringLiteral("fits_quota"), true}});
        }));
    for (const bool copy : {false, true}) {
        server.route("POST", copy ? QStringLiteral("/albums/{id}/copy") : QStringLiteral("/albums/{id}/move"),
                     standinAuthed(server, [store, copy](const StandinRequest& r, StandinAccount& me) {
                         StandinAlbum* album = ownAlbum(store(), r, me);
                         return album ? transfer(store(), *album, r, copy) : notFound();
                     }));
    }

    // Family albums.
    server.route("GET", QStringLiteral("/families/{id}/albums"),
                 standinAuthed(server, [store](const StandinRequest& r, StandinAccount&) {
                     const qint64 familyId = r.params.value(QStringLiteral("id")).toLongLong();
                     ensureDefaultFamily(store(), familyId);
                     return StandinReply::json(listAnswer(store().familyOf(familyId)));
                 }));
    server.route("POST", QStringLiteral("/families/{id}/albums"),
                 standinAuthed(server, [store](const StandinRequest& r, StandinAccount&) {
                     const QString name = nameOf(r);
                     if (name.isEmpty())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_ERROR"),
                                                    QStringLiteral("Name is required"));
                     return StandinReply::json(
                         store().addFamily(r.params.value(QStringLiteral("id")).toLongLong(), name).toJson(),
                         201);
                 }));
    server.route("GET", QStringLiteral("/families/{id}/albums/{albumId}/media"),
                 standinAuthed(server, [store](const StandinRequest& r, StandinAccount&) {
                     StandinAlbum* album =
                         store().byId(r.params.value(QStringLiteral("albumId")).toLongLong());
                     if (!album || album->familyId != r.params.value(QStringLiteral("id")).toLongLong())
                         return notFound();
                     return mediaPage(*album, r);
                 }));

    server.addSeed([](StandinServer& seeded) {
        auto& albums = seeded.state<StandinAlbumsStore>();
        auto& auth = seeded.state<StandinAuthStore>();
        StandinAccount* demo = auth.byEmail(QStringLiteral("demo@quillane.test"));
        if (!demo)
            return;
        ensureDefaultPersonal(albums, demo->id);
        StandinAlbum& trip = albums.addPersonal(demo->id, QStringLiteral("Summer 2025"));
        for (int i = 0; i < 6; ++i)
            albums.addMedia(trip, QStringLiteral("IMG_%1.jpg").arg(100 + i), 2'400'000);
        albums.addPersonal(demo->id, QStringLiteral("Birthdays"));
    });
}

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
            const QJsonObject& configured = s->state<StandinAlbumsStore>().rolesCatalog;
            if (!configured.isEmpty())
                return StandinReply::json(configured);
            const QJsonArray functions{QJsonObject{{QStringLiteral("code"), QStringLiteral("upload_photo")}},
                                       QJsonObject{{QStringLiteral("code"), QStringLiteral("upload_video")}}};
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
