/*
 * Answers the map's questions over the media store's coordinates, the place search and the tile
 * requests. Clusters and cluster photos share one filter (onMap) and one grid (cellDegrees,
 * cellOf), so a position taken from a cluster leads to the photos of its cell as long as both
 * requests name the same zoom. Query text passes through formValue, then through readers that turn
 * a missing or malformed value into nullopt; the answer functions decide whether that means a 400
 * or a default. Registration also adds a seed step that strips coordinates from some demo media.
 */
#include "standin_geo.h"

#include "standin_access.h"
#include "standin_auth.h"
#include "standin_families.h"
#include "standin_map_tiles.h"
#include "standin_media.h"
#include "standin_media_store.h"
#include "standin_places.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <cmath>
#include <optional>

namespace {

StandinReply badRequest(const QString& message) {
    return StandinReply::error(400, QStringLiteral("INVALID_REQUEST"), message);
}

// A query value as a form reads it: "+" is a blank, the rest percent-decoded.
std::optional<QString> formValue(const StandinRequest& request, const QString& key) {
    // The query stays encoded while it is split, so a "%26" or "%3D" inside a value cannot be
    // taken for a separator: "q=a%26b" is one pair with the value "a&b".
    const QString raw = request.query.toString(QUrl::FullyEncoded);
    for (const QString& pair : raw.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // The first "=" parts name and value and later ones belong to the value. A pair without
        // "=" is a name with an empty value.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString name = QUrl::fromPercentEncoding(pair.left(eq < 0 ? pair.size() : eq).toUtf8());
        if (name != key)
            continue;
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1).toUtf8();
        // Blanks are restored before decoding, or an encoded plus would be lost: "a+b%2Bc" gives
        // "a b+c".
        value.replace('+', ' ');
        return QUrl::fromPercentEncoding(value);
    }
    // An absent key gives nullopt, a present but empty one an empty string. Of repeated keys the
    // first wins.
    return std::nullopt;
}

