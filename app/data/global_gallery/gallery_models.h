/*
 * Holds the wire structs of the gallery endpoints, which sit between the JSON bodies and the
 * domain entities. Requests are filled by the caller or by fromEntity() and written with toJson().
 * Answers are parsed with the static fromJson() and, where a domain type exists, handed on through
 * toEntity(). The structs are plain values with public fields, and several are built by position
 * in braces, so reordering fields changes what those initialisers mean. Optional fields keep "not
 * sent" apart from zero or empty text until the conversion.
 */
#pragma once

#include "data/global_gallery/media_file_model.h"
#include "domain/global_gallery/gallery_entities.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// ---- Gallery page ----

// The body of a gallery page request; absent keys are left out, flags are sent only as true.
struct GalleryListRequest {
    // Paging starts at 1, not 0.
    int page = 1;
    int perPage = 100;
    int type = 0;
    std::optional<QString> dateFrom;
    std::optional<QString> dateTo;
    QList<int> weekdays; // ascending
    // Plain bools are enough for the flags: fromEntity() has already folded unset and false
    // together.
    bool favouritesOnly = false;
    bool includeHidden = false;
    bool myCollectionOnly = false;
    QList<qint64> tagIds; // ascending
    std::optional<qint64> personId;
    std::optional<qint64> stackId;
    bool archivedOnly = false;
    bool undated = false;

    // The way to build a request from the screen's filters; it establishes the ascending order
    // noted above, which toJson() does not check or restore.
    static GalleryListRequest fromEntity(const GlobalGalleryListRequestEntity& entity);
    QJsonObject toJson() const;
};

// One day with its files. The number is a qint64 as read from JSON and becomes an int in the
// entity.
struct GalleryDay {
    qint64 day = 0;
    QString dayOfWeek;
    qint64 totalFiles = 0;
    QList<MediaFile> files;
    static GalleryDay fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    GalleryDayEntity toEntity() const;
};

// One month of a dated group; the undated group has no such level on the wire and gets a made-up
// month 0 in GalleryData::toEntity().
struct GalleryMonth {
    qint64 month = 0;
    qint64 totalFiles = 0;
    QList<GalleryDay> days;
    static GalleryMonth fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    GalleryMonthEntity toEntity() const;
};

// One top-level group of a page. The year decides which list counts: with a year the months are
// used, without one the files.
struct GalleryData {
    std::optional<qint64> year; // absent: the undated group
    qint64 totalFiles = 0;
    QList<GalleryMonth> months;
    QList<MediaFile> files;
    static GalleryData fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    GalleryDataEntity toEntity() const;
};

// The shared paging record: every value optional, read as 0 when missing.
struct PaginationModel {
    std::optional<qint64> total;
    std::optional<qint64> pages;
    std::optional<qint64> current;
    std::optional<qint64> size;
    static PaginationModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // Only the page count and the current page go on, in that order. With 5 pages and no current
    // value the result is {5, 0}.
    PaginationEntity toEntity() const { return {pages.value_or(0), current.value_or(0)}; }
};

// A page of groups with its paging record, both required in the answer.
struct GalleryResponse {
    QList<GalleryData> data;
    PaginationModel pagination;
    static GalleryResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    GlobalGalleryResponseEntity toEntity() const;
};

// ---- Timeline skeleton ----

struct GalleryTimelineRequest {
    // The filters of GalleryListRequest without paging, stack and undated flag, so the skeleton
    // spans the whole result and not one page.
    int type = 0;
    std::optional<QString> dateFrom;
    std::optional<QString> dateTo;
    QList<int> weekdays;
    bool favouritesOnly = false;
    bool includeHidden = false;
    bool myCollectionOnly = false;
    QList<qint64> tagIds;
    std::optional<qint64> personId;
    bool archivedOnly = false;

    static GalleryTimelineRequest fromEntity(const GlobalGalleryListRequestEntity& entity);
    QJsonObject toJson() const;
};

