/*
 * Translates gallery data between three shapes: domain request entities into wire requests, JSON
 * answers into wire structs, and those structs into the entities the rest of the app works with.
 * Reading goes top down, a response parsing its groups, months, days and files, and nothing
 * catches an exception on the way, so one bad element fails the whole answer. The toEntity methods
 * walk the same tree again and fold the undated group into the year, month and day shape. The list
 * and timeline requests share one conversion, which keeps their filters in agreement.
 */
#include "data/global_gallery/gallery_models.h"

#include "core/network/json_read.h"
#include "data/global_gallery/strict_json.h"

#include <QJsonDocument>

using namespace StrictJson;

namespace {

// Keeps the order of the list, so values sorted by ascending() go out sorted. An empty list gives
// an empty array; the request writers test for that first and leave the key out.
template <typename T> QJsonArray toJsonArray(const QList<T>& values) {
    QJsonArray array;
    for (const auto& v : values)
        array.append(v);
    return array;
}

// Day groups repeat the same seven weekday texts: each is held once.
QString sharedWeekday(const QString& text) {
    // Built once, on the first call. Returning one of these copies a QString handle and not its
    // text, so thousands of day groups share seven buffers and the parsed string can be freed.
    static const QString days[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                   QStringLiteral("7")};
    for (const QString& day : days)
        if (text == day)
            return day;
    // Text outside "1" to "7", the empty string included, passes through unchanged: this is a
    // memory saving, not a validation.
    return text;
}

// A std::set iterates in sorted order without duplicates, so {5, 1, 3} becomes [1, 3, 5]. Equal
// selections therefore give equal request bodies, whatever order they were picked in.
template <typename T> QList<T> ascending(const std::set<T>& values) {
    return QList<T>(values.begin(), values.end());
}

// Parses the files in array order. An exception from one entry leaves the function, so the caller
// gets the full list or none of it.
QList<MediaFile> readFiles(const QJsonArray& array) {
    QList<MediaFile> files;
    files.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        files.append(MediaFile::fromJson(objectAt(array, i)));
    return files;
}

QJsonArray writeFiles(const QList<MediaFile>& files) {
    QJsonArray array;
    for (const auto& f : files)
        array.append(f.toJson());
    return array;
}

// Same order and same count as the input: no file is filtered or merged here.
MediaFileList toEntities(const QList<MediaFile>& files) {
    MediaFileList list;
    list.reserve(files.size());
    for (const auto& f : files)
        list.append(f.toEntity());
    return list;
}

// Folds false into unset, leaving two states instead of three: true stays true, while false and
// nullopt both come back as nullopt. Callers then use has_value() as the flag. Calling has_value()
// on the raw optional would be a mistake, since an optional holding false also has a value.
std::optional<bool> trueOnly(const std::optional<bool>& v) {
    return v.value_or(false) ? v : std::nullopt;
}

} // namespace

// ---- Gallery page ----

GalleryListRequest GalleryListRequest::fromEntity(const GlobalGalleryListRequestEntity& e) {
    // Every filter is normalised here, so toJson() only has to decide which keys to write. The
    // timeline request is built from this result too, so a change to a shared filter reaches both
    // requests.
    GalleryListRequest r;
    r.page = e.page;
    r.perPage = e.perPage;
    r.type = galleryMediaTypeNumber(e.mediaType);
    // An open end of the date range stays unset, and its key is then left out of the body. The
    // optional must be tested before it is dereferenced.
    if (e.dateFrom)
        r.dateFrom = dateText(*e.dateFrom);
    if (e.dateTo)
        r.dateTo = dateText(*e.dateTo);
    // Sorted lists, as the header promises for weekdays and tagIds.
    r.weekdays = ascending(e.weekdays);
    r.favouritesOnly = trueOnly(e.favouritesOnly).has_value();
    r.includeHidden = trueOnly(e.includeHidden).has_value();
    r.myCollectionOnly = trueOnly(e.myCollectionOnly).has_value();
    r.tagIds = ascending(e.tagIds);
    r.personId = e.personId;
    r.stackId = e.stackId;
    r.archivedOnly = trueOnly(e.archivedOnly).has_value();
    r.undated = trueOnly(e.undated).has_value();
    return r;
}

