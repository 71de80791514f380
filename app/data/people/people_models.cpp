/*
 * Converts the people records between JSON, wire structs and domain entities. Answers come in
 * through fromJson, which uses the strict readers and builds nested records on the way, and go on
 * through toEntity, where fields the entity does not take are dropped. toJson leaves out optional
 * values that are unset. A record with both directions must use the same key names in each.
 */
#include "data/people/people_models.h"

#include "data/global_gallery/strict_json.h"

using namespace StrictJson;

namespace {
// An absent box stays nullopt, unlike a box object without members, which becomes a FaceBbox of
// zeros.
std::optional<FaceBbox> optBbox(const QJsonObject& json, const QString& key) {
    const auto box = optObject(json, key);
    return box ? std::optional<FaceBbox>(FaceBbox::fromJson(*box)) : std::nullopt;
}
// Presence decides, not content: an empty text is still written, and an unset value leaves the key
// out instead of writing null.
void putText(QJsonObject& json, const QString& key, const std::optional<QString>& value) {
    if (value)
        json.insert(key, *value);
}
void putBbox(QJsonObject& json, const QString& key, const std::optional<FaceBbox>& value) {
    if (value)
        json.insert(key, value->toJson());
}
} // namespace

FaceBbox FaceBbox::fromJson(const QJsonObject& json) {
    FaceBbox b;
    b.x = realOr(json, QStringLiteral("x"), 0);
    b.y = realOr(json, QStringLiteral("y"), 0);
    b.w = realOr(json, QStringLiteral("w"), 0);
    b.h = realOr(json, QStringLiteral("h"), 0);
    return b;
}

QJsonObject FaceBbox::toJson() const {
    return {{QStringLiteral("x"), x},
            {QStringLiteral("y"), y},
            {QStringLiteral("w"), w},
            {QStringLiteral("h"), h}};
}

Person Person::fromJson(const QJsonObject& json) {
    Person p;
    p.id = reqInt(json, QStringLiteral("id"));
    // A missing name becomes an empty text, while name_ru and name_en stay unset, so toJson can
    // leave their keys out again.
    p.name = optString(json, QStringLiteral("name")).value_or(QString());
    p.nameRu = optString(json, QStringLiteral("name_ru"));
    p.nameEn = optString(json, QStringLiteral("name_en"));
    p.isHidden = flag(json, QStringLiteral("is_hidden"));
    p.facesCount = intOr(json, QStringLiteral("faces_count"), 0);
    p.thumbUrl = optString(json, QStringLiteral("thumb_url"));
    p.thumbBbox = optBbox(json, QStringLiteral("thumb_bbox"));
    return p;
}

// Keeps the order of the array. One bad element throws out of the loop, so no partial list is
// returned.
QList<Person> Person::listFromJson(const QJsonArray& json) {
    QList<Person> people;
    people.reserve(json.size());
    for (qsizetype i = 0; i < json.size(); ++i)
        people.append(fromJson(objectAt(json, i)));
    return people;
}

QJsonObject Person::toJson() const {
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("is_hidden"), isHidden},
                     {QStringLiteral("faces_count"), facesCount}};
    putText(json, QStringLiteral("name_ru"), nameRu);
    putText(json, QStringLiteral("name_en"), nameEn);
    putText(json, QStringLiteral("thumb_url"), thumbUrl);
    putBbox(json, QStringLiteral("thumb_bbox"), thumbBbox);
    return json;
}

// The language variants and the hidden flag end here. The constructor takes its arguments by
// position, so their order matters.
PersonEntity Person::toEntity() const {
    return PersonEntity(id, name, facesCount, thumbUrl,
                        thumbBbox ? std::optional<FaceBboxEntity>(thumbBbox->toEntity()) : std::nullopt);
}

Face Face::fromJson(const QJsonObject& json) {
    Face f;
    f.faceId = reqInt(json, QStringLiteral("face_id"));
    // Required although toEntity does not pass it on: a face without it still fails the whole
    // answer.
    f.mediaFileId = reqInt(json, QStringLiteral("media_file_id"));
    f.thumbUrl = optString(json, QStringLiteral("thumb_url"));
    f.bbox = optBbox(json, QStringLiteral("bbox"));
    f.confidence = realOr(json, QStringLiteral("confidence"), 0);
    return f;
}

QJsonObject Face::toJson() const {
    QJsonObject json{{QStringLiteral("face_id"), faceId},
                     {QStringLiteral("media_file_id"), mediaFileId},
                     {QStringLiteral("confidence"), confidence}};
    putText(json, QStringLiteral("thumb_url"), thumbUrl);
    putBbox(json, QStringLiteral("bbox"), bbox);
    return json;
}

FaceEntity Face::toEntity() const {
    FaceEntity e;
    e.faceId = faceId;
    e.thumbUrl = thumbUrl;
    if (bbox)
        e.bbox = bbox->toEntity();
    return e;
}

PeopleFacesResponse PeopleFacesResponse::fromJson(const QJsonObject& json) {
    PeopleFacesResponse r;
    r.total = intOr(json, QStringLiteral("total"), 0);
    r.page = intOr(json, QStringLiteral("page"), 1);
    // Falls back to 0, so code that divides by perPage must allow for that.
    r.perPage = intOr(json, QStringLiteral("per_page"), 0);
    const QJsonArray items = optArray(json, QStringLiteral("items"));
    for (qsizetype i = 0; i < items.size(); ++i)
        r.items.append(Face::fromJson(objectAt(items, i)));
    return r;
}

QJsonObject PeopleFacesResponse::toJson() const {
    QJsonArray list;
    for (const Face& f : items)
        list.append(f.toJson());
    return {{QStringLiteral("total"), total},
            {QStringLiteral("page"), page},
            {QStringLiteral("per_page"), perPage},
            {QStringLiteral("items"), list}};
}

FacesPageEntity PeopleFacesResponse::toEntity() const {
    FacesPageEntity e;
    e.total = total;
    e.page = page;
    e.perPage = perPage;
    for (const Face& f : items)
        e.items.append(f.toEntity());
    return e;
}

PersonActionResponse PersonActionResponse::fromJson(const QJsonObject& json) {
    PersonActionResponse r;
    r.success = flag(json, QStringLiteral("success"));
    // A missing person is no error yet; personEntity raises it once the person is needed.
    if (const auto person = optObject(json, QStringLiteral("person")))
        r.person = Person::fromJson(*person);
    return r;
}

QJsonObject PersonActionResponse::toJson() const {
    QJsonObject json{{QStringLiteral("success"), success}};
    if (person)
        json.insert(QStringLiteral("person"), person->toJson());
    return json;
}

PersonEntity PersonActionResponse::personEntity() const {
    if (!person)
        throw DecodeError(QStringLiteral("the answer holds no person"));
    return person->toEntity();
}

QJsonObject PersonUpdateRequest::toJson() const {
    QJsonObject json;
    putText(json, QStringLiteral("name_ru"), nameRu);
    // Tests for presence, not for the value: unhiding holds false and must still be sent, as
    // {"is_hidden": false}. With neither value set the body is an empty object.
    if (isHidden)
        json.insert(QStringLiteral("is_hidden"), *isHidden);
    return json;
}
