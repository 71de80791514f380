#pragma once

#include "core/paging/pagination.h"
#include "domain/global_gallery/media_file_entity.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <set>

// Which media a gallery view shows; the number goes on the wire as "type".
enum class GalleryMediaType { all = 0, image = 1, video = 2 };
inline int galleryMediaTypeNumber(GalleryMediaType type) {
    return static_cast<int>(type);
}

// The request for one gallery page (and, without paging, for the timeline skeleton).
struct GlobalGalleryListRequestEntity {
    int page = 1;
    int perPage = 100;
    GalleryMediaType mediaType = GalleryMediaType::all;
    std::optional<QDateTime> dateFrom;
    std::optional<QDateTime> dateTo;
    std::set<int> weekdays; // 1 = Monday .. 7 = Sunday
    std::optional<bool> favouritesOnly;
    std::optional<bool> includeHidden;
    std::optional<bool> myCollectionOnly;
    std::set<qint64> tagIds;
    std::optional<qint64> personId;
    std::optional<qint64> stackId;
    std::optional<bool> archivedOnly;
    std::optional<bool> undated;
    std::optional<qint64> familyId; // absent: the personal space

    bool operator==(const GlobalGalleryListRequestEntity&) const = default;
};

// The loaded gallery tree. Lists are implicitly shared, so an operation that changes one day copies only
// the lists on the way to it; files are shared pointers and are never copied by the tree operations.
struct GalleryDayEntity {
    int day = 0;
    QString dayOfWeek;
    qint64 totalFiles = 0; // the server's count under the request's filters
    MediaFileList files;
};

struct GalleryMonthEntity {
    int month = 0;
    qint64 totalFiles = 0;
    QList<GalleryDayEntity> days;
};

// Year 0 is the undated group: one month 0 holding one day 0.
struct GalleryDataEntity {
    int year = 0;
    qint64 totalFiles = 0;
    QList<GalleryMonthEntity> months;
};

using GalleryTree = QList<GalleryDataEntity>;

struct GlobalGalleryResponseEntity {
    GalleryTree data;
    PaginationEntity pagination;
    // No page follows: this one brought no year groups, or its number is not below the page count.
    bool isLastPage() const { return data.isEmpty() || pagination.current >= pagination.pages; }
};

// The counts-only timeline skeleton.
struct GalleryTimelineDayEntity {
    int day = 0;
    QString dayOfWeek;
    qint64 totalFiles = 0;
    bool operator==(const GalleryTimelineDayEntity&) const = default;
};

struct GalleryTimelineMonthEntity {
    int month = 0;
    qint64 totalFiles = 0;
    QList<GalleryTimelineDayEntity> days;
    bool operator==(const GalleryTimelineMonthEntity&) const = default;
};

struct GalleryTimelineYearEntity {
    int year = 0;
    qint64 totalFiles = 0;
    QList<GalleryTimelineMonthEntity> months;
    bool operator==(const GalleryTimelineYearEntity&) const = default;
};

struct GalleryStatisticsEntity {
    qint64 totalFiles = 0;
    qint64 totalYears = 0;
    qint64 totalPhotos = 0;
    qint64 totalVideos = 0;
    bool operator==(const GalleryStatisticsEntity&) const = default;
};

struct GalleryUndatedEntity {
    qint64 totalFiles = 0;
    bool operator==(const GalleryUndatedEntity&) const = default;
};

struct GalleryTimelineSkeletonEntity {
    QList<GalleryTimelineYearEntity> years;
    std::optional<GalleryStatisticsEntity> totals;
    std::optional<GalleryUndatedEntity> undated;
    bool operator==(const GalleryTimelineSkeletonEntity&) const = default;
};

// One node of the AI category tree.
struct GalleryCategoryEntity {
    qint64 id = 0;
    QString slug;
    QString name;
    std::optional<qint64> parentId;
    qint64 fileCount = 0;
    QList<GalleryCategoryEntity> children;

    bool operator==(const GalleryCategoryEntity&) const = default;

    // The roots of a flat list, each with its children filled in, in list order. Categories whose
    // parent chain never reaches a root (a loop) are in no tree.
    static QList<GalleryCategoryEntity> buildTree(const QList<GalleryCategoryEntity>& flat);
};

// The server's state of both flags of one file after a change.
struct MediaFlagEntity {
    bool isFavorite = false;
    bool isHidden = false;
    bool operator==(const MediaFlagEntity&) const = default;
};

enum class HlsStatus { pending, building, ready, failed, notNeeded, unknown };
enum class HdStatus { none, processing, ready, notNeeded, unknown };
enum class VideoQualityRequestResult { ready, processing, notNeeded, unknown };

HlsStatus hlsStatusFromText(const std::optional<QString>& text);
HdStatus hdStatusFromText(const std::optional<QString>& text);
VideoQualityRequestResult videoQualityResultFromText(const std::optional<QString>& text);
// The wire texts of the statuses ("unknown" for unknown).
QString hlsStatusText(HlsStatus status);
QString hdStatusText(HdStatus status);

// How a video can be streamed.
struct VideoInfoEntity {
    std::optional<QString> hlsUrl;
    std::optional<QString> progressiveUrl;
    std::optional<QString> clipUrl;
    QList<qint64> availableHeights;
    QMap<qint64, QString> tierMasterUrls;
    HlsStatus hlsStatus = HlsStatus::unknown;
    HdStatus hdStatus = HdStatus::unknown;
    std::optional<QString> requestQualityUrl;
    double durationSec = 0.0;

    bool operator==(const VideoInfoEntity&) const = default;

    // The master playlist of a tier: the server's URL, else one derived from the HLS URL's folder.
    std::optional<QString> tierMasterUrl(qint64 height) const;
    bool isHdReady() const;
    bool isHdProcessing() const;
    bool canRequestHd() const;
    VideoInfoEntity copyWith(HdStatus status) const {
        VideoInfoEntity copy = *this;
        copy.hdStatus = status;
        return copy;
    }
};