// Page, page size and type are written every time, even at their defaults. The other keys appear
// only when they narrow or widen the result, so an unfiltered request holds just those three.
QJsonObject GalleryListRequest::toJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("page"), page);
    o.insert(QStringLiteral("per_page"), perPage);
    o.insert(QStringLiteral("type"), type);
    Json::putIf(o, QStringLiteral("date_from"), dateFrom);
    Json::putIf(o, QStringLiteral("date_to"), dateTo);
    // An empty selection means no weekday filter, so the key is omitted rather than sent as an
    // empty array. The tag list below follows the same rule.
    if (!weekdays.isEmpty())
        o.insert(QStringLiteral("weekdays"), toJsonArray(weekdays));
    Json::putIfTrue(o, QStringLiteral("favourites_only"), favouritesOnly);
    Json::putIfTrue(o, QStringLiteral("include_hidden"), includeHidden);
    Json::putIfTrue(o, QStringLiteral("my_collection_only"), myCollectionOnly);
    if (!tagIds.isEmpty())
        o.insert(QStringLiteral("tag_ids"), toJsonArray(tagIds));
    Json::putIf(o, QStringLiteral("person_id"), personId);
    Json::putIf(o, QStringLiteral("stack_id"), stackId);
    Json::putIfTrue(o, QStringLiteral("archived_only"), archivedOnly);
    Json::putIfTrue(o, QStringLiteral("undated"), undated);
    return o;
}

// The four keys are read with the required readers, unlike the timeline days, where the weekday
// may be missing. The weekday text goes through sharedWeekday() because it repeats in every day
// group.
GalleryDay GalleryDay::fromJson(const QJsonObject& json) {
    GalleryDay d;
    d.day = reqInt(json, QStringLiteral("day"));
    d.dayOfWeek = sharedWeekday(reqString(json, QStringLiteral("day_of_week")));
    d.totalFiles = reqInt(json, QStringLiteral("total_files"));
    d.files = readFiles(reqArray(json, QStringLiteral("files")));
    return d;
}

// Writes the same four keys that fromJson() reads; the two must change together.
QJsonObject GalleryDay::toJson() const {
    return QJsonObject{{QStringLiteral("day"), day},
                       {QStringLiteral("day_of_week"), dayOfWeek},
                       {QStringLiteral("total_files"), totalFiles},
                       {QStringLiteral("files"), writeFiles(files)}};
}

// The day number narrows from qint64 to int, while the file total keeps its width. The total is
// copied from the server's value and not recounted from the files.
GalleryDayEntity GalleryDay::toEntity() const {
    return GalleryDayEntity{static_cast<int>(day), dayOfWeek, totalFiles, toEntities(files)};
}

// Reads the days in the order the server sent them; no sorting happens here or in toEntity(), so
// the display order rests on the answer.
GalleryMonth GalleryMonth::fromJson(const QJsonObject& json) {
    GalleryMonth m;
    m.month = reqInt(json, QStringLiteral("month"));
    m.totalFiles = reqInt(json, QStringLiteral("total_files"));
    const QJsonArray days = reqArray(json, QStringLiteral("days"));
    m.days.reserve(days.size());
    for (qsizetype i = 0; i < days.size(); ++i)
        m.days.append(GalleryDay::fromJson(objectAt(days, i)));
    return m;
}

QJsonObject GalleryMonth::toJson() const {
    QJsonArray array;
    for (const auto& d : days)
        array.append(d.toJson());
    return QJsonObject{{QStringLiteral("month"), month},
                       {QStringLiteral("total_files"), totalFiles},
                       {QStringLiteral("days"), array}};
}

GalleryMonthEntity GalleryMonth::toEntity() const {
    // Starts with an empty day list, which is then filled in place after the space is reserved.
    GalleryMonthEntity m{static_cast<int>(month), totalFiles, {}};
    m.days.reserve(days.size());
    for (const auto& d : days)
        m.days.append(d.toEntity());
    return m;
}

