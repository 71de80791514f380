/*
 * Keeps people and their faces for each space, paints the photos the faces sit on, and answers the
 * routes that list and change people. Seeding creates the people first and then deals their faces
 * out over new media, joining person, face and medium by id. Reads are bound to a scope, the
 * caller's own or a family's, while changes find the person by id and check the space it lies in.
 * Three records have to agree after each change: the people, the personId of each face, and the
 * people noted on each medium.
 */
#include "standin_people.h"

#include "standin_access.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_media.h"
#include "standin_media_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>

// The pointer leads into the people list itself, so it must not be used after people are added or
// removed; routes that do so copy the ids first.
StandinPerson* StandinPeopleStore::byId(qint64 id) {
    for (StandinPerson& p : people)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The order is that of the faces container, and the faces route pages over it. The pointers hold
// only until faces are added or removed.
QList<const StandinFace*> StandinPeopleStore::facesOf(qint64 personId) const {
    QList<const StandinFace*> out;
    for (const StandinFace& f : faces)
        if (f.personId == personId)
            out.append(&f);
    return out;
}

// Counted afresh on each call, so merging or deleting people needs no counter to be kept in step.
qint64 StandinPeopleStore::facesCount(qint64 personId) const {
    return std::count_if(faces.cbegin(), faces.cend(),
                         [personId](const StandinFace& f) { return f.personId == personId; });
}

namespace {
constexpr int kPhotoWidth = 640;
constexpr int kPhotoHeight = 480;
// The newest photo of the seeds; each further one is 36 hours older.
constexpr qint64 kNewestShot = 1'735'000'000;

struct PaintedFace {
    QRectF box; // fractions of the photo
    QColor colour;
};

QString photoFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/quillane-standin/people-1");
}

// The picture of one photo, painted once per layout and kept in the stand-in's cache folder.
QString paintedPhoto(int variant, const QList<PaintedFace>& faces) {
    // The text names what sets one picture apart: the variant and the box and colour of each face,
    // in order. Its hash becomes the file name, so an equal layout finds the earlier file. The
    // drawing code below is not part of the text, so after a change to it the old pictures are
    // still returned until the leading mark changes too.
    QString layout = QStringLiteral("v1|%1").arg(variant);
    for (const PaintedFace& f : faces)
        layout += QStringLiteral("|%1,%2,%3,%4,%5")
                      .arg(f.box.x())
                      .arg(f.box.y())
                      .arg(f.box.width())
                      .arg(f.box.height())
                      .arg(f.colour.name());
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(layout.toUtf8(), QCryptographicHash::Md5).toHex());
    const QString path = photoFolder() + QStringLiteral("/photo-") + name + QStringLiteral(".jpg");
    // The folder outlives the process, so later runs skip the painting for layouts they have seen.
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(photoFolder());
    // A new image has undefined pixels; the gradient covers the whole area before anything else is
    // drawn.
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A dull room or landscape, so the faces' own colours stand out in every crop.
    const int hue = (variant * 53) % 360;
    QLinearGradient sky(0, 0, 0, kPhotoHeight);
    sky.setColorAt(0, QColor::fromHsv(hue, 30, 215));
    // Hues must stay within 0 to 359, hence the remainder after each shift. Variant 6 gives 318,
    // which shifts to 343 here and to 138 for the floor.
    sky.setColorAt(1, QColor::fromHsv((hue + 25) % 360, 35, 125));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((hue + 180) % 360, 25, 90));
    p.drawRect(QRectF(0, kPhotoHeight * 0.72, kPhotoWidth, kPhotoHeight * 0.28));
    p.setBrush(QColor::fromHsv(hue, 15, 170));
    // The left edge is at most 499 and the box is 140 wide, so it ends at 639 and stays inside the
    // 640 pixels.
    p.drawRoundedRect(QRectF((variant * 97) % 500, kPhotoHeight * 0.55, 140, 90), 12, 12);
    for (const PaintedFace& f : faces) {
        // From fractions to pixels: a box 0.17 wide becomes 108.8 pixels. All later measures are
        // taken from this rectangle, so the figure scales with its face.
        const QRectF r(f.box.x() * kPhotoWidth, f.box.y() * kPhotoHeight, f.box.width() * kPhotoWidth,
                       f.box.height() * kPhotoHeight);
        // Shoulders below the face, in a grey of their own.
        p.setBrush(QColor(70, 72, 78));
        // Drawn before the face. At 1.7 times the face width, the shoulders of neighbours still do
        // not touch with the spacing that faceBox gives.
        p.drawRoundedRect(QRectF(r.x() - r.width() * 0.35, r.bottom() + r.height() * 0.05, r.width() * 1.7,
                                 r.height() * 0.9),
                          r.width() * 0.4, r.width() * 0.4);
        p.setBrush(f.colour);
        p.drawEllipse(r);
        p.setBrush(QColor(25, 25, 30));
        const qreal eye = r.width() * 0.08;
        p.drawEllipse(QPointF(r.x() + r.width() * 0.32, r.y() + r.height() * 0.36), eye, eye);
        p.drawEllipse(QPointF(r.x() + r.width() * 0.68, r.y() + r.height() * 0.36), eye, eye);
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    const QString partial = path + QStringLiteral(".part");
    // The picture is written under another name and renamed when complete, so a broken write does
    // not leave a half file that the exists check would take for finished. The format is spelled
    // out because the .part ending does not tell it.
    if (image.save(partial, "JPEG", 92))
        QFile::rename(partial, path);
    return path;
}

