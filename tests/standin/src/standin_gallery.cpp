/*
 * Answers the gallery's list, timeline, statistics and used-tag queries over one space's media,
 * and sets the favourite and hidden flags of single files. The first three share Criteria, whose
 * admits() decides on each record. The list first narrows the space with datedSpan, then hands the
 * matching positions to standinGalleryPage, which cuts out one page and nests it by year, month
 * and day. Both steps depend on the media being sorted newest first with the undated ones last.
 * Flag changes are written to the stored record, so later queries see them.
 */
#include "standin_gallery.h"

#include "standin_access.h"
#include "standin_auth.h"
#include "standin_media.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The Julian day of 1970-01-01, which makes that date day 0 and 1970-01-02 day 1. A record's
// dayIndex() has to count the same way, because it is compared with these days and turned back
// into dates with this constant.
constexpr qint64 kEpochJulianDay = 2440588;

qint64 dayIndexOf(const QDate& d) {
    return d.toJulianDay() - kEpochJulianDay;
}

// The request's criteria, as the gallery endpoints read them.
struct Criteria {
    // 1 admits photos, 2 admits videos, and other values admit both.
    int type = 0;
    // Both ends are inclusive; an unset end leaves the range open on that side.
    std::optional<qint64> fromDay;
    std::optional<qint64> toDay;
    // 1 is Monday and 7 is Sunday; an empty set means no weekday filter.
    QSet<int> weekdays;
    bool favouritesOnly = false;
    bool includeHidden = false;
    bool mineOnly = false;
    bool archivedOnly = false;
    bool undated = false;
    qint64 stackId = 0;
    QSet<qint64> tagIds;
    qint64 personId = 0;                      // 0: anyone's media
    const StandinMediaStore* store = nullptr; // where the media's people are listed

    // Absent keys read as false, 0 or empty, the same as the defaults above. store is not part of
    // the body, so the caller must set it afterwards: without it admits() rejects everything once
    // personId is set.
    static Criteria read(const QJsonObject& body) {
        Criteria c;
        c.type = body.value(QStringLiteral("type")).toInt();
        const auto day = [&](const char* key) -> std::optional<qint64> {
            const QString text = body.value(QLatin1String(key)).toString();
            // Taking the first ten characters lets a full timestamp through: "2024-05-01T18:30:00"
            // counts as 2024-05-01. Text that is not a date gives no limit, not an error.
            const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
            return d.isValid() ? std::optional<qint64>(dayIndexOf(d)) : std::nullopt;
        };
        c.fromDay = day("date_from");
        c.toDay = day("date_to");
        for (const QJsonValue& v : body.value(QStringLiteral("weekdays")).toArray())
            c.weekdays.insert(v.toInt());
        for (const QJsonValue& v : body.value(QStringLiteral("tag_ids")).toArray())
            c.tagIds.insert(v.toInteger());
        c.favouritesOnly = body.value(QStringLiteral("favourites_only")).toBool();
        c.includeHidden = body.value(QStringLiteral("include_hidden")).toBool();
        c.mineOnly = body.value(QStringLiteral("my_collection_only")).toBool();
        c.archivedOnly = body.value(QStringLiteral("archived_only")).toBool();
        c.undated = body.value(QStringLiteral("undated")).toBool();
        c.stackId = body.value(QStringLiteral("stack_id")).toInteger();
        c.personId = body.value(QStringLiteral("person_id")).toInteger();
        return c;
    }

