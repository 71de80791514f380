#include "standin_gallery.h"
#include "standin_realtime.h"

#include "standin_auth.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <map>

namespace {

bool newerFirst(const StandinMediaRecord& a, const StandinMediaRecord& b) {
    if ((a.shotAtSecs == 0) != (b.shotAtSecs == 0))
        return b.shotAtSecs == 0; // undated last
    if (a.shotAtSecs != b.shotAtSecs)
        return a.shotAtSecs > b.shotAtSecs;
    return a.id > b.id;
}

quint32 mix(quint32 x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

QDate dateOf(const StandinMediaRecord& r) {
    return QDateTime::fromSecsSinceEpoch(r.shotAtSecs, Qt::UTC).date();
}

// The request's criteria, as the gallery endpoints read them.
struct Criteria {
    int type = 0;
    std::optional<QDate> from;
    std::optional<QDate> to;
    QSet<int> weekdays;
    bool favouritesOnly = false;
    bool includeHidden = false;
    bool mineOnly = false;
    bool undated = false;
    qint64 stackId = 0;
    QSet<qint64> tagIds;
    bool nothing = false; // archived or a person: the stand-in holds none

    static Criteria read(const QJsonObject& body) {
        Criteria c;
        c.type = body.value(QStringLiteral("type")).toInt();
        const auto date = [&](const char* key) -> std::optional<QDate> {
            const QString text = body.value(QLatin1String(key)).toString();
            const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
            return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
        };
        c.from = date("date_from");
        c.to = date("date_to");
        for (const QJsonValue& v : body.value(QStringLiteral("weekdays")).toArray())
            c.weekdays.insert(v.toInt());
        for (const QJsonValue& v : body.value(QStringLiteral("tag_ids")).toArray())
            c.tagIds.insert(v.toInteger());
        c.favouritesOnly = body.value(QStringLiteral("favourites_only")).toBool();
        c.includeHidden = body.value(QStringLiteral("include_hidden")).toBool();
        c.mineOnly = body.value(QStringLiteral("my_collection_only")).toBool();
        c.undated = body.value(QStringLiteral("undated")).toBool();
        c.stackId = body.value(QStringLiteral("stack_id")).toInteger();
        c.nothing = body.value(QStringLiteral("archived_only")).toBool() ||
                    body.contains(QStringLiteral("person_id"));
        return c;
    }

    // Everything but the dated/undated choice.
    bool admits(const StandinMediaRecord& r) const {
        if (nothing)
            return false;
        if ((type == 1 && r.video) || (type == 2 && !r.video))
            return false;
        if (r.hidden && !includeHidden)
            return false;
        if (favouritesOnly && !r.favorite)
            return false;
        if (mineOnly && !r.mine)
            return false;
        if (stackId != 0 && r.stackId != stackId)
            return false;
        if (!tagIds.isEmpty() && !tagIds.contains(r.id % 5 + 1))
            return false;
        if (r.shotAtSecs != 0 && (from || to || !weekdays.isEmpty())) {
            const QDate d = dateOf(r);
            if ((from && d < *from) || (to && d > *to))
                return false;
            if (!weekdays.isEmpty() && !weekdays.contains(d.dayOfWeek()))
                return false;
        }
        return true;
    }
    bool datedRange() const { return from || to; }
};

QString baseOf(const StandinRequest& request) {
    const QByteArray host = request.header("Host");
    return QStringLiteral("http://") + QString::fromLatin1(host.isEmpty() ? QByteArray("127.0.0.1") : host);
}

QJsonValue orNull(bool present, const QJsonValue& value) {
    return present ? value : QJsonValue(QJsonValue::Null);
}

QJsonObject mediaJson(const StandinMediaRecord& r, const QString& base) {
    const QString id = QString::number(r.id);
    const QString thumb = base + QStringLiteral("/gallery/thumb/") + id;
    QJsonObject o;
    o.insert(QStringLiteral("id"), r.id);
    o.insert(QStringLiteral("album_id"), QJsonValue::Null);
    o.insert(QStringLiteral("file_hash"),
             QString::number(mix(quint32(r.id)), 16).rightJustified(8, QLatin1Char('0')));
    o.insert(QStringLiteral("file_type"), r.video ? QStringLiteral("video") : QStringLiteral("image"));
    o.insert(QStringLiteral("width"), r.video ? 1920 : 4000);
    o.insert(QStringLiteral("height"), r.video ? 1080 : 3000);
    o.insert(QStringLiteral("duration_sec"), r.durationSec);
    o.insert(QStringLiteral("shot_at"),
             orNull(r.shotAtSecs != 0, QDateTime::fromSecsSinceEpoch(r.shotAtSecs, Qt::UTC)
                                           .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))));
    o.insert(QStringLiteral("thumb_url"), thumb);
    o.insert(QStringLiteral("file_url"), thumb);
    o.insert(QStringLiteral("hls_url"), QJsonValue::Null);
    o.insert(QStringLiteral("clip_url"), QJsonValue::Null);
    o.insert(QStringLiteral("photo_url"), orNull(!r.video, thumb));
    o.insert(QStringLiteral("is_favorite"), r.favorite);
    o.insert(QStringLiteral("is_hidden"), r.hidden);
    o.insert(QStringLiteral("can_edit"), !r.video);
    o.insert(QStringLiteral("can_edit_location"), true);
    o.insert(QStringLiteral("has_edits"), false);
    o.insert(QStringLiteral("edit_count"), 0);
    o.insert(QStringLiteral("stack_id"), orNull(r.stackId != 0, r.stackId));
    o.insert(QStringLiteral("stack_count"), r.stackCount);
    o.insert(QStringLiteral("is_archived"), false);
    o.insert(QStringLiteral("public_id"), QJsonValue::Null);
    o.insert(QStringLiteral("live_pair_id"), QJsonValue::Null);
    o.insert(QStringLiteral("description"), QJsonValue::Null);
    return o;
}