// Only the total is required. Year, months and files are read with the optional readers because a
// group carries its content in one of two ways: a dated group under months, the undated group
// directly under files. Both are kept here, and toEntity() picks one by the year.
GalleryData GalleryData::fromJson(const QJsonObject& json) {
    GalleryData g;
    g.year = optInt(json, QStringLiteral("year"));
    g.totalFiles = reqInt(json, QStringLiteral("total_files"));
    const QJsonArray months = optArray(json, QStringLiteral("months"));
    for (qsizetype i = 0; i < months.size(); ++i)
        g.months.append(GalleryMonth::fromJson(objectAt(months, i)));
    g.files = readFiles(optArray(json, QStringLiteral("files")));
    return g;
}

// Writes all four keys whatever kind of group this is, so a dated group also gets a files array
// and an undated one a months array, either of which may be empty.
QJsonObject GalleryData::toJson() const {
    QJsonArray array;
    for (const auto& m : months)
        array.append(m.toJson());
    return QJsonObject{{QStringLiteral("year"), nullable(year)},
                       {QStringLiteral("total_files"), totalFiles},
                       {QStringLiteral("months"), array},
                       {QStringLiteral("files"), writeFiles(files)}};
}

GalleryDataEntity GalleryData::toEntity() const {
    // Tests whether a year is present, not its value. A dated group is built from its months
    // alone, and its own files list is not used.
    if (year) {
        GalleryDataEntity y{static_cast<int>(*year), totalFiles, {}};
        y.months.reserve(months.size());
        for (const auto& m : months)
            y.months.append(m.toEntity());
        return y;
    }
    // The undated group: one month 0 holding one day 0 with the group's files.
    GalleryDataEntity undated{0, totalFiles, {}};
    // With three files and a total of 3, the result is year 0, month 0, day 0, each with a total
    // of 3, and the files sit in that day. Without files there are no months at all, but the group
    // still keeps its total.
    if (!files.isEmpty()) {
        // The weekday is a null string because files without a date have none. The group total is
        // reused for the day and the month, since each holds the entire group.
        GalleryDayEntity day{0, QString(), totalFiles, toEntities(files)};
        undated.months.append(GalleryMonthEntity{0, totalFiles, {day}});
    }
    return undated;
}

// The values stay optional here, so a missing number can still be told from a real 0; the fallback
// to 0 comes later, in toEntity().
PaginationModel PaginationModel::fromJson(const QJsonObject& json) {
    PaginationModel p;
    p.total = optInt(json, QStringLiteral("total"));
    p.pages = optInt(json, QStringLiteral("pages"));
    p.current = optInt(json, QStringLiteral("current"));
    p.size = optInt(json, QStringLiteral("size"));
    return p;
}

QJsonObject PaginationModel::toJson() const {
    return QJsonObject{{QStringLiteral("total"), nullable(total)},
                       {QStringLiteral("pages"), nullable(pages)},
                       {QStringLiteral("current"), nullable(current)},
                       {QStringLiteral("size"), nullable(size)}};
}

// Both keys are required. An empty data array is a valid answer and gives an empty page, whereas a
// missing pagination object is not treated as optional.
GalleryResponse GalleryResponse::fromJson(const QJsonObject& json) {
    GalleryResponse r;
    const QJsonArray data = reqArray(json, QStringLiteral("data"));
    r.data.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i)
        r.data.append(GalleryData::fromJson(objectAt(data, i)));
    r.pagination = PaginationModel::fromJson(reqObject(json, QStringLiteral("pagination")));
    return r;
}

QJsonObject GalleryResponse::toJson() const {
    QJsonArray array;
    for (const auto& g : data)
        array.append(g.toJson());
    return QJsonObject{{QStringLiteral("data"), array}, {QStringLiteral("pagination"), pagination.toJson()}};
}