// The box of face `slot` of `count` on photo `photo`: side by side in thirds, or alone anywhere
// across the picture (also close to its edges).
QRectF faceBox(int photo, int slot, int count) {
    // A face in a group is narrower, so three fit side by side.
    const double w = count == 1 ? 0.17 : 0.13;
    // Width and height are fractions of different lengths, so the ratio of the photo is worked in
    // to make the face 1.25 times as tall as wide in pixels. A width of 0.17 gives a height of
    // about 0.283, which is 108.8 by 136 pixels.
    const double h = w * kPhotoWidth / kPhotoHeight * 1.25;
    double cx = 0;
    if (count == 1)
        cx = 0.12 + double((photo * 37 + 40) % 77) / 100.0;
    else
        cx = (slot + 0.5) / count + double((photo * 13 + slot * 7) % 9 - 4) / 100.0;
    const double cy = 0.3 + double((photo * 11 + slot * 5) % 13) / 100.0;
    // Turns the centre into a corner and keeps the whole box inside the photo, so a crop by this
    // box never reaches past the picture.
    const double x = std::clamp(cx - w / 2, 0.0, 1.0 - w);
    const double y = std::clamp(cy - h / 2, 0.0, 1.0 - h);
    return QRectF(x, y, w, h);
}

// 47 and 360 share no factor, so 360 ids in a row get 360 different hues; id 1 gives 57 and id 2
// gives 104. The strong saturation sets the faces apart from the pale background.
QColor personColour(qint64 personId) {
    return QColor::fromHsv(int((personId * 47 + 10) % 360), 200, 225);
}

// The address is that of the whole photo. It is always sent along with a box, from which the
// client can cut out the face.
QString thumbAddress(const QString& base, qint64 mediaId) {
    return base + QStringLiteral("/gallery/thumb/%1?size=640").arg(mediaId);
}

QJsonObject boxJson(const QRectF& box) {
    return {{QStringLiteral("x"), box.x()},
            {QStringLiteral("y"), box.y()},
            {QStringLiteral("w"), box.width()},
            {QStringLiteral("h"), box.height()}};
}

QJsonObject personJson(const StandinPeopleStore& store, const StandinPerson& p, const QString& base) {
    // The name is null only for a person never named. Once an update has set name_ru, even to an
    // empty text, the name is sent as text, so a cleared name reads as an empty string and not as
    // null.
    QJsonObject o{{QStringLiteral("id"), p.id},
                  {QStringLiteral("name"), p.name.isEmpty() && !p.nameRu ? QJsonValue() : QJsonValue(p.name)},
                  {QStringLiteral("is_hidden"), p.hidden},
                  {QStringLiteral("faces_count"), store.facesCount(p.id)}};
    if (p.nameRu)
        o.insert(QStringLiteral("name_ru"), *p.nameRu);
    if (p.nameEn)
        o.insert(QStringLiteral("name_en"), *p.nameEn);
    // A cover id that matches no face leaves out both the address and the box, as noThumb does;
    // neither is sent without the other.
    const auto cover = store.faces.constFind(p.coverFaceId);
    if (!p.noThumb && cover != store.faces.cend()) {
        o.insert(QStringLiteral("thumb_url"), thumbAddress(base, cover->mediaId));
        o.insert(QStringLiteral("thumb_bbox"), boxJson(cover->box));
    }
    return o;
}

