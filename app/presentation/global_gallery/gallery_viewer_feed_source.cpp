/*
 * Finds the files next to an anchor file so that the viewer can page on past the tapped day. The
 * delegate's two callbacks lead through walk(), which picks skeletonWalk() when the state has a
 * timeline skeleton in use and pageWalk() otherwise. Both look in the loaded tree first and ask
 * the bloc to load more only when it holds nothing further that way. An empty list means the end
 * and nullopt means no answer, so the two must not be swapped.
 */
#include "presentation/global_gallery/gallery_viewer_feed_source.h"

#include "domain/global_gallery/gallery_timeline_ops.h"
#include "presentation/global_gallery/global_gallery_bloc.h"

#include <QDate>

namespace {
using Answer = std::optional<MediaFileList>;

// Keeps the order of the tree, so neighbours in the result are neighbours in the gallery, even
// across days and months.
MediaFileList flatten(const GalleryTree& tree) {
    MediaFileList out;
    for (const auto& year : tree)
        for (const auto& month : year.months)
            for (const auto& day : month.days)
                out.append(day.files);
    return out;
}

// A linear search that reads every entry up to the match, so the list must hold no null pointers.
// The caller has to test for -1 before using the result with mid().
qsizetype indexOfId(const MediaFileList& files, qint64 id) {
    for (qsizetype i = 0; i < files.size(); ++i)
        if (files.at(i)->id == id)
            return i;
    return -1;
}

// Where a file lies in the loaded tree: its month (year × 100 + month, 0 undated), that month's
// loaded files and its place among them.
struct MonthLocation {
    int monthKey = 0;
    // Set from year 0 alone, whatever the month number is.
    bool isUndated = false;
    MediaFileList files;
    qsizetype index = -1;
};

std::optional<MonthLocation> locate(const GalleryTree& tree, qint64 id) {
    for (const auto& year : tree)
        for (const auto& month : year.months) {
            // The month's days are joined before the search, so the index counts across them: with
            // days of 3 and 4 files, the second file of the second day gets index 4.
            MediaFileList files;
            for (const auto& day : month.days)
                files.append(day.files);
            const qsizetype index = indexOfId(files, id);
            if (index >= 0)
                return MonthLocation{year.year * 100 + month.month, year.year == 0, files, index};
        }
    return std::nullopt;
}

// Splits the key that locate() builds: 202405 gives year 2024 (202405 / 100) and month 5 (202405 %
// 100). A month that is not in the tree gives an empty list.
MediaFileList monthFiles(const GalleryTree& tree, int monthKey) {
    MediaFileList out;
    for (const auto& year : tree) {
        if (year.year != monthKey / 100)
            continue;
        for (const auto& month : year.months)
            if (month.month == monthKey % 100)
                for (const auto& day : month.days)
                    out.append(day.files);
    }
    return out;
}

MediaFileList undatedFiles(const GalleryTree& tree) {
    MediaFileList out;
    for (const auto& year : tree)
        if (year.year == 0)
            for (const auto& month : year.months)
                for (const auto& day : month.days)
                    out.append(day.files);
    return out;
}

// The walk steps through these keys by position, so the skeleton's own order decides which month
// comes next.
QList<int> skeletonMonthKeys(const GalleryTimelineSkeletonEntity& skeleton) {
    QList<int> keys;
    for (const auto& year : skeleton.years)
        for (const auto& month : year.months)
            keys.append(year.year * 100 + month.month);
    return keys;
}

// Has to be asked again after each wait, since the bloc can be destroyed, closed or reloading by
// then. The pointer is tested first because the other two tests go through it.
bool loaded(const QPointer<GlobalGalleryBloc>& bloc) {
    return bloc && !bloc->isClosed() && bloc->state().isLoaded();
}

// The flag alone is not enough: skeletonWalk() dereferences the optional without testing it.
bool useSkeleton(const GlobalGalleryLoaded& s) {
    return s.useSkeleton && s.skeleton.has_value();
}

QCoro::Task<Answer> pageWalk(QPointer<GlobalGalleryBloc> bloc, MediaFilePtr anchor, bool forward) {
    MediaFileList files = flatten(bloc->state().loaded.items);
    qsizetype index = indexOfId(files, anchor->id);
    if (index < 0)
        co_return std::nullopt;
    // Backward needs no load here, because pages are only added after the loaded ones. For files
    // a, b, c and anchor b this gives a; for anchor a it gives an empty list, the certain start.
    if (!forward)
        co_return files.mid(0, index);
    if (index + 1 < files.size())
        co_return files.mid(index + 1);
    {
        // This reference only picks the load and is not read after the wait, when the state may
        // have been replaced. Dated pages come first, and undated ones once those are used up.
        const GlobalGalleryLoaded& s = bloc->state().loaded;
        if (s.hasReachedMax && s.undatedReachedMax)
            co_return MediaFileList{};
        if (s.hasReachedMax) {
            auto wait = bloc->loadNextUndatedAndWait();
            co_await wait;
        } else {
            auto wait = bloc->loadNextPageAndWait();
            co_await wait;
        }
    }
    if (!loaded(bloc))
        co_return std::nullopt;
    const GlobalGalleryLoaded& s = bloc->state().loaded;
    files = flatten(s.items);
    // The anchor's old index is worthless after the wait, as the tree may have gained or lost
    // files before it.
    index = indexOfId(files, anchor->id);
    if (index < 0)
        co_return std::nullopt;
    if (index + 1 < files.size())
        co_return files.mid(index + 1);
    // Both sections must be used up before this counts as the end. If the load brought nothing and
    // more may remain, the answer is nullopt, so that a failed load is not taken for the end.
    if (s.hasReachedMax && s.undatedReachedMax)
        co_return MediaFileList{};
    co_return std::nullopt;
}

// Into the undated section from the last dated month (entering), or on from an undated file.
QCoro::Task<Answer> undatedForward(QPointer<GlobalGalleryBloc> bloc, std::optional<qint64> fromId) {
    if (!loaded(bloc))
        co_return std::nullopt;
    // Without a start file the whole undated section is the answer, loaded files first and a
    // request only if there are none.
    if (!fromId) {
        const MediaFileList already = undatedFiles(bloc->state().loaded.items);
        if (!already.isEmpty())
            co_return already;
        if (bloc->state().loaded.undatedReachedMax)
            co_return MediaFileList{};
        auto wait = bloc->loadNextUndatedAndWait();
        co_await wait;
        if (!loaded(bloc))
            co_return std::nullopt;
        const MediaFileList files = undatedFiles(bloc->state().loaded.items);
        if (!files.isEmpty())
            co_return files;
        if (bloc->state().loaded.undatedReachedMax)
            co_return MediaFileList{};
        co_return std::nullopt;
    }
    // skeletonWalk() has already found nothing after this file in its loaded month, so the next
    // undated page is requested before looking again.
    if (!bloc->state().loaded.undatedReachedMax) {
        auto wait = bloc->loadNextUndatedAndWait();
        co_await wait;
        if (!loaded(bloc))
            co_return std::nullopt;
    }
    const MediaFileList files = undatedFiles(bloc->state().loaded.items);
    const qsizetype index = indexOfId(files, *fromId);
    if (index < 0)
        co_return std::nullopt;
    if (index + 1 < files.size())
        co_return files.mid(index + 1);
    if (bloc->state().loaded.undatedReachedMax)
        co_return MediaFileList{};
    co_return std::nullopt;
}

QCoro::Task<Answer> skeletonWalk(QPointer<GlobalGalleryBloc> bloc, MediaFilePtr anchor, bool forward) {
    const std::optional<MonthLocation> at = locate(bloc->state().loaded.items, anchor->id);
    if (!at)
        co_return std::nullopt;
    // The rest of the anchor's own month is given before another month is touched. In a month of 5
    // files with the anchor at index 2, forward gives indexes 3 and 4, backward 0 and 1.
    if (forward && at->index + 1 < at->files.size())
        co_return at->files.mid(at->index + 1);
    if (!forward && at->index > 0)
        co_return at->files.mid(0, at->index);

    // The skeleton is read only before the first wait. The keys and the count are copies, so the
    // loop below keeps working if a reload replaces the skeleton.
    const GalleryTimelineSkeletonEntity& skeleton = *bloc->state().loaded.skeleton;
    const QList<int> keys = skeletonMonthKeys(skeleton);
    const qint64 undatedCount = skeleton.undated ? skeleton.undated->totalFiles : 0;
    qsizetype position = 0;
    if (at->isUndated) {
        if (forward) {
            auto walk = undatedForward(bloc, anchor->id);
            co_return co_await walk;
        }
        position = keys.size(); // the first step back reaches the last dated month
    } else {
        // With keys 202406, 202405, 202403 and an anchor in 202405 the position is 1, so forward
        // goes to 202403 and backward to 202406.
        position = keys.indexOf(at->monthKey);
        if (position < 0)
            co_return std::nullopt;
        if (forward && position == keys.size() - 1 && undatedCount > 0) {
            auto walk = undatedForward(bloc, std::nullopt);
            co_return co_await walk;
        }
    }
    for (;;) {
        position += forward ? 1 : -1;
        if (position < 0 || position >= keys.size())
            co_return MediaFileList{};
        const int key = keys.at(position);
        const QDate first(key / 100, key % 100, 1);
        const QDateTime from = GalleryTimelineOps::localMidnight(first.year(), first.month(), 1);
        const QDateTime to = GalleryTimelineOps::localMidnight(first.year(), first.month(), first.daysInMonth());
        const QString keyText = QString::number(key);
        auto wait = bloc->loadRangeAndWait(from, keyText, to);
        co_await wait;
        // A loaded state does not prove that this month arrived. Without the second test a failed
        // load would look like a month emptied by the filter and be skipped silently.
        if (!loaded(bloc) || !bloc->isMonthLoaded(keyText))
            co_return std::nullopt;
        const MediaFileList files = monthFiles(bloc->state().loaded.items, key);
        if (!files.isEmpty())
            co_return files;
        // A month the filter empties: on to the next one in the same direction.
    }
}

QCoro::Task<Answer> walk(QPointer<GlobalGalleryBloc> bloc, MediaFilePtr anchor, bool forward) {
    if (!anchor || !loaded(bloc))
        co_return std::nullopt;
    if (useSkeleton(bloc->state().loaded)) {
        auto task = skeletonWalk(bloc, anchor, forward);
        co_return co_await task;
    }
    auto task = pageWalk(bloc, anchor, forward);
    co_return co_await task;
}
} // namespace

QCoro::Task<std::optional<MediaFileList>> GalleryViewerFeedSource::loadAfter(QPointer<GlobalGalleryBloc> bloc,
                                                                             MediaFilePtr anchor) {
    auto task = walk(bloc, anchor, true);
    co_return co_await task;
}

QCoro::Task<std::optional<MediaFileList>> GalleryViewerFeedSource::loadBefore(QPointer<GlobalGalleryBloc> bloc,
                                                                              MediaFilePtr anchor) {
    auto task = walk(bloc, anchor, false);
    co_return co_await task;
}

MediaViewerFeedDelegate GalleryViewerFeedSource::delegate() const {
    MediaViewerFeedDelegate d;
    // The callbacks hold this copy and not the source object, so they stay usable after the source
    // is gone and see null once the bloc is destroyed.
    const QPointer<GlobalGalleryBloc> bloc = m_bloc;
    // Plain lambdas: the coroutine frames hold copies of their arguments, never the lambda.
    d.loadAfter = [bloc](MediaFilePtr anchor) { return loadAfter(bloc, std::move(anchor)); };
    d.loadBefore = [bloc](MediaFilePtr anchor) { return loadBefore(bloc, std::move(anchor)); };
    return d;
}