// Converts the groups one to one and in order, dated and undated alike; GalleryData::toEntity()
// handles the difference.
GlobalGalleryResponseEntity GalleryResponse::toEntity() const {
    GlobalGalleryResponseEntity e;
    e.data.reserve(data.size());
    for (const auto& g : data)
        e.data.append(g.toEntity());
    e.pagination = pagination.toEntity();
    return e;
}

// ---- Timeline skeleton ----

GalleryTimelineRequest GalleryTimelineRequest::fromEntity(const GlobalGalleryListRequestEntity& e) {
    // Goes through the list request so that dates, flags and sorted sets are converted by the same
    // code as for the page. Page, page size, stack and the undated flag are not copied, as this
    // request has no fields for them. A new shared filter must be added to the copies below and to
    // toJson().
    const GalleryListRequest list = GalleryListRequest::fromEntity(e);
    GalleryTimelineRequest r;
    r.type = list.type;
    r.dateFrom = list.dateFrom;
    r.dateTo = list.dateTo;
    r.weekdays = list.weekdays;
    r.favouritesOnly = list.favouritesOnly;
    r.includeHidden = list.includeHidden;
    r.myCollectionOnly = list.myCollectionOnly;
    r.tagIds = list.tagIds;
    r.personId = list.personId;
    r.archivedOnly = list.archivedOnly;
    return r;
}

// The shared keys have the same names and the same omission rules as in
// GalleryListRequest::toJson().
QJsonObject GalleryTimelineRequest::toJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("type"), type);
    Json::putIf(o, QStringLiteral("date_from"), dateFrom);
    Json::putIf(o, QStringLiteral("date_to"), dateTo);
    if (!weekdays.isEmpty())
        o.insert(QStringLiteral("weekdays"), toJsonArray(weekdays));
    Json::putIfTrue(o, QStringLiteral("favourites_only"), favouritesOnly);
    Json::putIfTrue(o, QStringLiteral("include_hidden"), includeHidden);
    Json::putIfTrue(o, QStringLiteral("my_collection_only"), myCollectionOnly);
    if (!tagIds.isEmpty())
        o.insert(QStringLiteral("tag_ids"), toJsonArray(tagIds));
    Json::putIf(o, QStringLiteral("person_id"), personId);
    Json::putIfTrue(o, QStringLiteral("archived_only"), archivedOnly);
    return o;
}

// Missing counters read as 0 rather than failing the timeline. The values fill the struct by
// position: files, photos, videos, years. All four are qint64, so a swap would compile without
// complaint.
GalleryTimelineTotals GalleryTimelineTotals::fromJson(const QJsonObject& json) {
    return {intOr(json, QStringLiteral("total_files"), 0), intOr(json, QStringLiteral("total_photos"), 0),
            intOr(json, QStringLiteral("total_videos"), 0), intOr(json, QStringLiteral("total_years"), 0)};
}

QJsonObject GalleryTimelineTotals::toJson() const {
    return QJsonObject{{QStringLiteral("total_files"), totalFiles},
                       {QStringLiteral("total_photos"), totalPhotos},
                       {QStringLiteral("total_videos"), totalVideos},
                       {QStringLiteral("total_years"), totalYears}};
}

// Filled by position like the totals, but without a year count, which has no meaning for undated
// files.
GalleryTimelineUndated GalleryTimelineUndated::fromJson(const QJsonObject& json) {
    return {intOr(json, QStringLiteral("total_files"), 0), intOr(json, QStringLiteral("total_photos"), 0),
            intOr(json, QStringLiteral("total_videos"), 0)};
}

QJsonObject GalleryTimelineUndated::toJson() const {
    return QJsonObject{{QStringLiteral("total_files"), totalFiles},
                       {QStringLiteral("total_photos"), totalPhotos},
                       {QStringLiteral("total_videos"), totalVideos}};
}