// The field order, years last, differs from GalleryStatisticsResponse, where years come second.
// Both are filled by position, so initialisers cannot be copied from one to the other.
struct GalleryTimelineTotals {
    qint64 totalFiles = 0;
    qint64 totalPhotos = 0;
    qint64 totalVideos = 0;
    qint64 totalYears = 0;
    static GalleryTimelineTotals fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct GalleryTimelineUndated {
    qint64 totalFiles = 0;
    qint64 totalPhotos = 0;
    qint64 totalVideos = 0;
    static GalleryTimelineUndated fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The years are stored as domain entities at once, because the skeleton has no files that would
// need a conversion of their own. Totals and undated are unset when the answer lacks them.
struct GalleryTimelineResponse {
    QList<GalleryTimelineYearEntity> data;
    std::optional<GalleryTimelineTotals> totals;
    std::optional<GalleryTimelineUndated> undated;
    static GalleryTimelineResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    GalleryTimelineSkeletonEntity toEntity() const;
};

// ---- Statistics ----

struct GalleryStatisticsRequest {
    bool myCollectionOnly = false;
    bool includeHidden = false;
    QJsonObject toJson() const;
};

struct GalleryStatisticsResponse {
    qint64 totalFiles = 0;
    qint64 totalYears = 0;
    qint64 totalPhotos = 0;
    qint64 totalVideos = 0;
    static GalleryStatisticsResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // Passes the counters by position, so this order has to match the entity's.
    GalleryStatisticsEntity toEntity() const { return {totalFiles, totalYears, totalPhotos, totalVideos}; }
};

// ---- Categories ----

struct UsedCategoriesRequest {
    bool my = false; // the personal space
    int type = 0;
    QJsonObject toJson() const;
};

struct UsedCategoryResponse {
    qint64 id = 0;
    QString slug;
    QString name;
    // Unset when the answer names no parent.
    std::optional<qint64> parentId;
    qint64 fileCount = 0;
    static UsedCategoryResponse fromJson(const QJsonObject& json);
    static QList<UsedCategoryResponse> listFromJson(const QJsonArray& array);
    QJsonObject toJson() const;
};

// ---- Flags ----

struct SetFavoriteRequest {
    // Set both fields before sending: the defaults would ask to clear the flag on file 0.
    qint64 fileId = 0;
    bool isFavorite = false;
    QJsonObject toJson() const;
};

struct SetHiddenRequest {
    qint64 fileId = 0;
    bool isHidden = false;
    QJsonObject toJson() const;
};

struct MediaFlagResponse {
    qint64 id = 0;
    bool isFavorite = false;
    bool isHidden = false;
    static MediaFlagResponse fromJson(const QJsonObject& json);
    // The id is dropped, so the caller must remember which file it asked about.
    MediaFlagEntity toEntity() const { return {isFavorite, isHidden}; }
};

// ---- Video ----

struct VideoInfoResponse {
    std::optional<QString> hlsUrl;
    std::optional<QString> progressiveUrl;
    std::optional<QString> clipUrl;
    QList<qint64> availableHeights;
    // Pairs in text form, as received. Unset means the answer held no object under this key;
    // toEntity() treats that like an empty list.
    std::optional<QList<QPair<QString, QString>>> tierMasterUrls;
    std::optional<QString> hlsStatus;
    std::optional<QString> hdStatus;
    std::optional<QString> requestQualityUrl;
    // Unset when missing or null; the entity then gets 0.0.
    std::optional<double> durationSec;
    static VideoInfoResponse fromJson(const QJsonObject& json);
    VideoInfoEntity toEntity() const;
};

struct RequestQualityRequest {
    // The height is written to the body in every case, so a request left at its default asks for
    // 1080.
    int height = 1080;
    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("height"), height}}; }
};

struct RequestQualityResponse {
    std::optional<QString> status;
    static RequestQualityResponse fromJson(const QJsonObject& json);
};
