/*
 * Holds the gallery filter's logic: applying partial changes, counting what is active and turning
 * the filter into a list request. Named date filters stay symbolic and are resolved against a
 * given day only when a request is built, so the same filter yields other dates tomorrow. The
 * overloads without a day read the current date and delegate, which keeps the remaining logic
 * independent of the clock.
 */
#include "domain/global_gallery/gallery_filter_model.h"

GalleryFilterModel GalleryFilterModel::copyWith(const Changes& changes) const {
    GalleryFilterModel copy = *this;
    if (changes.dateFilter)
        copy.dateFilter = *changes.dateFilter;
    // Clearing needs its own flag because an absent range in the changes means "leave as is"; when
    // both are set, clearing wins.
    if (changes.clearCustomDateRange)
        copy.customDateRange.reset();
    else if (changes.customDateRange)
        copy.customDateRange = changes.customDateRange;
    if (changes.weekdays)
        copy.weekdays = *changes.weekdays;
    if (changes.favouritesOnly)
        copy.favouritesOnly = *changes.favouritesOnly;
    if (changes.includeHidden)
        copy.includeHidden = *changes.includeHidden;
    if (changes.myCollectionOnly)
        copy.myCollectionOnly = *changes.myCollectionOnly;
    if (changes.categoryIds)
        copy.categoryIds = *changes.categoryIds;
    return copy;
}

// Weekdays count once however many are chosen, while each category counts separately: last week,
// two weekdays, favourites and two categories give 1 + 1 + 1 + 2 = 5. Person, stack and archive
// settings are not counted.
int GalleryFilterModel::activeCount() const {
    int count = dateFilter != GalleryDateFilterType::anytime ? 1 : 0;
    if (!weekdays.empty())
        ++count;
    count += favouritesOnly ? 1 : 0;
    count += includeHidden ? 1 : 0;
    count += myCollectionOnly ? 1 : 0;
    return count + static_cast<int>(categoryIds.size());
}

// Must test the same fields as activeCount(), so that empty and a count of zero mean the same.
bool GalleryFilterModel::isEmpty() const {
    return dateFilter == GalleryDateFilterType::anytime && weekdays.empty() && !favouritesOnly &&
           !includeHidden && !myCollectionOnly && categoryIds.empty();
}

std::pair<std::optional<QDateTime>, std::optional<QDateTime>> GalleryFilterModel::resolveDateRange() const {
    return resolveDateRange(QDate::currentDate());
}

std::pair<std::optional<QDateTime>, std::optional<QDateTime>>
GalleryFilterModel::resolveDateRange(const QDate& today) const {
    using Range = std::pair<std::optional<QDateTime>, std::optional<QDateTime>>;
    const auto range = [](const QDate& start, const QDate& end) -> Range {
        // Both bounds are the local start of their day, so the end identifies the last day, not
        // its final moment; for today the two are equal.
        return {start.startOfDay(), end.startOfDay()};
    };
    switch (dateFilter) {
    case GalleryDateFilterType::today:
        return range(today, today);
    case GalleryDateFilterType::yesterday:
        return range(today.addDays(-1), today.addDays(-1));
    case GalleryDateFilterType::lastWeek:
        // Seven calendar days including today: on the 10th the range runs from the 4th to the
        // 10th.
        return range(today.addDays(-6), today);
    case GalleryDateFilterType::thisMonth:
        return range(QDate(today.year(), today.month(), 1), today);
    case GalleryDateFilterType::thisYear:
        return range(QDate(today.year(), 1, 1), today);
    case GalleryDateFilterType::custom:
        if (customDateRange)
            return range(customDateRange->start, customDateRange->end);
        // A custom filter without a range sets no bounds, like anytime, though activeCount() still
        // counts it.
        return {};
    case GalleryDateFilterType::anytime:
        break;
    }
    return {};
}

GlobalGalleryListRequestEntity GalleryFilterModel::toRequestEntity(std::optional<qint64> familyId,
                                                                   GalleryMediaType mediaType, int page,
                                                                   int perPage, bool undated) const {
    return toRequestEntity(familyId, mediaType, page, perPage, undated, QDate::currentDate());
}

GlobalGalleryListRequestEntity GalleryFilterModel::toRequestEntity(std::optional<qint64> familyId,
                                                                   GalleryMediaType mediaType, int page,
                                                                   int perPage, bool undated,
                                                                   const QDate& today) const {
    // False becomes absent, not an explicit false, so a switched-off flag places no condition in
    // the request.
    const auto trueOrAbsent = [](bool value) { return value ? std::optional<bool>(true) : std::nullopt; };
    GlobalGalleryListRequestEntity request;
    request.page = page;
    request.perPage = perPage;
    request.mediaType = mediaType;
    request.familyId = familyId;
    // The undated group has no dates to compare, so its request leaves out the date bounds even
    // when a date filter is set; the other filters still apply.
    if (!undated) {
        const auto [from, to] = resolveDateRange(today);
        request.dateFrom = from;
        request.dateTo = to;
    }
    request.weekdays = weekdays;
    request.tagIds = categoryIds;
    request.personId = personId;
    request.stackId = stackId;
    request.favouritesOnly = trueOrAbsent(favouritesOnly);
    request.includeHidden = trueOrAbsent(includeHidden);
    request.myCollectionOnly = trueOrAbsent(myCollectionOnly);
    request.archivedOnly = trueOrAbsent(archivedOnly);
    request.undated = trueOrAbsent(undated);
    return request;
}

const GalleryFilterModel& GalleryFilterModel::defaults() {
    // Created on first use and shared by reference afterwards; callers wanting a variation take a
    // copy, for example through copyWith().
    static const GalleryFilterModel value;
    return value;
}