// Parses three nested levels straight into domain entities, with no wire structs in between. Each
// level is completed before it is moved into its parent: days into the month, the month into the
// year, the year into the response.
GalleryTimelineResponse GalleryTimelineResponse::fromJson(const QJsonObject& json) {
    GalleryTimelineResponse r;
    const QJsonArray years = reqArray(json, QStringLiteral("data"));
    for (qsizetype yi = 0; yi < years.size(); ++yi) {
        const QJsonObject yo = objectAt(years, yi);
        GalleryTimelineYearEntity year{static_cast<int>(reqInt(yo, QStringLiteral("year"))),
                                       reqInt(yo, QStringLiteral("total_files")),
                                       {}};
        const QJsonArray months = reqArray(yo, QStringLiteral("months"));
        for (qsizetype mi = 0; mi < months.size(); ++mi) {
            const QJsonObject mo = objectAt(months, mi);
            GalleryTimelineMonthEntity month{static_cast<int>(reqInt(mo, QStringLiteral("month"))),
                                             reqInt(mo, QStringLiteral("total_files")),
                                             {}};
            const QJsonArray days = reqArray(mo, QStringLiteral("days"));
            for (qsizetype di = 0; di < days.size(); ++di) {
                const QJsonObject d = objectAt(days, di);
                // The weekday is optional here; a missing one becomes an empty string, which
                // sharedWeekday() hands back as it is. Day number and total are still required.
                month.days.append(
                    GalleryTimelineDayEntity{static_cast<int>(reqInt(d, QStringLiteral("day"))),
                                             sharedWeekday(optString(d, QStringLiteral("day_of_week"))
                                                               .value_or(QString())),
                                             reqInt(d, QStringLiteral("total_files"))});
            }
            // Moved only after its days are filled, which spares a copy of the list. The variable
            // is declared inside the loop, so the next round starts with a fresh month.
            year.months.append(std::move(month));
        }
        r.data.append(std::move(year));
    }
    // Left unset when the server sends no totals, so toEntity() can tell "not sent" from totals
    // that are all 0. The undated block works the same way.
    if (const auto totals = optObject(json, QStringLiteral("totals")))
        r.totals = GalleryTimelineTotals::fromJson(*totals);
    if (const auto undated = optObject(json, QStringLiteral("undated")))
        r.undated = GalleryTimelineUndated::fromJson(*undated);
    return r;
}