std::optional<double> realValue(const StandinRequest& request, const QString& key) {
    const auto text = formValue(request, key);
    bool ok = false;
    const double value = text ? text->toDouble(&ok) : 0.0;
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A fraction such as "2.5" is no whole number and gives nullopt, so callers with value_or fall
// back to their default.
std::optional<qint64> wholeValue(const StandinRequest& request, const QString& key) {
    const auto text = formValue(request, key);
    bool ok = false;
    const qint64 value = text ? text->toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// What the map shows of a space: located media that are neither trashed, hidden nor archived.
bool onMap(const StandinMediaRecord& r) {
    return r.hasLocation() && !r.trashed() && !r.hidden && !r.archived;
}

// The side of a cell halves with each zoom step: 90 degrees at zoom 0, 22.5 at zoom 2.
double cellDegrees(qint64 zoom) {
    return 360.0 / std::exp2(double(zoom + 2));
}

// The grid cell of a position.
std::pair<qint64, qint64> cellOf(double lat, double lon, double cell) {
    // The offsets move the south-west corner of the world to cell (0, 0). With 90 degree cells,
    // latitude 48 and longitude 16 give floor(138 / 90) = 1 and floor(196 / 90) = 2. A position on
    // a border belongs to the cell north or east of it.
    return {qint64(std::floor((lat + 90.0) / cell)), qint64(std::floor((lon + 180.0) / cell))};
}

// The bounds also keep the exponent in cellDegrees small; a zoom outside them is refused, not
// clamped.
std::optional<qint64> zoomOf(const StandinRequest& request) {
    const auto zoom = wholeValue(request, QStringLiteral("zoom"));
    return zoom && *zoom >= 0 && *zoom <= 22 ? zoom : std::nullopt;
}

// Edges in degrees, all four inclusive. With west 170 and east -170, longitudes 175 and -175 are
// inside and 0 is outside.
struct Box {
    double west, south, east, north;
    bool contains(double lat, double lon) const {
        if (lat < south || lat > north)
            return false;
        // A box across the antimeridian runs from west to 180 and on from -180 to east.
        return west <= east ? lon >= west && lon <= east : lon >= west || lon <= east;
    }
};

// Reads west, south, east, north in that order. South above north is refused, but west above east
// is let through because contains reads it as a box across the antimeridian.
std::optional<Box> boxOf(const StandinRequest& request) {
    const auto text = formValue(request, QStringLiteral("bbox"));
    if (!text)
        return std::nullopt;
    // Empty parts are kept, so "1,,3,4" still has four parts and then fails on the empty number
    // instead of shifting the others.
    const QStringList parts = text->split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return std::nullopt;
    }
    const Box box{v[0], v[1], v[2], v[3]};
    if (box.south > box.north || std::fabs(box.south) > 90 || std::fabs(box.north) > 90 ||
        std::fabs(box.west) > 180 || std::fabs(box.east) > 180)
        return std::nullopt;
    return box;
}

// One pass sums positions per cell, a second turns the sums into means. Box and zoom are checked
// first, so the media are not walked for a bad request.
StandinReply clustersAnswer(StandinServer& server, const StandinScope& scope, const StandinRequest& request) {
    const auto box = boxOf(request);
    if (!box)
        return badRequest(QStringLiteral("bbox must be west,south,east,north in degrees"));
    const auto zoom = zoomOf(request);
    if (!zoom)
        return badRequest(QStringLiteral("zoom must be a whole number from 0 to 22"));
    const double cell = cellDegrees(*zoom);
    struct Cluster {
        double latSum = 0;
        double lonSum = 0;
        qint64 count = 0;
        const StandinMediaRecord* newest = nullptr;
    };
    // A sorted map keeps the answer's order repeatable: by latitude row, then by longitude column.
    QMap<std::pair<qint64, qint64>, Cluster> cells;
    // The space lists its media newest first: the first of a cell is its sample.
    for (const StandinMediaRecord& r : server.state<StandinMediaStore>().space(scope.space)) {
        // The box is tested per medium, not per cell. A cell cut by the box's edge therefore
        // counts just the media inside, and its mean moves with the box.
        if (!onMap(r) || !box->contains(r.latitude, r.longitude))
            continue;
        Cluster& c = cells[cellOf(r.latitude, r.longitude, cell)];
        c.latSum += r.latitude;
        c.lonSum += r.longitude;
        if (c.count++ == 0)
            c.newest = &r;
    }
    const auto& store = server.state<StandinMediaStore>();
    QJsonArray clusters;
    // An entry is created only together with its first medium, so count is at least 1 here and
    // newest is set.
    for (const Cluster& c : std::as_const(cells))
        clusters.append(QJsonObject{{QStringLiteral("lat"), c.latSum / double(c.count)},
                                    {QStringLiteral("lon"), c.lonSum / double(c.count)},
                                    {QStringLiteral("count"), c.count},
                                    {QStringLiteral("sample_id"), c.newest->id},
                                    {QStringLiteral("sample_file_hash"), store.fileHash(*c.newest)},
                                    {QStringLiteral("sample_public_id"), QJsonValue::Null}});
    return StandinReply::json(
        QJsonObject{{QStringLiteral("cell_deg"), cell}, {QStringLiteral("clusters"), clusters}});
}

// Takes any position in the cell, not just a cluster's mean. No box applies here, so the total can
// exceed the count of a cluster whose cell the box had cut.
StandinReply photosAnswer(StandinServer& server, const StandinScope& scope, const StandinRequest& request) {
    const auto lat = realValue(request, QStringLiteral("lat"));
    const auto lon = realValue(request, QStringLiteral("lon"));
    const auto zoom = zoomOf(request);
    if (!lat || !lon || !zoom)
        return badRequest(QStringLiteral("lat, lon and zoom are needed"));
    // A missing, unreadable or too small page becomes 1, whereas a bad lat, lon or zoom is an
    // error.
    const qint64 page = std::max<qint64>(1, wholeValue(request, QStringLiteral("page")).value_or(1));
    const qint64 perPage = std::clamp<qint64>(wholeValue(request, QStringLiteral("per_page")).value_or(60), 1, 200);
    const double cell = cellDegrees(*zoom);
    const auto wanted = cellOf(*lat, *lon, cell);
    const auto& store = server.state<StandinMediaStore>();
    const StandinMediaRights rights = standinRightsOf(server, scope);
    const QString base = standinBaseOf(request);
    qint64 total = 0;
    QJsonArray items;
    // Index of the page's first match, counted from 0: page 3 with 60 a page covers matches 120 to
    // 179.
    const qint64 first = (page - 1) * perPage;
    for (const StandinMediaRecord& r : store.space(scope.space)) {
        if (!onMap(r) || cellOf(r.latitude, r.longitude, cell) != wanted)
            continue;
        if (total >= first && total < first + perPage)
            items.append(standinMediaJson(store, r, base, rights));
        // Counting goes on after the page is full, because the total covers the whole cell.
        ++total;
    }
    return StandinReply::json(QJsonObject{{QStringLiteral("total"), total},
                                          {QStringLiteral("page"), page},
                                          {QStringLiteral("per_page"), perPage},
                                          {QStringLiteral("items"), items}});
}

// No parameter is required. An empty country lets all countries through, and an empty "q" matches
// each name since any string contains the empty one.
StandinReply placesAnswer(const StandinRequest& request) {
    const QString country = formValue(request, QStringLiteral("country")).value_or(QString()).trimmed().toUpper();
    const QString text = formValue(request, QStringLiteral("q")).value_or(QString());
    const qint64 page = std::max<qint64>(1, wholeValue(request, QStringLiteral("page")).value_or(1));
    constexpr qint64 kPerPage = 50;
    QList<const StandinPlace*> matches;
    for (const StandinPlace& p : standinPlaces())
        if ((country.isEmpty() || country == QLatin1String(p.countryCode)) &&
            QString::fromUtf8(p.name).contains(text, Qt::CaseInsensitive))
            matches.append(&p);
    // The whole list is sorted before the page is cut out. The stable sort keeps places of equal
    // population in table order, so that pages do not overlap between requests.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const StandinPlace* a, const StandinPlace* b) { return a->population > b->population; });
    QJsonArray items;
    // Page 2 covers indexes 50 to 99. A page past the end gives an empty list with the true total.
    for (qsizetype i = (page - 1) * kPerPage; i < matches.size() && i < page * kPerPage; ++i) {
        const StandinPlace* p = matches.at(i);
        items.append(QJsonObject{{QStringLiteral("id"), p->id},
                                 {QStringLiteral("name"), QString::fromUtf8(p->name)},
                                 {QStringLiteral("admin1_code"), QString::fromLatin1(p->admin1Code)},
                                 {QStringLiteral("country_code"), QString::fromLatin1(p->countryCode)},
                                 {QStringLiteral("population"), p->population}});
    }
    return StandinReply::json(QJsonObject{{QStringLiteral("total"), qint64(matches.size())},
                                          {QStringLiteral("page"), page},
                                          {QStringLiteral("per_page"), kPerPage},
                                          {QStringLiteral("items"), items}});
}

// The route's last segment holds the file name, so ".png" must come off before y can be read as a
// number; a name without it is a 404.
StandinReply tileAnswer(const StandinRequest& request) {
    bool okZ = false, okX = false, okY = false;
    const int z = request.params.value(QStringLiteral("z")).toInt(&okZ);
    const int x = request.params.value(QStringLiteral("x")).toInt(&okX);
    QString yText = request.params.value(QStringLiteral("y"));
    if (!yText.endsWith(QLatin1String(".png")))
        return StandinReply::error(404, QStringLiteral("NOT_FOUND"));
    yText.chop(4);
    const int y = yText.toInt(&okY);
    if (!okZ || !okX || !okY || !StandinMapTiles::exists(z, x, y))
        return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such tile"));
    // Clients may keep a tile for 604800 seconds, which is 7 days.
    return StandinReply::bytes(StandinMapTiles::png(z, x, y), QByteArrayLiteral("image/png"))
        .withHeader("Cache-Control", "max-age=604800");
}

} // namespace