    // Everything but the dated/undated choice. The trash never shows in the gallery; archived media
    // show only when asked for, except as the members of one stack (opened from the archived view).
    bool admits(const StandinMediaRecord& r) const {
        if (r.trashed() || (stackId == 0 && r.archived != archivedOnly))
            return false;
        if (personId != 0) {
            const StandinMediaExtra* extra = store ? store->extraOf(r.id) : nullptr;
            if (!extra || !extra->people.contains(personId))
                return false;
        }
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
        // A stack shows as its primary (the member whose id names it); its members only when asked for.
        if (stackId == 0 && r.stackId != 0 && r.stackId != r.id)
            return false;
        // The tag is derived from the id: file 12 has tag 12 % 5 + 1 = 3. categoriesAnswer uses
        // the same rule, and the two must change together or a listed tag would open other files
        // than it counted.
        if (!tagIds.isEmpty() && !tagIds.contains(r.id % 5 + 1))
            return false;
        // Undated media skip both date tests and pass, so callers with a date range have to leave
        // them out themselves.
        if (r.shotAtSecs != 0 && (fromDay || toDay || !weekdays.isEmpty())) {
            const qint64 d = r.dayIndex();
            if ((fromDay && d < *fromDay) || (toDay && d > *toDay))
                return false;
            // Turns the day index into a weekday. Day 0 was a Thursday: (0 + 7 + 3) % 7 + 1 = 4.
            // The added 7 keeps days before 1970 in range, since % keeps the sign: day -1 gives
            // (-1 + 7 + 3) % 7 + 1 = 3, Wednesday.
            if (!weekdays.isEmpty() && !weekdays.contains(int((d % 7 + 7 + 3) % 7 + 1)))
                return false;
        }
        return true;
    }
    bool datedRange() const { return fromDay || toDay; }
};

// The positions [first, last) of a space's dated media within the criteria's days (binary search:
// the space is sorted newest first, undated last).
std::pair<qsizetype, qsizetype> datedSpan(const QVector<StandinMediaRecord>& media, const Criteria& c) {
    const auto begin = media.begin();
    const auto undated = std::partition_point(begin, media.end(),
                                              [](const StandinMediaRecord& r) { return r.shotAtSecs != 0; });
    auto first = begin;
    auto last = undated;
    // With dated days 20, 18, 15 and 10, a range of 12 to 18 skips the one newer record and stops
    // before day 10, giving [1, 3).
    if (c.toDay)
        first = std::partition_point(begin, undated,
                                     [&](const StandinMediaRecord& r) { return r.dayIndex() > *c.toDay; });
    // Searching from first, not begin, keeps the span from turning negative: when fromDay is later
    // than toDay, no record qualifies and last equals first.
    if (c.fromDay)
        last = std::partition_point(first, undated,
                                    [&](const StandinMediaRecord& r) { return r.dayIndex() >= *c.fromDay; });
    return {first - begin, last - begin};
}

QString weekdayText(const QDate& d) {
    return QString::number(d.dayOfWeek());
}

StandinReply listAnswer(StandinServer& server, const StandinScope& scope, const StandinRequest& request) {
    auto& store = server.state<StandinMediaStore>();
    const QJsonObject body = request.object();
    Criteria c = Criteria::read(body);
    c.store = &store;
    // Paging is forced into range instead of refused: page 0 becomes 1, a per_page of 5000 becomes
    // 1000, and 0 becomes 1, which also keeps standinGalleryPage from dividing by zero.
    const int page = std::max(1, body.value(QStringLiteral("page")).toInt(1));
    const int perPage = std::clamp(body.value(QStringLiteral("per_page")).toInt(100), 1, 1000);
    const QString base = standinBaseOf(request);
    const StandinMediaRights rights = standinRightsOf(server, scope);
    const QVector<StandinMediaRecord>& media = store.space(scope.space);

    // A range or a stack never shows undated media.
    const bool undated = c.undated && !c.datedRange() && c.stackId == 0;
    auto [from, to] = datedSpan(media, c);
    if (undated) {
        // Criteria without days span the dated media, so the end of that span is where the undated
        // tail begins.
        from = datedSpan(media, Criteria{}).second;
        to = media.size();
    }
    // Positions are kept instead of copied records. The whole list is needed before paging, since
    // the totals cover all matches and not just the requested page.
    std::vector<qint32> matches;
    for (qsizetype i = from; i < to; ++i)
        if (c.admits(media.at(i)))
            matches.push_back(qint32(i));
    return StandinReply::json(standinGalleryPage(
        qsizetype(matches.size()), [&](qsizetype k) -> const StandinMediaRecord& { return media.at(matches.at(size_t(k))); },
        page, perPage, [&](const StandinMediaRecord& r) { return standinMediaJson(store, r, base, rights); }));
}