QJsonObject GalleryTimelineResponse::toJson() const {
    QJsonArray years;
    for (const auto& y : data) {
        QJsonArray months;
        for (const auto& m : y.months) {
            QJsonArray days;
            for (const auto& d : m.days)
                days.append(QJsonObject{{QStringLiteral("day"), d.day},
                                        {QStringLiteral("day_of_week"), d.dayOfWeek},
                                        {QStringLiteral("total_files"), d.totalFiles}});
            months.append(QJsonObject{{QStringLiteral("month"), m.month},
                                      {QStringLiteral("total_files"), m.totalFiles},
                                      {QStringLiteral("days"), days}});
        }
        years.append(QJsonObject{{QStringLiteral("year"), y.year},
                                 {QStringLiteral("total_files"), y.totalFiles},
                                 {QStringLiteral("months"), months}});
    }
    // Unlike the request bodies, which leave absent keys out, totals and undated are written as
    // explicit nulls. Both branches are wrapped in QJsonValue so that the conditional has a single
    // type.
    QJsonObject o{{QStringLiteral("data"), years}};
    o.insert(QStringLiteral("totals"), totals ? QJsonValue(totals->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("undated"),
             undated ? QJsonValue(undated->toJson()) : QJsonValue(QJsonValue::Null));
    return o;
}

GalleryTimelineSkeletonEntity GalleryTimelineResponse::toEntity() const {
    GalleryTimelineSkeletonEntity e;
    // The years are already entities, so they are handed over as they are.
    e.years = data;
    // The entity takes its values in another order than GalleryTimelineTotals declares them:
    // files, years, photos, videos. Totals of 10 files, 7 photos, 3 videos and 2 years must be
    // passed as {10, 2, 7, 3}.
    if (totals)
        e.totals = GalleryStatisticsEntity{totals->totalFiles, totals->totalYears, totals->totalPhotos,
                                           totals->totalVideos};
    // Only the file count goes on to the entity; the photo and video counts stay in the wire
    // struct.
    if (undated)
        e.undated = GalleryUndatedEntity{undated->totalFiles};
    return e;
}

// ---- Statistics ----

QJsonObject GalleryStatisticsRequest::toJson() const {
    QJsonObject o;
    Json::putIfTrue(o, QStringLiteral("my_collection_only"), myCollectionOnly);
    Json::putIfTrue(o, QStringLiteral("include_hidden"), includeHidden);
    return o;
}

// All four counters are required, in contrast to the timeline totals, where a missing one reads as
// 0. The order follows the struct, with years second.
GalleryStatisticsResponse GalleryStatisticsResponse::fromJson(const QJsonObject& json) {
    return {reqInt(json, QStringLiteral("total_files")), reqInt(json, QStringLiteral("total_years")),
            reqInt(json, QStringLiteral("total_photos")), reqInt(json, QStringLiteral("total_videos"))};
}

QJsonObject GalleryStatisticsResponse::toJson() const {
    return QJsonObject{{QStringLiteral("total_files"), totalFiles},
                       {QStringLiteral("total_years"), totalYears},
                       {QStringLiteral("total_photos"), totalPhotos},
                       {QStringLiteral("total_videos"), totalVideos}};
}

// ---- Categories ----

QJsonObject UsedCategoriesRequest::toJson() const {
    // The type is written even when it is 0; the personal flag is written only when set.
    QJsonObject o;
    Json::putIfTrue(o, QStringLiteral("my"), my);
    o.insert(QStringLiteral("type"), type);
    return o;
}

// Id, name and file count are required. A missing slug becomes an empty string, while a missing
// parent stays unset, so it cannot be mistaken for a parent with id 0.
UsedCategoryResponse UsedCategoryResponse::fromJson(const QJsonObject& json) {
    UsedCategoryResponse c;
    c.id = reqInt(json, QStringLiteral("id"));
    c.slug = optString(json, QStringLiteral("slug")).value_or(QString());
    c.name = reqString(json, QStringLiteral("name"));
    c.parentId = optInt(json, QStringLiteral("parent_id"));
    c.fileCount = reqInt(json, QStringLiteral("file_count"));
    return c;
}

// Takes a bare array, because the categories come as a list without an enclosing object. An
// exception from one entry discards the entire list.
QList<UsedCategoryResponse> UsedCategoryResponse::listFromJson(const QJsonArray& array) {
    QList<UsedCategoryResponse> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        list.append(fromJson(objectAt(array, i)));
    return list;
}

QJsonObject UsedCategoryResponse::toJson() const {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("slug"), slug},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("parent_id"), nullable(parentId)},
                       {QStringLiteral("file_count"), fileCount}};
}

// ---- Flags ----

QJsonObject SetFavoriteRequest::toJson() const {
    // The wanted state is sent explicitly, true or false, rather than as a toggle, so false must
    // not be omitted here as it is in the filter bodies.
    return QJsonObject{{QStringLiteral("file_id"), fileId}, {QStringLiteral("is_favorite"), isFavorite}};
}

QJsonObject SetHiddenRequest::toJson() const {
    return QJsonObject{{QStringLiteral("file_id"), fileId}, {QStringLiteral("is_hidden"), isHidden}};
}

// Both flags come back whichever one was changed, so the caller can replace its whole flag state
// from one answer.
MediaFlagResponse MediaFlagResponse::fromJson(const QJsonObject& json) {
    return {reqInt(json, QStringLiteral("id")), reqBool(json, QStringLiteral("is_favorite")),
            reqBool(json, QStringLiteral("is_hidden"))};
}

// ---- Video ----

