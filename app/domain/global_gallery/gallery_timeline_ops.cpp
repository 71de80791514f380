/*
 * Rebuilds gallery trees (years holding months, days and files) and the matching skeleton of
 * per-day counts, giving back new values. Both merges run through one nested matcher that differs
 * only by a flag, and flag and edit updates both run through mapFiles. When files are deleted,
 * removeFilesFromSkeleton finds out which days shrink by looking in the tree, so it must get the
 * tree from before removeFilesByIds took the files out. withCacheBust stands apart and works on a
 * URL text only.
 */
#include "domain/global_gallery/gallery_timeline_ops.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// Linear search for the first match, or -1 without one; callers test the sign before they index.
// It serves the tree levels as well as the query items in withCacheBust.
template <typename List, typename Pred> qsizetype indexWhere(const List& list, Pred pred) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (pred(list.at(i)))
            return i;
    return -1;
}

// Descends level by level. A group that is missing is appended whole, with its own totals and
// files, while a matched group only receives children. Example: a day holds ids 1, 2 and the page
// brings 2, 3, 3 for it. With skipKnownIds the day becomes 1, 2, 3, 3; without it 1, 2, 2, 3, 3.
GalleryTree mergeTrees(const GalleryTree& existing, const GalleryTree& page, bool skipKnownIds) {
    GalleryTree result = existing;
    for (const GalleryDataEntity& pageYear : page) {
        const qsizetype yi =
            indexWhere(result, [&](const GalleryDataEntity& y) { return y.year == pageYear.year; });
        if (yi < 0) {
            // New years go to the end, so the order of the result follows the order in which pages
            // are merged. The files of a group taken over whole are not checked for known ids.
            result.append(pageYear);
            continue;
        }
        // The non-const access detaches the list, so the existing tree stays as it was. The
        // reference holds because nothing is appended to result for the rest of this round; the
        // month and day references below rely on the same rule.
        GalleryDataEntity& year = result[yi];
        for (const GalleryMonthEntity& pageMonth : pageYear.months) {
            const qsizetype mi = indexWhere(
                year.months, [&](const GalleryMonthEntity& m) { return m.month == pageMonth.month; });
            if (mi < 0) {
                year.months.append(pageMonth);
                continue;
            }
            GalleryMonthEntity& month = year.months[mi];
            for (const GalleryDayEntity& pageDay : pageMonth.days) {
                const qsizetype di =
                    indexWhere(month.days, [&](const GalleryDayEntity& d) { return d.day == pageDay.day; });
                if (di < 0) {
                    month.days.append(pageDay);
                    continue;
                }
                GalleryDayEntity& day = month.days[di];
                if (pageDay.files.isEmpty())
                    continue;
                if (!skipKnownIds) {
                    day.files.append(pageDay.files);
                    continue;
                }
                // Only the ids the day held before this merge count; repeats inside the page are kept.
                QSet<qint64> known;
                // A set of ids keeps the check cheap for a day with many files. It is filled once
                // and not extended in the loop below.
                known.reserve(day.files.size());
                for (const MediaFilePtr& file : std::as_const(day.files))
                    known.insert(file->id);
                day.files.reserve(day.files.size() + pageDay.files.size());
                for (const MediaFilePtr& file : pageDay.files)
                    if (!known.contains(file->id))
                        day.files.append(file);
            }
        }
    }
    return result;
}

} // namespace

GalleryTree GalleryTimelineOps::merge(const GalleryTree& existing, const GalleryTree& page) {
    return mergeTrees(existing, page, true);
}

GalleryTree mergeGalleryTree(const GalleryTree& existing, const GalleryTree& page) {
    return mergeTrees(existing, page, false);
}