QJsonObject faceJson(const StandinFace& f, const QString& base) {
    return {{QStringLiteral("face_id"), f.id},
            {QStringLiteral("media_file_id"), f.mediaId},
            {QStringLiteral("thumb_url"), thumbAddress(base, f.mediaId)},
            {QStringLiteral("bbox"), boxJson(f.box)},
            {QStringLiteral("confidence"), f.confidence}};
}

// Used for an unknown person and also for one in a space the caller has no part in, so the two
// cannot be told apart.
StandinReply notFound() {
    return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such person"));
}

// The person a change names, in a space of the caller that lets it edit people; else the refusal.
StandinPerson* personForChange(StandinServer& server, const StandinAccount& account, qint64 id,
                               StandinReply* refusal) {
    // The space is taken from the person and not from the request, which is why the change routes
    // need no family in their path.
    StandinPerson* person = server.state<StandinPeopleStore>().byId(id);
    if (!person) {
        *refusal = notFound();
        return nullptr;
    }
    // A space above zero is that of a family, and its number is used as the family id; other
    // values are personal spaces.
    if (person->space > 0) {
        const auto role = server.state<StandinFamiliesStore>().roleOf(person->space, account.id);
        // An account outside the family gets 404, as if the person did not exist. A member without
        // the right to edit people gets 403, since it can know of the person anyway.
        if (!role) {
            *refusal = notFound();
            return nullptr;
        }
        StandinScope scope{person->space, person->space, *role};
        if (!standinAllows(server, scope, QStringLiteral("edit_people"))) {
            *refusal = StandinReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Not allowed"));
            return nullptr;
        }
        return person;
    }
    // A personal space belongs to one account, so being its owner is the whole check and no role
    // is asked for.
    if (server.state<StandinMediaStore>().personalSpace(account.id) != person->space) {
        *refusal = notFound();
        return nullptr;
    }
    return person;
}

StandinReply personAnswer(StandinServer& server, const StandinPerson& person, const StandinRequest& request) {
    return StandinReply::json(
        QJsonObject{{QStringLiteral("success"), true},
                    {QStringLiteral("person"),
                     personJson(server.state<StandinPeopleStore>(), person, standinBaseOf(request))}});
}

// Takes a person off its media (deleted, or merged into another).
void detachFromMedia(StandinServer& server, qint64 personId, qint64 replacement = 0) {
    // Finds the media through the faces that still carry personId, so it must run before those
    // faces are removed or given to someone else; afterwards it would find none and leave the id
    // on the media.
    auto& media = server.state<StandinMediaStore>();
    for (const StandinFace& f : server.state<StandinPeopleStore>().faces) {
        if (f.personId != personId)
            continue;
        QList<qint64>& people = media.extra(f.mediaId).people;
        people.removeAll(personId);
        // With both people on one photo the target is already noted there, and the check keeps it
        // from being listed twice. A replacement of 0 means plain removal.
        if (replacement != 0 && !people.contains(replacement))
            people.append(replacement);
    }
}

using Change =
    std::function<StandinReply(StandinServer&, const StandinRequest&, StandinAccount&, StandinPerson&)>;
// Wraps the part common to changes of one person: sign-in, lookup and the right to edit. The
// change itself runs only with a person that passed them, so it needs no checks of its own for
// that.
void changeRoute(StandinServer& server, const QString& path, Change change) {
    StandinServer* s = &server;
    server.route("POST", path,
                 standinAuthed(server, [s, change](const StandinRequest& request, StandinAccount& account) {
                     StandinReply refusal;
                     StandinPerson* person = personForChange(
                         *s, account, request.params.value(QStringLiteral("id")).toLongLong(), &refusal);
                     return person ? change(*s, request, account, *person) : refusal;
                 }));
}

using Read = std::function<StandinReply(StandinServer&, const StandinRequest&, const StandinScope&)>;
// Registers one handler under two paths, the plain one and the same behind a family. The scope
// taken from the request decides which space is read, so a read must filter by that scope.
void readRoutes(StandinServer& server, const QString& path, Read read) {
    StandinServer* s = &server;
    const auto handler = [s, read](const StandinRequest& request, StandinAccount& account) {
        StandinReply refusal;
        const auto scope = standinScope(*s, request, account, &refusal);
        return scope ? read(*s, request, *scope) : refusal;
    };
    server.route("GET", path, standinAuthed(server, handler));
    server.route("GET", QStringLiteral("/families/{family}") + path, standinAuthed(server, handler));
}
} // namespace