// Counts files per day in one pass, then walks the days newest first and nests them into months
// and years. Unlike the list it reads the whole space and takes its order from the map, not from
// the sorting of the media.
StandinReply timelineAnswer(StandinServer& server, const StandinScope& scope, const StandinRequest& request) {
    Criteria c = Criteria::read(request.object());
    c.store = &server.state<StandinMediaStore>();
    const QVector<StandinMediaRecord>& media = server.state<StandinMediaStore>().space(scope.space);
    std::map<qint64, qint64, std::greater<>> dayCounts; // newest first
    qint64 photos = 0, videos = 0, undatedPhotos = 0, undatedVideos = 0;
    for (const StandinMediaRecord& r : media) {
        if (!c.admits(r))
            continue;
        // Undated files are counted apart from the year tree and its totals, and dropped when the
        // request has a date range.
        if (r.shotAtSecs == 0) {
            if (c.datedRange())
                continue;
            (r.video ? undatedVideos : undatedPhotos)++;
            continue;
        }
        ++dayCounts[r.dayIndex()];
        (r.video ? videos : photos)++;
    }
    QJsonArray years, months, days;
    QJsonObject year, month;
    int curYear = -1, curMonth = -1;
    qint64 yearTotal = 0, monthTotal = 0;
    // A curMonth of -1 means no month is open, so closing twice adds nothing. The days and the
    // count are cleared here, ready for the next month.
    const auto closeMonth = [&] {
        if (curMonth < 0)
            return;
        months.append(QJsonObject{{QStringLiteral("month"), curMonth},
                                  {QStringLiteral("total_files"), monthTotal},
                                  {QStringLiteral("days"), days}});
        days = QJsonArray{};
        monthTotal = 0;
        curMonth = -1;
    };
    const auto closeYear = [&] {
        closeMonth();
        if (curYear < 0)
            return;
        years.append(QJsonObject{{QStringLiteral("year"), curYear},
                                 {QStringLiteral("total_files"), yearTotal},
                                 {QStringLiteral("months"), months}});
        months = QJsonArray{};
        yearTotal = 0;
        curYear = -1;
    };
    for (const auto& [dayIndex, n] : dayCounts) {
        const QDate d = QDate::fromJulianDay(kEpochJulianDay + dayIndex);
        // closeYear also resets curMonth, so going from May 2024 to May 2023 opens a new month
        // though the month number is the same.
        if (d.year() != curYear) {
            closeYear();
            curYear = d.year();
        }
        if (d.month() != curMonth) {
            closeMonth();
            curMonth = d.month();
        }
        days.append(QJsonObject{{QStringLiteral("day"), d.day()},
                                {QStringLiteral("day_of_week"), weekdayText(d)},
                                {QStringLiteral("total_files"), n}});
        monthTotal += n;
        yearTotal += n;
    }
    // The loop closes a group when the next one starts, so the last year is closed here. With no
    // dated files this does nothing.
    closeYear();
    const QJsonObject totals{{QStringLiteral("total_files"), photos + videos},
                             {QStringLiteral("total_photos"), photos},
                             {QStringLiteral("total_videos"), videos},
                             {QStringLiteral("total_years"), qint64(years.size())}};
    const QJsonObject undated{{QStringLiteral("total_files"), undatedPhotos + undatedVideos},
                              {QStringLiteral("total_photos"), undatedPhotos},
                              {QStringLiteral("total_videos"), undatedVideos}};
    return StandinReply::json(QJsonObject{{QStringLiteral("data"), years},
                                          {QStringLiteral("totals"), totals},
                                          {QStringLiteral("undated"), undated}});
}

