#pragma once

#include "core/services/clock.h"
#include "domain/global_gallery/gallery_entities.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <set>
#include <utility>

// The date choice of the filter; the order is also each value's number.
enum class GalleryDateFilterType { today = 0, yesterday, lastWeek, thisMonth, thisYear, anytime, custom };

struct GalleryDateRange {
    QDate start;
    QDate end;
    bool operator==(const GalleryDateRange&) const = default;
};

// Which of the server's media the gallery shows. Sets are ordered, so two filters that differ only in
// the order their weekdays or categories were chosen are equal.
struct GalleryFilterModel {
    GalleryDateFilterType dateFilter = GalleryDateFilterType::anytime;
    std::optional<GalleryDateRange> customDateRange;
    std::set<int> weekdays; // 1 = Monday .. 7 = Sunday; empty = every day
    bool favouritesOnly = false;
    bool includeHidden = false;
    bool myCollectionOnly = false;
    std::set<qint64> categoryIds;
    // Fixed scopes set by the screen that opens a scoped gallery; copyWith never changes them.
    std::optional<qint64> stackId;
    std::optional<qint64> personId;
    bool archivedOnly = false;

    bool operator==(const GalleryFilterModel&) const = default;

    struct Changes {
        std::optional<GalleryDateFilterType> dateFilter;
        std::optional<GalleryDateRange> customDateRange;
        bool clearCustomDateRange = false; // wins over customDateRange
        std::optional<std::set<int>> weekdays;
        std::optional<bool> favouritesOnly;
        std::optional<bool> includeHidden;
        std::optional<bool> myCollectionOnly;
        std::optional<std::set<qint64>> categoryIds;
    };
    GalleryFilterModel copyWith(const Changes& changes) const;

    int activeCount() const;
    bool isEmpty() const;

    // Both ends inclusive, each the local midnight of its day. Computed on calendar days, so a
    // daylight-saving change inside the range never moves an end onto another day.
    std::pair<std::optional<QDateTime>, std::optional<QDateTime>> resolveDateRange() const;
    std::pair<std::optional<QDateTime>, std::optional<QDateTime>> resolveDateRange(const QDate& today) const;
    std::pair<std::optional<QDateTime>, std::optional<QDateTime>>
    resolveDateRange(const IClock& clock) const {
        return resolveDateRange(todayOf(clock));
    }
    // The clock's current local calendar day.
    static QDate todayOf(const IClock& clock) { return QDateTime::fromMSecsSinceEpoch(clock.nowMs()).date(); }

    GlobalGalleryListRequestEntity toRequestEntity(std::optional<qint64> familyId, GalleryMediaType mediaType,
                                                   int page, int perPage, bool undated = false) const;
    GlobalGalleryListRequestEntity toRequestEntity(std::optional<qint64> familyId, GalleryMediaType mediaType,
                                                   int page, int perPage, bool undated,
                                                   const QDate& today) const;

    static const GalleryFilterModel& defaults();
};

// One media-type choice of the filter bar.
struct GalleryFilterItem {
    QString label;
    QString count;
    GalleryMediaType mediaType = GalleryMediaType::all;
    bool operator==(const GalleryFilterItem&) const = default;
};