// The people are all created before the photos are dealt out, so that ids and remaining run in
// step with the seeds: index i means the same person in all three. Returns the ids in that order.
QList<qint64> standinAddPeople(StandinServer& server, qint64 space, const QList<StandinPersonSeed>& seeds) {
    auto& store = server.state<StandinPeopleStore>();
    auto& media = server.state<StandinMediaStore>();
    QList<qint64> ids;
    QList<int> remaining;
    for (const StandinPersonSeed& seed : seeds) {
        StandinPerson p;
        p.id = store.nextPersonId++;
        p.space = space;
        p.name = seed.name;
        // An unnamed person keeps nameEn unset, so the key is left out of its JSON instead of
        // being sent empty.
        if (!seed.name.isEmpty())
            p.nameEn = seed.name;
        p.hidden = seed.hidden;
        p.noThumb = seed.noThumb;
        p.colour = personColour(p.id);
        store.people.append(p);
        ids.append(p.id);
        remaining.append(std::max(0, seed.faces));
    }
    // Photos of one, two or three people in turn, the people with the most faces left first.
    qint64 shot = kNewestShot - std::abs(space % 97) * 3600;
    // Runs until no faces are left. Seeds of 3 and 1 faces give three photos: the first person
    // alone, then both, then the first alone again, because by then only one person has faces
    // left. Each turn uses up at least one face, so the loop ends.
    for (int photo = 0;; ++photo) {
        QList<int> order;
        for (int i = 0; i < remaining.size(); ++i)
            if (remaining.at(i) > 0)
                order.append(i);
        if (order.isEmpty())
            break;
        // The stable sort leaves people with equal counts in seed order, so the same seeds give
        // the same photos on each run.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return remaining.at(a) > remaining.at(b); });
        const int count = std::min<int>(int(order.size()), 1 + photo % 3);
        StandinMediaRecord record;
        // The id is reserved before the record is added, since the faces made below must already
        // point to it.
        record.id = media.reserveId();
        record.shotAtSecs = shot;
        record.width = kPhotoWidth;
        record.height = kPhotoHeight;
        shot -= 36 * 3600;
        QList<PaintedFace> painted;
        for (int slot = 0; slot < count; ++slot) {
            const int i = order.at(slot);
            --remaining[i];
            StandinFace face;
            face.id = store.nextFaceId++;
            face.personId = ids.at(i);
            face.mediaId = record.id;
            face.box = faceBox(photo, slot, count);
            // Gives values from 0.80 to 0.99 that depend on the face id alone; face 3 has 21 % 20
            // = 1 and so 0.81.
            face.confidence = 0.8 + double((face.id * 7) % 20) / 100.0;
            store.faces.insert(face.id, face);
            StandinPerson* person = store.byId(face.personId);
            // The first face dealt becomes the cover. Photos are made from the newest back, so
            // this is the newest photo of the person.
            if (person->coverFaceId == 0)
                person->coverFaceId = face.id;
            // Box and colour are handed to the painter from the same values that are stored, so
            // the boxes sent to clients match the picture.
            painted.append({face.box, person->colour});
            media.extra(record.id).people.append(face.personId);
        }
        media.addMedia(space, record);
        // The space shifts the variant by 0 to 6, so equal photo numbers in different spaces can
        // get different backgrounds. The variant is never negative, which the hues in paintedPhoto
        // rely on.
        media.extra(record.id).originalPath = paintedPhoto(photo + int(std::abs(space % 7)), painted);
    }
    return ids;
}