namespace {
// Turns a JSON value of whatever type into text, so an odd entry in the tier map does not make the
// video answer fail. Strings are returned without quotes.
QString anyText(const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        // Whole numbers are printed as integers, so 720 gives "720". The comparison rejects an
        // integer that does not equal the original: 2.5 never matches a whole number and is
        // printed as "2.5" by the line below.
        if (const auto n = Json::optInt(v); n && static_cast<double>(*n) == v.toDouble())
            return QString::number(*n);
        return QString::number(v.toDouble());
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull() || v.isUndefined())
        return QStringLiteral("null");
    // Only objects and arrays are left at this point, the two kinds QJsonDocument can hold; the
    // checks above must stay ahead of this line.
    const QJsonDocument doc = v.isObject() ? QJsonDocument(v.toObject()) : QJsonDocument(v.toArray());
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}
} // namespace

// Mixes strict and lenient reading: a wrong entry in the heights or a wrong type of duration
// throws, while a tier map that is not an object is ignored.
VideoInfoResponse VideoInfoResponse::fromJson(const QJsonObject& json) {
    VideoInfoResponse r;
    r.hlsUrl = optString(json, QStringLiteral("hls_url"));
    r.progressiveUrl = optString(json, QStringLiteral("progressive_url"));
    r.clipUrl = optString(json, QStringLiteral("clip_url"));
    const QJsonArray heights = optArray(json, QStringLiteral("available_heights"));
    for (qsizetype i = 0; i < heights.size(); ++i) {
        const QJsonValue h = heights.at(i);
        // The type is checked before the conversion, so null, text or a boolean in the array ends
        // in the exception below. One bad height rejects the answer; it is not skipped.
        const auto n = h.isDouble() ? Json::optInt(h) : std::nullopt;
        if (!n)
            throw DecodeError(QStringLiteral("\"available_heights\": expected numbers"));
        r.availableHeights.append(*n);
    }
    const QJsonValue tiers = json.value(QStringLiteral("tier_master_urls"));
    // A missing, null or differently typed value leaves the map unset. An empty object gives a set
    // but empty list. Keys stay text here and are turned into heights in toEntity().
    if (tiers.isObject()) {
        QList<QPair<QString, QString>> entries;
        const QJsonObject object = tiers.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            entries.append({it.key(), anyText(it.value())});
        r.tierMasterUrls = entries;
    }
    r.hlsStatus = optString(json, QStringLiteral("hls_status"));
    r.hdStatus = optString(json, QStringLiteral("hd_status"));
    r.requestQualityUrl = optString(json, QStringLiteral("request_quality_url"));
    const QJsonValue duration = json.value(QStringLiteral("duration_sec"));
    // Three cases: a number is stored, null or a missing key leaves the duration unset, and
    // everything else throws.
    if (duration.isDouble())
        r.durationSec = duration.toDouble();
    else if (!duration.isNull() && !duration.isUndefined())
        throw DecodeError(QStringLiteral("\"duration_sec\": expected a number"));
    return r;
}

VideoInfoEntity VideoInfoResponse::toEntity() const {
    VideoInfoEntity e;
    e.hlsUrl = hlsUrl;
    e.progressiveUrl = progressiveUrl;
    e.clipUrl = clipUrl;
    e.availableHeights = availableHeights;
    // Only keys that are whole numbers survive: "1080" becomes height 1080, while "1080p" or
    // "auto" fails to convert and is dropped without an error.
    if (tierMasterUrls) {
        for (const auto& [key, url] : *tierMasterUrls) {
            bool ok = false;
            const qint64 height = key.toLongLong(&ok);
            if (ok)
                e.tierMasterUrls.insert(height, url);
        }
    }
    // The status texts are passed on as optionals, so the mapping functions also receive the unset
    // case.
    e.hlsStatus = hlsStatusFromText(hlsStatus);
    e.hdStatus = hdStatusFromText(hdStatus);
    e.requestQualityUrl = requestQualityUrl;
    // An unknown duration becomes 0.0, so users of the entity cannot tell it from a real zero.
    e.durationSec = durationSec.value_or(0.0);
    return e;
}

// The status stays raw optional text; no value is checked against a list of known ones.
RequestQualityResponse RequestQualityResponse::fromJson(const QJsonObject& json) {
    return {optString(json, QStringLiteral("status"))};
}