// Works from the days upwards, keeping two sums per level: files removed, which lower the server's
// total, and files still loaded, which are the floor for it. Example: a day counts 10 files, 3 are
// loaded and 2 of those go, so it ends with a total of 8 and 1 loaded file.
GalleryTree GalleryTimelineOps::removeFilesByIds(const GalleryTree& tree, const QSet<qint64>& ids) {
    // Without ids the tree comes back as it is, including days that have no loaded files; the full
    // pass below would drop those.
    if (ids.isEmpty())
        return tree;
    GalleryTree result;
    result.reserve(tree.size());
    for (const GalleryDataEntity& year : tree) {
        GalleryDataEntity keptYear{year.year, 0, {}};
        qint64 removedInYear = 0;
        qint64 keptInYear = 0;
        keptYear.months.reserve(year.months.size());
        for (const GalleryMonthEntity& month : year.months) {
            GalleryMonthEntity keptMonth{month.month, 0, {}};
            qint64 removedInMonth = 0;
            qint64 keptInMonth = 0;
            keptMonth.days.reserve(month.days.size());
            for (const GalleryDayEntity& day : month.days) {
                qsizetype removed = 0;
                for (const MediaFilePtr& file : day.files)
                    if (ids.contains(file->id))
                        ++removed;
                // Must come before the skip below: a day that vanishes still has to lower the
                // totals of its month and year.
                removedInMonth += removed;
                // Also true for 0 of 0, so a day without loaded files is dropped even when its
                // server count is above zero.
                if (removed == day.files.size())
                    continue;
                GalleryDayEntity keptDay{day.day, day.dayOfWeek, 0, {}};
                if (removed == 0) {
                    keptDay.files = day.files; // shared, not copied
                } else {
                    keptDay.files.reserve(day.files.size() - removed);
                    for (const MediaFilePtr& file : day.files)
                        if (!ids.contains(file->id))
                            keptDay.files.append(file);
                }
                // The server's count less what went; never below what is still loaded.
                keptDay.totalFiles = qMax<qint64>(day.totalFiles - removed, keptDay.files.size());
                keptInMonth += keptDay.files.size();
                keptMonth.days.append(std::move(keptDay));
            }
            // Added before an emptied month is skipped, so its removed files still count for the
            // year. Example: a year of 50 whose one month loses its 4 loaded files and is dropped
            // ends at 46, provided another month keeps it alive.
            removedInYear += removedInMonth;
            if (keptMonth.days.isEmpty())
                continue;
            // The floor matters when the server's count lags behind: a month counted as 2 with 3
            // files loaded and 1 removed gives max(1, 2) = 2.
            keptMonth.totalFiles = qMax(month.totalFiles - removedInMonth, keptInMonth);
            keptInYear += keptInMonth;
            keptYear.months.append(std::move(keptMonth));
        }
        if (keptYear.months.isEmpty())
            continue;
        keptYear.totalFiles = qMax(year.totalFiles - removedInYear, keptInYear);
        result.append(std::move(keptYear));
    }
    return result;
}

