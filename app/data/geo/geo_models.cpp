/*
 * Decodes the geo answers from JSON and maps the resulting records to domain entities. Each
 * fromJson fills one record through the StrictJson readers, and toEntity later copies what the
 * domain takes; records that hold a list map it item by item and keep its order. Shape errors
 * surface while decoding, so the mapping code here does no checks. Some values end at the record
 * and never reach an entity, among them the sample's public id, the page sizes and a place's
 * country code and population.
 */
#include "data/geo/geo_models.h"

#include "data/global_gallery/strict_json.h"

using namespace StrictJson;

namespace {
// Folds an absent text into an empty one, so callers can't tell the two apart. The cluster's
// sample texts are read with optString directly to keep that difference.
QString textOr(const QJsonObject& json, const QString& key) {
    return optString(json, key).value_or(QString());
}
} // namespace

GeoCluster GeoCluster::fromJson(const QJsonObject& json) {
    GeoCluster c;
    c.lat = realOr(json, QStringLiteral("lat"), 0.0);
    c.lon = realOr(json, QStringLiteral("lon"), 0.0);
    c.count = intOr(json, QStringLiteral("count"), 0);
    c.sampleId = optInt(json, QStringLiteral("sample_id"));
    c.sampleFileHash = optString(json, QStringLiteral("sample_file_hash"));
    c.samplePublicId = optString(json, QStringLiteral("sample_public_id"));
    return c;
}

GeoClusterEntity GeoCluster::toEntity() const {
    // The braces fill the entity by position, so this order must follow its members. Swapping lat
    // and lon would compile, as both are doubles.
    return GeoClusterEntity{lat, lon, count, sampleId, sampleFileHash};
}

GeoClustersResponse GeoClustersResponse::fromJson(const QJsonObject& json) {
    GeoClustersResponse r;
    r.cellDeg = realOr(json, QStringLiteral("cell_deg"), 0.0);
    // An answer of {} gives no clusters and a cell size of 0.0, so code that divides by the cell
    // size must expect zero.
    r.clusters = optList<GeoCluster>(json, QStringLiteral("clusters"));
    return r;
}

GeoClustersResultEntity GeoClustersResponse::toEntity() const {
    GeoClustersResultEntity e;
    e.cellDeg = cellDeg;
    e.clusters.reserve(clusters.size());
    for (const GeoCluster& c : clusters)
        e.clusters.append(c.toEntity());
    return e;
}

GeoClusterPhotosResponse GeoClusterPhotosResponse::fromJson(const QJsonObject& json) {
    GeoClusterPhotosResponse r;
    r.total = intOr(json, QStringLiteral("total"), 0);
    // The fallbacks 1 and 60 repeat the member initializers in the header. Change them together,
    // or a default-built record and one decoded from {} will differ.
    r.page = intOr(json, QStringLiteral("page"), 1);
    r.perPage = intOr(json, QStringLiteral("per_page"), 60);
    r.items = optList<MediaFile>(json, QStringLiteral("items"));
    return r;
}

GeoClusterPhotosResultEntity GeoClusterPhotosResponse::toEntity() const {
    GeoClusterPhotosResultEntity e;
    // Taken from the answer and not counted from the files: a total of 130 with 60 items stays
    // 130.
    e.total = total;
    e.page = page;
    e.files.reserve(items.size());
    for (const MediaFile& f : items)
        e.files.append(f.toEntity());
    return e;
}

GeoPlace GeoPlace::fromJson(const QJsonObject& json) {
    GeoPlace p;
    p.id = reqInt(json, QStringLiteral("id"));
    p.name = textOr(json, QStringLiteral("name"));
    p.admin1Code = textOr(json, QStringLiteral("admin1_code"));
    p.countryCode = textOr(json, QStringLiteral("country_code"));
    p.population = intOr(json, QStringLiteral("population"), 0);
    return p;
}

GeoPlaceEntity GeoPlace::toEntity() const {
    GeoPlaceEntity e;
    e.id = id;
    e.name = name;
    e.admin1Code = admin1Code;
    return e;
}

GeoPlacesResponse GeoPlacesResponse::fromJson(const QJsonObject& json) {
    GeoPlacesResponse r;
    r.total = intOr(json, QStringLiteral("total"), 0);
    r.page = intOr(json, QStringLiteral("page"), 1);
    // The page size falls back to 50 here, against 60 for cluster photos; this too mirrors the
    // header.
    r.perPage = intOr(json, QStringLiteral("per_page"), 50);
    r.items = optList<GeoPlace>(json, QStringLiteral("items"));
    return r;
}

GeoPlacesResultEntity GeoPlacesResponse::toEntity() const {
    GeoPlacesResultEntity e;
    e.total = total;
    e.places.reserve(items.size());
    for (const GeoPlace& p : items)
        e.places.append(p.toEntity());
    return e;
}

GeoCountry GeoCountry::fromJson(const QJsonObject& json) {
    // Filled by position, code before name. Both are QString, so reordering the struct's members
    // would swap them without a compile error.
    return GeoCountry{textOr(json, QStringLiteral("country_code")), textOr(json, QStringLiteral("name"))};
}

QList<GeoCountry> GeoCountry::listFromJson(const QJsonArray& json) {
    QList<GeoCountry> out;
    out.reserve(json.size());
    // Order and duplicates are kept. If one entry throws, the entries decoded so far are dropped
    // with the local list, so the caller gets the full list or none.
    for (qsizetype i = 0; i < json.size(); ++i)
        out.append(fromJson(objectAt(json, i)));
    return out;
}

GeoCountryEntity GeoCountry::toEntity() const {
    GeoCountryEntity e;
    e.countryCode = countryCode;
    e.name = name;
    return e;
}