void registerGeoRoutes(StandinServer& server) {
    standinScopedRoutes(server, "GET", QStringLiteral("/geo/clusters"), &clustersAnswer);
    standinScopedRoutes(server, "GET", QStringLiteral("/geo/clusters/photos"), &photosAnswer);
    server.route("GET", QStringLiteral("/geo/countries"), standinAuthed(server, [](const StandinRequest&, StandinAccount&) {
                     return StandinReply::json(standinCountriesJson());
                 }));
    server.route("GET", QStringLiteral("/geo/places"), standinAuthed(server, [](const StandinRequest& r, StandinAccount&) {
                     return placesAnswer(r);
                 }));
    server.route("GET", QStringLiteral("/tiles/{z}/{x}/{y}"), [](const StandinRequest& r) { return tileAnswer(r); });
    // The demo's family it only views keeps no places: its map is the empty one.
    server.addSeed([](StandinServer& seeded) {
        // Without the demo account there is nothing to strip, so the seed step ends.
        StandinAccount* demo = seeded.state<StandinAuthStore>().byEmail(QStringLiteral("demo@quillane.test"));
        if (!demo)
            return;
        auto& media = seeded.state<StandinMediaStore>();
        for (const StandinFamily* family : seeded.state<StandinFamiliesStore>().familiesOf(demo->id)) {
            if (family->roles.value(demo->id) != u"member_view")
                continue;
            // The ids are collected first because this loop sees the records as const; the changes
            // then go through find.
            QList<qint64> ids;
            for (const StandinMediaRecord& r : media.space(StandinMediaStore::familySpace(family->id)))
                if (r.hasLocation())
                    ids.append(r.id);
            for (const qint64 id : ids) {
                StandinMediaRecord* r = media.find(id);
                r->latitude = NAN;
                r->longitude = NAN;
            }
        }
    });
}