StandinReply statisticsAnswer(StandinServer& server, const StandinScope& scope,
                              const StandinRequest& request) {
    const QJsonObject body = request.object();
    // Two flags are taken from the body and the other fields keep their defaults, so trashed and
    // archived media are left out and a stack counts once, by its primary. personId stays 0, so no
    // store is needed.
    Criteria c;
    c.includeHidden = body.value(QStringLiteral("include_hidden")).toBool();
    c.mineOnly = body.value(QStringLiteral("my_collection_only")).toBool();
    qint64 photos = 0, videos = 0;
    QSet<int> years;
    for (const StandinMediaRecord& r : server.state<StandinMediaStore>().space(scope.space)) {
        if (!c.admits(r))
            continue;
        (r.video ? videos : photos)++;
        if (r.shotAtSecs != 0)
            years.insert(r.date().year());
    }
    return StandinReply::json(QJsonObject{{QStringLiteral("total_files"), photos + videos},
                                          {QStringLiteral("total_years"), qint64(years.size())},
                                          {QStringLiteral("total_photos"), photos},
                                          {QStringLiteral("total_videos"), videos}});
}

StandinReply categoriesAnswer(StandinServer& server, const StandinScope& scope,
                              const StandinRequest& request) {
    const int type = request.object().value(QStringLiteral("type")).toInt();
    static const char* const names[] = {"People", "Nature", "Food", "City", "Animals"};
    qint64 counts[5] = {0, 0, 0, 0, 0};
    for (const StandinMediaRecord& r : server.state<StandinMediaStore>().space(scope.space)) {
        if ((type == 1 && r.video) || (type == 2 && !r.video) || r.hidden || r.trashed() || r.archived)
            continue;
        // The slot is the tag id minus one and picks the name above: file 12 falls in slot 2,
        // reported as id 3, "Food".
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

StandinReply flagAnswer(StandinServer& server, const StandinAccount& account, const StandinRequest& request,
                        bool favourite) {
    const QJsonObject body = request.object();
    const QString key = favourite ? QStringLiteral("is_favorite") : QStringLiteral("is_hidden");
    // Both types are checked strictly: the number 1 or the text "true" for the flag gives 400
    // instead of being read as false.
    if (!body.value(QStringLiteral("file_id")).isDouble() || !body.value(key).isBool())
        return StandinReply::error(400, QStringLiteral("BAD_REQUEST"),
                                   QStringLiteral("file_id and a flag are required"));
    StandinScope scope;
    StandinReply refusal;
    StandinMediaRecord* record = standinVisibleMedia(
        server, account, body.value(QStringLiteral("file_id")).toInteger(), &scope, &refusal);
    if (!record)
        return refusal;
    if (!standinAllows(server, scope,
                       favourite ? QStringLiteral("favorite_media") : QStringLiteral("hide_media")))
        return StandinReply::error(403, QStringLiteral("FORBIDDEN"),
                                   QStringLiteral("Your role does not allow it"));
    (favourite ? record->favorite : record->hidden) = body.value(key).toBool();
    return StandinReply::json(QJsonObject{{QStringLiteral("id"), record->id},
                                          {QStringLiteral("is_favorite"), record->favorite},
                                          {QStringLiteral("is_hidden"), record->hidden}});
}

} // namespace

// Goes through the matches twice: first all of them for the day, month and year totals, then the
// requested page for its files. A group's total_files can therefore exceed the files shown when a
// page boundary cuts through it. The order that at gives is trusted, because a change of date is
// what opens a new group.
QJsonObject standinGalleryPage(qsizetype count,
                               const std::function<const StandinMediaRecord&(qsizetype)>& at, int page,
                               int perPage, const std::function<QJsonObject(const StandinMediaRecord&)>& fileJson) {
    std::map<qint64, qint64> dayCounts; // day index -> files
    qint64 undatedCount = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const StandinMediaRecord& r = at(k);
        if (r.shotAtSecs == 0)
            ++undatedCount;
        else
            ++dayCounts[r.dayIndex()];
    }
    QHash<int, qint64> monthCounts;
    QHash<int, qint64> yearCounts;
    for (const auto& [day, n] : dayCounts) {
        const QDate d = QDate::fromJulianDay(kEpochJulianDay + day);
        // Year and month share one key, so May 2024 is 202405 and stays apart from May 2023.
        monthCounts[d.year() * 100 + d.month()] += n;
        yearCounts[d.year()] += n;
    }
    const qint64 total = qint64(count);
    // Rounds up: 101 files at 50 per page give (101 + 49) / 50 = 3 pages, and no files give 0.
    const qint64 pages = (total + perPage - 1) / perPage;
    // Widened to 64 bits before multiplying, so a huge page number doesn't overflow an int. A page
    // past the end puts first at or beyond last and comes back with no data.
    const qint64 first = qint64(page - 1) * perPage;
    const qint64 last = std::min<qint64>(total, first + perPage);

    QJsonArray data;
    QJsonArray undatedFiles;
    // Newest first, grouped by year, month and day as they come.
    QJsonObject year, month, day;
    QJsonArray months, days, files;
    int curYear = -1, curMonth = -1;
    qint64 curDay = -1;
    // curDay can't mark "no open day" by itself, because -1 is a real index, 31 December 1969.
    bool inDay = false;
    const auto closeDay = [&] {
        if (!inDay)
            return;
        day.insert(QStringLiteral("files"), files);
        days.append(day);
        files = QJsonArray{};
        inDay = false;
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
        // Dated years carry an empty files list and the undated group an empty months list, so
        // both have the same keys.
        year.insert(QStringLiteral("files"), QJsonArray{});
        data.append(year);
        months = QJsonArray{};
        curYear = -1;
    };
    for (qint64 k = first; k < last; ++k) {
        const StandinMediaRecord& r = at(qsizetype(k));
        if (r.shotAtSecs == 0) {
            undatedFiles.append(fileJson(r));
            continue;
        }
        const QDate d = r.date();
        if (d.year() != curYear) {
            closeYear();
            curYear = d.year();
            year = QJsonObject{{QStringLiteral("year"), curYear},
                               {QStringLiteral("total_files"), yearCounts.value(curYear)}};
        }
        if (d.month() != curMonth) {
            closeMonth();
            curMonth = d.month();
            month = QJsonObject{{QStringLiteral("month"), curMonth},
                                {QStringLiteral("total_files"), monthCounts.value(curYear * 100 + curMonth)}};
        }
        if (!inDay || r.dayIndex() != curDay) {
            closeDay();
            curDay = r.dayIndex();
            inDay = true;
            day = QJsonObject{{QStringLiteral("day"), d.day()},
                              {QStringLiteral("day_of_week"), weekdayText(d)},
                              {QStringLiteral("total_files"), dayCounts[curDay]}};
        }
        files.append(fileJson(r));
    }
    closeYear();
    // The group appears only on pages that hold undated files, but its total counts the undated
    // files of all pages.
    if (!undatedFiles.isEmpty())
        data.append(QJsonObject{{QStringLiteral("year"), QJsonValue::Null},
                                {QStringLiteral("total_files"), undatedCount},
                                {QStringLiteral("months"), QJsonArray{}},
                                {QStringLiteral("files"), undatedFiles}});
    const QJsonObject pagination{{QStringLiteral("total"), total},
                                 {QStringLiteral("pages"), pages},
                                 {QStringLiteral("current"), page},
                                 {QStringLiteral("size"), perPage}};
    return QJsonObject{{QStringLiteral("data"), data}, {QStringLiteral("pagination"), pagination}};
}

void registerGalleryRoutes(StandinServer& server) {
    StandinServer* s = &server;
    standinScopedRoutes(server, "POST", QStringLiteral("/gallery/list"), &listAnswer);
    standinScopedRoutes(server, "POST", QStringLiteral("/gallery/timeline"), &timelineAnswer);
    standinScopedRoutes(server, "POST", QStringLiteral("/gallery/statistics"), &statisticsAnswer);
    standinScopedRoutes(server, "POST", QStringLiteral("/gallery/tags/used"), &categoriesAnswer);
    // The flag routes are registered without standinScopedRoutes, because flagAnswer finds the
    // scope from the file named in the body.
    server.route("POST", QStringLiteral("/gallery/file/favorite"),
                 standinAuthed(server, [s](const StandinRequest& r, StandinAccount& account) {
                     return flagAnswer(*s, account, r, true);
                 }));
    server.route("POST", QStringLiteral("/gallery/file/hidden"),
                 standinAuthed(server, [s](const StandinRequest& r, StandinAccount& account) {
                     return flagAnswer(*s, account, r, false);
                 }));
}