// Two passes: count the removed files per day in the tree, then rebuild the skeleton with those
// counts taken off. Ids that the tree does not hold have no known day and change nothing.
GalleryTimelineSkeletonEntity
GalleryTimelineOps::removeFilesFromSkeleton(const GalleryTimelineSkeletonEntity& skeleton,
                                            const GalleryTree& tree, const QSet<qint64>& ids) {
    // Keyed by dayKey, so 3 May 2024 is 20240503 and both passes meet on the same number.
    QHash<int, qint64> removedByDay;
    qint64 removedUndated = 0;
    if (!ids.isEmpty()) {
        for (const GalleryDataEntity& year : tree)
            for (const GalleryMonthEntity& month : year.months)
                for (const GalleryDayEntity& day : month.days) {
                    qint64 count = 0;
                    for (const MediaFilePtr& file : day.files)
                        if (ids.contains(file->id))
                            ++count;
                    if (count == 0)
                        continue;
                    // Year 0 is the tree's group of undated files, whose count belongs to the
                    // skeleton's separate undated entry. For dated files, insert replaces an
                    // earlier value, so each calendar day must occur only once in the tree.
                    if (year.year == 0)
                        removedUndated += count;
                    else
                        removedByDay.insert(dayKey(year.year, month.month, day.day), count);
                }
    }
    // None of the ids was found in the tree, so the skeleton is handed back unchanged and still
    // shared.
    if (removedByDay.isEmpty() && removedUndated == 0)
        return skeleton;

    GalleryTimelineSkeletonEntity result;
    // The totals are carried over as they are; only the undated, day, month and year counts are
    // worked out anew.
    result.totals = skeleton.totals;
    result.undated = skeleton.undated;
    if (result.undated)
        result.undated->totalFiles = qMax<qint64>(0, result.undated->totalFiles - removedUndated);
    for (const GalleryTimelineYearEntity& year : skeleton.years) {
        GalleryTimelineYearEntity keptYear{year.year, 0, {}};
        for (const GalleryTimelineMonthEntity& month : year.months) {
            GalleryTimelineMonthEntity keptMonth{month.month, 0, {}};
            for (const GalleryTimelineDayEntity& day : month.days) {
                // A day without removed files gets 0 from the lookup and keeps its count.
                const qint64 left =
                    day.totalFiles - removedByDay.value(dayKey(year.year, month.month, day.day), 0);
                if (left <= 0)
                    continue;
                keptMonth.days.append(GalleryTimelineDayEntity{day.day, day.dayOfWeek, left});
                // Month and year totals are summed from the days that stay, not lowered from their
                // old values as in removeFilesByIds. Example: days of 5 and 2 files that lose 2
                // each leave one day of 3 and a month total of 3.
                keptMonth.totalFiles += left;
            }
            if (keptMonth.days.isEmpty())
                continue;
            keptYear.totalFiles += keptMonth.totalFiles;
            keptYear.months.append(std::move(keptMonth));
        }
        if (!keptYear.months.isEmpty())
            result.years.append(std::move(keptYear));
    }
    return result;
}

// Counting on from 1 January lets odd values roll over, where building the date directly would
// give an invalid one: month 2, day 30 of 2024 becomes 1 March. startOfDay gives the first moment
// that exists when a clock change skips midnight.
QDateTime GalleryTimelineOps::localMidnight(int year, int month, int day) {
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return date.startOfDay();
}

GalleryTimelineSkeletonEntity
GalleryTimelineOps::clampSkeletonToDateRange(const GalleryTimelineSkeletonEntity& skeleton,
                                             const std::optional<QDateTime>& start,
                                             const std::optional<QDateTime>& end) {
    // With no bound the undated count survives. As soon as one end is given, the result is built
    // without it, since undated files lie in no range.
    if (!start && !end)
        return skeleton;
    GalleryTimelineSkeletonEntity result;
    result.totals = skeleton.totals;
    for (const GalleryTimelineYearEntity& year : skeleton.years) {
        GalleryTimelineYearEntity keptYear{year.year, 0, {}};
        for (const GalleryTimelineMonthEntity& month : year.months) {
            GalleryTimelineMonthEntity keptMonth{month.month, 0, {}};
            for (const GalleryTimelineDayEntity& day : month.days) {
                // A day is judged by its midnight alone. An end at any time of a day therefore
                // includes that day, while a start later than midnight leaves its own day out.
                const QDateTime date = localMidnight(year.year, month.month, day.day);
                if (start && date < *start)
                    continue;
                if (end && date > *end)
                    continue;
                keptMonth.days.append(day);
                // Totals are rebuilt from the kept days, so a month cut in half by the range shows
                // only the files inside it.
                keptMonth.totalFiles += day.totalFiles;
            }
            if (keptMonth.days.isEmpty())
                continue;
            keptYear.totalFiles += keptMonth.totalFiles;
            keptYear.months.append(std::move(keptMonth));
        }
        if (!keptYear.months.isEmpty())
            result.years.append(std::move(keptYear));
    }
    return result;
}