void standinSeedPeopleFor(StandinServer& server, qint64 accountId) {
    const qint64 personal = server.state<StandinMediaStore>().personalSpace(accountId);
    standinAddPeople(server, personal,
                     {{QStringLiteral("Marta Kowalska"), 130},
                      {QStringLiteral("Jonas Berg"), 48},
                      {QStringLiteral("Elena"), 31},
                      {QStringLiteral("Ilse Maier"), 31},
                      {QString(), 22},
                      {QStringLiteral("Noor"), 17},
                      {QStringLiteral("Paul Lenz"), 12},
                      {QString(), 9},
                      {QStringLiteral("Théo"), 7},
                      {QStringLiteral("zofia"), 5},
                      {QStringLiteral("Amadou"), 4},
                      {QString(), 3, false, true},
                      {QStringLiteral("Old Friend"), 6, true},
                      {QString(), 2, true}});
    // Families are recognised by name, so one that is renamed, or has a name not listed here, gets
    // no people and no photos from this seed.
    for (const StandinFamily* family : server.state<StandinFamiliesStore>().familiesOf(accountId)) {
        const qint64 space = StandinMediaStore::familySpace(family->id);
        if (family->name == u"Harbour House")
            standinAddPeople(server, space,
                             {{QStringLiteral("Marta"), 14},
                              {QStringLiteral("Noor"), 9},
                              {QString(), 4},
                              {QStringLiteral("Jonas"), 3, true}});
        else if (family->name == u"Alder Street")
            standinAddPeople(server, space,
                             {{QStringLiteral("Elena"), 11}, {QStringLiteral("Mateo"), 6}, {QString(), 2}});
        else if (family->name == u"Grandma's Albums")
            standinAddPeople(
                server, space,
                {{QStringLiteral("Grandma Ilse"), 12}, {QStringLiteral("Paul"), 5}, {QString(), 3}});
    }
}