QString weekdayText(const QDate& d) {
    return QString::number(d.dayOfWeek());
}

int dayKey(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

StandinReply listAnswer(StandinGalleryStore& store, qint64 familyId, const StandinRequest& request) {
    const QJsonObject body = request.object();
    const Criteria c = Criteria::read(body);
    const int page = std::max(1, body.value(QStringLiteral("page")).toInt(1));
    const int perPage = std::clamp(body.value(QStringLiteral("per_page")).toInt(100), 1, 1000);
    const QString base = baseOf(request);
    const QVector<StandinMediaRecord>& media = store.space(familyId);

    // A range or a stack never shows undated media.
    const bool undated = c.undated && !c.datedRange() && c.stackId == 0;
    QVector<int> matches;
    QHash<int, qint64> dayCounts;
    QHash<int, qint64> monthCounts;
    QHash<int, qint64> yearCounts;
    for (int i = 0; i < media.size(); ++i) {
        const StandinMediaRecord& r = media.at(i);
        if ((r.shotAtSecs == 0) != undated || !c.admits(r))
            continue;
        matches.append(i);
        if (!undated) {
            const QDate d = dateOf(r);
            ++dayCounts[dayKey(d)];
            ++monthCounts[d.year() * 100 + d.month()];
            ++yearCounts[d.year()];
        }
    }
    const qint64 total = matches.size();
    const qint64 pages = (total + perPage - 1) / perPage;
    const qint64 first = qint64(page - 1) * perPage;
    const qint64 last = std::min<qint64>(total, first + perPage);

    QJsonArray data;
    if (undated && first < last) {
        QJsonArray files;
        for (qint64 k = first; k < last; ++k)
            files.append(mediaJson(media.at(matches.at(k)), base));
        data.append(QJsonObject{{QStringLiteral("year"), QJsonValue::Null},
                                {QStringLiteral("total_files"), total},
                                {QStringLiteral("months"), QJsonArray{}},
                                {QStringLiteral("files"), files}});
    } else if (!undated) {
        // Newest first, grouped by year, month and day as they come.
        QJsonObject year, month, day;
        QJsonArray months, days, files;
        int curYear = -1, curMonth = -1, curDay = -1;
        const auto closeDay = [&] {
            if (curDay < 0)
                return;
            day.insert(QStringLiteral("files"), files);
            days.append(day);
            files = QJsonArray{};
            curDay = -1;
        };
        const auto closeMonth = [&] {
            closeDay();
            if (curMonth < 0)
                return;
            month.insert(QStringLiteral("days"), days);
            months.append(month);
            days = QJsonArray{};
            curMonth = -1;
        };
        const auto closeYear = [&] {
            closeMonth();
            if (curYear < 0)
                return;
            year.insert(QStringLiteral("months"), months);
            year.insert(QStringLiteral("files"), QJsonArray{});
            data.append(year);
            months = QJsonArray{};
            curYear = -1;
        };
        for (qint64 k = first; k < last; ++k) {
            const StandinMediaRecord& r = media.at(matches.at(k));
            const QDate d = dateOf(r);
            if (d.year() != curYear) {
                closeYear();
                curYear = d.year();
                year = QJsonObject{{QStringLiteral("year"), curYear},
                                   {QStringLiteral("total_files"), yearCounts.value(curYear)}};
            }
            if (d.month() != curMonth) {
                closeMonth();
                curMonth = d.month();
                month =
                    QJsonObject{{QStringLiteral("month"), curMonth},
                                {QStringLiteral("total_files"), monthCounts.value(curYear * 100 + curMonth)}};
            }
            if (d.day() != curDay) {
                closeDay();
                curDay = d.day();
                day = QJsonObject{{QStringLiteral("day"), curDay},
                                  {QStringLiteral("day_of_week"), weekdayText(d)},
                                  {QStringLiteral("total_files"), dayCounts.value(dayKey(d))}};
            }
            files.append(mediaJson(r, base));
        }
        closeYear();
    }
    const QJsonObject pagination{{QStringLiteral("total"), total},
                                 {QStringLiteral("pages"), pages},
                                 {QStringLiteral("current"), page},
                                 {QStringLiteral("size"), perPage}};
    return StandinReply::json(
        QJsonObject{{QStringLiteral("data"), data}, {QStringLiteral("pagination"), pagination}});
}

StandinReply timelineAnswer(StandinGalleryStore& store, qint64 familyId, const StandinRequest& request) {
    const Criteria c = Criteria::read(request.object());
    const QVector<StandinMediaRecord>& media = store.space(familyId);
    // year → month → day → count, newest first.
    std::map<int, std::map<int, std::map<int, qint64, std::greater<>>, std::greater<>>, std::greater<>> tree;
    QHash<int, QString> weekdays;
    qint64 photos = 0, videos = 0, undatedPhotos = 0, undatedVideos = 0;
    for (const StandinMediaRecord& r : media) {
        if (!c.admits(r))
            continue;
        if (r.shotAtSecs == 0) {
            if (c.datedRange())
                continue;
            (r.video ? undatedVideos : undatedPhotos)++;
            continue;
        }
        const QDate d = dateOf(r);
        ++tree[d.year()][d.month()][d.day()];
        weekdays.insert(dayKey(d), weekdayText(d));
        (r.video ? videos : photos)++;
    }
    QJsonArray years;
    for (const auto& [y, monthsMap] : tree) {
        QJsonArray months;
        qint64 yearTotal = 0;
        for (const auto& [m, daysMap] : monthsMap) {
            QJsonArray days;
            qint64 monthTotal = 0;
            for (const auto& [d, n] : daysMap) {
                days.append(
                    QJsonObject{{QStringLiteral("day"), d},
                                {QStringLiteral("day_of_week"), weekdays.value(y * 10000 + m * 100 + d)},
                                {QStringLiteral("total_files"), n}});
                monthTotal += n;
            }
            months.append(QJsonObject{{QStringLiteral("month"), m},
                                      {QStringLiteral("total_files"), monthTotal},
                                      {QStringLiteral("days"), days}});
            yearTotal += monthTotal;
        }
        years.append(QJsonObject{{QStringLiteral("year"), y},
                                 {QStringLiteral("total_files"), yearTotal},
                                 {QStringLiteral("months"), months}});
    }
    const QJsonObject totals{{QStringLiteral("total_files"), photos + videos},
                             {QStringLiteral("total_photos"), photos},
                             {QStringLiteral("total_videos"), videos},
                             {QStringLiteral("total_years"), qint64(tree.size())}};
    const QJsonObject undated{{QStringLiteral("total_files"), undatedPhotos + undatedVideos},
                              {QStringLiteral("total_photos"), undatedPhotos},
                              {QStringLiteral("total_videos"), undatedVideos}};
    return StandinReply::json(QJsonObject{{QStringLiteral("data"), years},
                                          {QStringLiteral("totals"), totals},
                                          {QStringLiteral("undated"), undated}});
}

StandinReply statisticsAnswer(StandinGalleryStore& store, qint64 familyId, const StandinRequest& request) {
    const QJsonObject body = request.object();
    Criteria c;
    c.includeHidden = body.value(QStringLiteral("include_hidden")).toBool();
    c.mineOnly = body.value(QStringLiteral("my_collection_only")).toBool();
    qint64 photos = 0, videos = 0;
    QSet<int> years;
    for (const StandinMediaRecord& r : store.space(familyId)) {
        if (!c.admits(r))
            continue;
        (r.video ? videos : photos)++;
        if (r.shotAtSecs != 0)
            years.insert(dateOf(r).year());
    }
    return StandinReply::json(QJsonObject{{QStringLiteral("total_files"), photos + videos},
                                          {QStringLiteral("total_years"), qint64(years.size())},
                                          {QStringLiteral("total_photos"), photos},
                                          {QStringLiteral("total_videos"), videos}});
}

StandinReply categoriesAnswer(StandinGalleryStore& store, qint64 familyId, const StandinRequest& request) {
    const int type = request.object().value(QStringLiteral("type")).toInt();
    static const char* const names[] = {"People", "Nature", "Food", "City", "Animals"};
    qint64 counts[5] = {0, 0, 0, 0, 0};
    for (const StandinMediaRecord& r : store.space(familyId)) {
        if ((type == 1 && r.video) || (type == 2 && !r.video) || r.hidden)
            continue;
        ++counts[r.id % 5];
    }
    QJsonArray list;
    for (int i = 0; i < 5; ++i) {
        if (counts[i] == 0)
            continue;
        list.append(QJsonObject{{QStringLiteral("id"), i + 1},
                                {QStringLiteral("slug"), QString::fromLatin1(names[i]).toLower()},
                                {QStringLiteral("name"), QString::fromLatin1(names[i])},
                                {QStringLiteral("parent_id"), QJsonValue::Null},
                                {QStringLiteral("file_count"), counts[i]}});
    }
    return StandinReply::json(list);
}

StandinReply flagAnswer(StandinGalleryStore& store, const StandinRequest& request, bool favourite) {
    const QJsonObject body = request.object();
    const QString key = favourite ? QStringLiteral("is_favorite") : QStringLiteral("is_hidden");
    if (!body.value(QStringLiteral("file_id")).isDouble() || !body.value(key).isBool())
        return StandinReply::error(400, QStringLiteral("BAD_REQUEST"),
                                   QStringLiteral("file_id and a flag are required"));
    StandinMediaRecord* record = store.find(body.value(QStringLiteral("file_id")).toInteger());
    if (!record)
        return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such file"));
    (favourite ? record->favorite : record->hidden) = body.value(key).toBool();
    return StandinReply::json(QJsonObject{{QStringLiteral("id"), record->id},
                                          {QStringLiteral("is_favorite"), record->favorite},
                                          {QStringLiteral("is_hidden"), record->hidden}});
}

std::optional<qint64> familyParam(const StandinRequest& request) {
    bool ok = false;
    const qint64 id = request.params.value(QStringLiteral("family")).toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

qint64 StandinGalleryStore::addMedia(qint64 familyId, StandinMediaRecord record) {
    if (record.id <= 0)
        record.id = m_nextId;
    m_nextId = std::max(m_nextId, record.id + 1);
    QVector<StandinMediaRecord>& list = m_spaces[familyId];
    const auto at = std::upper_bound(list.begin(), list.end(), record, newerFirst);
    list.insert(at, record);
    m_spaceOfId.insert(record.id, familyId);
    return record.id;
}

void StandinGalleryStore::generate(qint64 familyId, int count, const QDate& newest, int years, quint32 seed) {
    QVector<StandinMediaRecord>& list = m_spaces[familyId];
    const qint64 end = QDateTime(newest, QTime(20, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 begin =
        QDateTime(newest.addYears(-std::max(1, years)), QTime(8, 0), Qt::UTC).toSecsSinceEpoch();
    const double step = count > 0 ? double(end - begin) / count : 0;
    QVector<StandinMediaRecord> generated;
    generated.reserve(count);
    for (int i = 0; i < count; ++i) {
        const quint32 h = mix(seed * 2654435761U + quint32(i));
        StandinMediaRecord r;
        r.id = m_nextId++;
        // Each record keeps to its own slice of time, so the list stays sorted newest first; days
        // get uneven counts from the jitter.
        if (h % 250 != 7)
            r.shotAtSecs = end - qint64(step * i + (h % 1000) / 1000.0 * step * 0.9);
        r.video = h % 9 == 0;
        r.durationSec = r.video ? int(5 + h % 600) : 0;
        r.favorite = (h >> 8) % 23 == 0;
        r.hidden = (h >> 12) % 97 == 0;
        r.mine = familyId == 0 || (h >> 4) % 3 == 0;
        r.colour = quint8((h >> 16) % kColours);
        generated.append(r);
        m_spaceOfId.insert(r.id, familyId);
    }
    list.append(generated);
    std::stable_sort(list.begin(), list.end(), newerFirst);
}

void StandinGalleryStore::clear() {
    m_spaces.clear();
    m_spaceOfId.clear();
}

const QVector<StandinMediaRecord>& StandinGalleryStore::space(qint64 familyId) {
    if (!m_spaces.contains(familyId) && familyId != 0 && generateUnknownFamilies)
        generate(familyId, 3000, QDate::currentDate(), 4, quint32(familyId) * 7919U);
    return m_spaces[familyId];
}

StandinMediaRecord* StandinGalleryStore::find(qint64 id) {
    const auto space = m_spaceOfId.find(id);
    if (space == m_spaceOfId.end())
        return nullptr;
    QVector<StandinMediaRecord>& list = m_spaces[space.value()];
    for (StandinMediaRecord& r : list)
        if (r.id == id)
            return &r;
    return nullptr;
}

QByteArray StandinGalleryStore::thumbnail(int colour) {
    colour = ((colour % kColours) + kColours) % kColours;
    if (const auto it = m_thumbs.constFind(colour); it != m_thumbs.constEnd())
        return it.value();
    QImage image(96, 96, QImage::Format_RGB32);
    const QColor base = QColor::fromHsv(colour * 360 / kColours, 120, 200);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 96, 96);
    gradient.setColorAt(0, base.lighter(130));
    gradient.setColorAt(1, base.darker(160));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(base.lighter(170));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(66, 30), 12, 12);
    painter.setBrush(base.darker(220));
    painter.drawPolygon(QPolygonF({QPointF(0, 96), QPointF(36, 48), QPointF(60, 76), QPointF(76, 60),
                                   QPointF(96, 84), QPointF(96, 96)}));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    m_thumbs.insert(colour, bytes);
    return bytes;
}

void registerGalleryRoutes(StandinServer& server) {
    using Answer = StandinReply (*)(StandinGalleryStore&, qint64, const StandinRequest&);
    const auto both = [&server](const QString& path, Answer answer) {
        server.route("POST", path,
                     standinAuthed(server, [&server, answer](const StandinRequest& r, StandinAccount&) {
                         return answer(server.state<StandinGalleryStore>(), 0, r);
                     }));
        server.route("POST", QStringLiteral("/families/{family}") + path,
                     standinAuthed(server, [&server, answer](const StandinRequest& r, StandinAccount&) {
                         const auto family = familyParam(r);
                         if (!family)
                             return StandinReply::error(404, QStringLiteral("NOT_FOUND"),
                                                        QStringLiteral("No such family"));
                         return answer(server.state<StandinGalleryStore>(), *family, r);
                     }));
    };
    both(QStringLiteral("/gallery/list"), &listAnswer);
    both(QStringLiteral("/gallery/timeline"), &timelineAnswer);
    both(QStringLiteral("/gallery/statistics"), &statisticsAnswer);
    both(QStringLiteral("/gallery/tags/used"), &categoriesAnswer);
    server.route("POST", QStringLiteral("/gallery/file/favorite"),
                 standinAuthed(server, [&server](const StandinRequest& r, StandinAccount&) {
                     return flagAnswer(server.state<StandinGalleryStore>(), r, true);
                 }));
    server.route("POST", QStringLiteral("/gallery/file/hidden"),
                 standinAuthed(server, [&server](const StandinRequest& r, StandinAccount&) {
                     return flagAnswer(server.state<StandinGalleryStore>(), r, false);
                 }));
    server.route(
        "GET", QStringLiteral("/gallery/thumb/{id}"),
        standinAuthed(server, [&server](const StandinRequest& r, StandinAccount&) {
            auto& store = server.state<StandinGalleryStore>();
            const StandinMediaRecord* record = store.find(r.params.value(QStringLiteral("id")).toLongLong());
            if (!record)
                return StandinReply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such file"));
            // A new upload has no thumbnail until the server has processed it.
            if (server.state<StandinRealtimeStore>().thumbStatus.value(record->id) == QLatin1String("pending"))
                return StandinReply::error(404, QStringLiteral("FILE_NOT_FOUND"), QStringLiteral("Still processing"));
            return StandinReply::bytes(store.thumbnail(record->colour), QByteArrayLiteral("image/jpeg"));
        }));

    // --seed: the demo account's gallery (QUILLANE_STANDIN_MEDIA media, default 100,000, over
    // QUILLANE_STANDIN_YEARS years, default 20); families get generated media on first use.
    server.addSeed([](StandinServer& seeded) {
        auto& store = seeded.state<StandinGalleryStore>();
        store.generateUnknownFamilies = true;
        if (store.hasSpace(0))
            return;
        bool ok = false;
        int count = qEnvironmentVariableIntValue("QUILLANE_STANDIN_MEDIA", &ok);
        if (!ok || count < 0)
            count = 100000;
        int years = qEnvironmentVariableIntValue("QUILLANE_STANDIN_YEARS", &ok);
        if (!ok || years < 1)
            years = 20;
        store.generate(0, count, QDate::currentDate(), years, 1);
    });
}