// Keeps every group, total and position and replaces only the file pointers. The result of fn is
// stored unchecked, and the other operations read file->id directly, so fn must not return null.
GalleryTree GalleryTimelineOps::mapFiles(const GalleryTree& tree,
                                         const std::function<MediaFilePtr(const MediaFilePtr&)>& fn) {
    GalleryTree result;
    result.reserve(tree.size());
    for (const GalleryDataEntity& year : tree) {
        GalleryDataEntity newYear{year.year, year.totalFiles, {}};
        newYear.months.reserve(year.months.size());
        for (const GalleryMonthEntity& month : year.months) {
            GalleryMonthEntity newMonth{month.month, month.totalFiles, {}};
            newMonth.days.reserve(month.days.size());
            for (const GalleryDayEntity& day : month.days) {
                GalleryDayEntity newDay{day.day, day.dayOfWeek, day.totalFiles, {}};
                newDay.files.reserve(day.files.size());
                for (const MediaFilePtr& file : day.files)
                    newDay.files.append(fn(file));
                newMonth.days.append(std::move(newDay));
            }
            newYear.months.append(std::move(newMonth));
        }
        result.append(std::move(newYear));
    }
    return result;
}

// Writes both flags onto each file that has an entry, so an entry must carry the full state and
// not just the flag that changed.
GalleryTree GalleryTimelineOps::applyFlags(const GalleryTree& tree,
                                           const QHash<qint64, MediaFlagEntity>& flags) {
    return mapFiles(tree, [&](const MediaFilePtr& file) -> MediaFilePtr {
        const auto it = flags.constFind(file->id);
        // Giving back the same pointer keeps untouched records shared between the old and the new
        // tree; only changed files cost a new record.
        if (it == flags.constEnd())
            return file;
        MediaFileEntity::Changes changes;
        changes.isFavorite = it->isFavorite;
        changes.isHidden = it->isHidden;
        return file->copyWith(changes);
    });
}

GalleryTree GalleryTimelineOps::applyEdits(const GalleryTree& tree,
                                           const QHash<qint64, MediaFilePtr>& edited) {
    return mapFiles(tree, [&](const MediaFilePtr& file) -> MediaFilePtr {
        const auto it = edited.constFind(file->id);
        // A null entry counts as no edit. The end test has to come first, because the iterator may
        // not be read at the end.
        if (it == edited.constEnd() || !*it)
            return file;
        const MediaFileEntity& edit = **it;
        MediaFileEntity::Changes changes;
        // Thumbnail and file URL are always there; the photo rendition may be absent.
        changes.thumbUrl = edit.thumbUrl.text();
        changes.fileUrl = edit.fileUrl.text();
        // Left unset when the edit has no photo rendition, and copyWith then keeps the one the
        // file had. Flags, sizes and the other fields also stay as they are in the tree.
        if (edit.photoUrl)
            changes.photoUrl = *edit.photoUrl;
        return file->copyWith(changes);
    });
}

// Rebuilds the query with each name once, then sets the version. Example: a=1&v=3&a=2 with version
// 7 becomes a=2&v=7.
QString GalleryTimelineOps::withCacheBust(const QString& url, qint64 version) {
    if (url.isEmpty())
        return url;
    QUrl parsed(url);
    const QUrlQuery query(parsed);
    QList<QPair<QString, QString>> items;
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        const qsizetype existing =
            indexWhere(items, [&](const QPair<QString, QString>& p) { return p.first == item.first; });
        if (existing >= 0)
            items[existing].second = item.second; // a repeated name keeps one value, in its first place
        else
            items.append(item);
    }
    const QString v = QString::number(version);
    const qsizetype vi =
        indexWhere(items, [](const QPair<QString, QString>& p) { return p.first == QLatin1String("v"); });
    // An existing v is overwritten where it stands, so repeated calls do not lengthen the URL.
    if (vi >= 0)
        items[vi].second = v;
    else
        items.append({QStringLiteral("v"), v});
    QUrlQuery rebuilt;
    rebuilt.setQueryItems(items);
    parsed.setQuery(rebuilt);
    return parsed.toString();
}

// A plain scan without an index: an id that is not loaded costs a pass over every file in the
// tree.
MediaFilePtr GalleryTimelineOps::findFileById(const GalleryTree& tree, qint64 id) {
    for (const GalleryDataEntity& year : tree)
        for (const GalleryMonthEntity& month : year.months)
            for (const GalleryDayEntity& day : month.days)
                for (const MediaFilePtr& file : day.files)
                    if (file->id == id)
                        return file;
    return nullptr;
}