namespace {
void registerPeopleReads(StandinServer& server) {
    readRoutes(server, QStringLiteral("/people"),
               [](StandinServer& s, const StandinRequest& request, const StandinScope& scope) {
                   // Only the value 1 asks for the hidden people; without it the visible ones are
                   // listed. The two lists never mix.
                   const bool hidden = request.query.queryItemValue(QStringLiteral("hidden")) == u"1";
                   const auto& store = s.state<StandinPeopleStore>();
                   // The switch for tests fails the hidden list alone, so the ordinary list keeps
                   // working next to it.
                   if (hidden && store.failHiddenList)
                       return StandinReply::error(503, QStringLiteral("INTERNAL_ERROR"),
                                                  QStringLiteral("Unavailable"));
                   const QString base = standinBaseOf(request);
                   QJsonArray list;
                   for (const StandinPerson& p : store.people)
                       if (p.space == scope.space && p.hidden == hidden)
                           list.append(personJson(store, p, base));
                   return StandinReply::json(list);
               });
    readRoutes(
        server, QStringLiteral("/people/{id}/faces"),
        [](StandinServer& s, const StandinRequest& request, const StandinScope& scope) {
            auto& store = s.state<StandinPeopleStore>();
            const StandinPerson* person = store.byId(request.params.value(QStringLiteral("id")).toLongLong());
            // A person in another space is answered like an unknown one, even if the caller could
            // reach that space by the other path.
            if (!person || person->space != scope.space)
                return notFound();
            const qint64 page =
                std::max<qint64>(1, request.query.queryItemValue(QStringLiteral("page")).toLongLong());
            // A missing or unreadable size reads as 0 and is raised to 1, so a request without
            // per_page gets one face per page; the upper limit is 200.
            const qint64 perPage = std::clamp<qint64>(
                request.query.queryItemValue(QStringLiteral("per_page")).toLongLong(), 1, 200);
            const QList<const StandinFace*> faces = store.facesOf(person->id);
            const QString base = standinBaseOf(request);
            QJsonArray items;
            // With 130 faces and 50 per page, page 3 covers indexes 100 to 129. Page 4 would start
            // at 150, past the end, and gives an empty list with the total still in place.
            for (qint64 i = (page - 1) * perPage; i < std::min<qint64>(faces.size(), page * perPage); ++i)
                items.append(faceJson(*faces.at(i), base));
            return StandinReply::json(QJsonObject{{QStringLiteral("total"), faces.size()},
                                                  {QStringLiteral("page"), page},
                                                  {QStringLiteral("per_page"), perPage},
                                                  {QStringLiteral("items"), items}});
        });
}

void registerPeopleChanges(StandinServer& server) {
    changeRoute(server, QStringLiteral("/people/{id}/update"),
                [](StandinServer& s, const StandinRequest& request, StandinAccount&, StandinPerson& person) {
                    const QJsonObject body = request.object();
                    // Fields that are absent stay as they are, so a name can change without
                    // touching the hidden flag and the other way round. The name follows name_ru,
                    // while name_en keeps its earlier value.
                    if (body.contains(QStringLiteral("name_ru"))) {
                        person.nameRu = body.value(QStringLiteral("name_ru")).toString();
                        person.name = *person.nameRu;
                    }
                    if (body.contains(QStringLiteral("is_hidden")))
                        person.hidden = body.value(QStringLiteral("is_hidden")).toBool();
                    return personAnswer(s, person, request);
                });
    changeRoute(server, QStringLiteral("/people/{id}/set-cover"),
                [](StandinServer& s, const StandinRequest& request, StandinAccount&, StandinPerson& person) {
                    const qint64 faceId = request.object().value(QStringLiteral("face_id")).toInteger();
                    const auto& faces = s.state<StandinPeopleStore>().faces;
                    const auto face = faces.constFind(faceId);
                    // The face must belong to this person, otherwise its picture would show
                    // somebody else. Faces taken over in a merge carry the target's id and so are
                    // accepted.
                    if (face == faces.cend() || face->personId != person.id)
                        return StandinReply::error(404, QStringLiteral("NOT_FOUND"),
                                                   QStringLiteral("No such face"));
                    person.coverFaceId = faceId;
                    return personAnswer(s, person, request);
                });
    changeRoute(server, QStringLiteral("/people/{id}/delete"),
                [](StandinServer& s, const StandinRequest&, StandinAccount&, StandinPerson& person) {
                    auto& store = s.state<StandinPeopleStore>();
                    // The person reference points into the list that is about to shrink, so the id
                    // is copied before anything is removed.
                    const qint64 id = person.id;
                    // This has to come first, because the media are found through the faces that
                    // the next step removes.
                    detachFromMedia(s, id);
                    store.faces.removeIf([id](const auto& f) { return f.value().personId == id; });
                    store.people.removeIf([id](const StandinPerson& p) { return p.id == id; });
                    return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}});
                });
    StandinServer* s = &server;
    server.route("POST", QStringLiteral("/people/merge"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     const QJsonObject body = request.object();
                     StandinReply refusal;
                     // Both people go through the full check, so the caller needs the right to
                     // edit each of them. The source is checked first and its refusal is the one
                     // sent when both fail.
                     StandinPerson* source = personForChange(
                         *s, account, body.value(QStringLiteral("source_id")).toInteger(), &refusal);
                     if (!source)
                         return refusal;
                     StandinPerson* target = personForChange(
                         *s, account, body.value(QStringLiteral("target_id")).toInteger(), &refusal);
                     if (!target)
                         return refusal;
                     // Merging a person with itself would remove it at the end, and merging across
                     // spaces would tie faces to a person from a space where their media do not
                     // lie.
                     if (source == target || source->space != target->space)
                         return StandinReply::error(400, QStringLiteral("VALIDATION_FAILED"),
                                                    QStringLiteral("Cannot merge these people"));
                     auto& store = s->state<StandinPeopleStore>();
                     // Stands before the first change, so a merge that fails on purpose leaves
                     // both people as they were.
                     if (store.failMergeOf.contains(source->id))
                         return StandinReply::error(500, QStringLiteral("INTERNAL_ERROR"),
                                                    QStringLiteral("Merge failed"));
                     // Removing the source may move the other entries of the list, so from here on
                     // only the ids are used, and the target is looked up again for the answer.
                     const qint64 sourceId = source->id;
                     const qint64 targetId = target->id;
                     // The media are updated while the faces still carry the source id; with the
                     // steps swapped, no medium of the source would be found. The faces keep their
                     // own ids, so the target's cover stays valid.
                     detachFromMedia(*s, sourceId, targetId);
                     for (StandinFace& f : store.faces)
                         if (f.personId == sourceId)
                             f.personId = targetId;
                     store.people.removeIf([sourceId](const StandinPerson& p) { return p.id == sourceId; });
                     return personAnswer(*s, *store.byId(targetId), request);
                 }));
}
} // namespace

void registerPeopleRoutes(StandinServer& server) {
    registerPeopleReads(server);
    registerPeopleChanges(server);
    // The demo account's people (for --seed).
    server.addSeed([](StandinServer& seeded) {
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        // A single person in any space is enough to skip the seed, so it neither doubles its own
        // people nor mixes with those a test has added. Without the demo account it does nothing,
        // so that account must exist before this runs.
        if (!demo || !seeded.state<StandinPeopleStore>().people.isEmpty())
            return;
        standinSeedPeopleFor(seeded, demo->id);
    });
}
