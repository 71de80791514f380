// Merges 500 gallery pages of 200 files into one tree (100,000 files, newest first, pages cutting days
// in two as the server's paging does), then removes 10,000 files. Prints the time per merged page and
// the peak memory.
#include "domain/global_gallery/gallery_timeline_ops.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kPages = 500;
constexpr int kPerPage = 200;
constexpr int kFilesPerDay = 73; // not a divisor of the page size, so pages overlap days

// Everything varies with the id alone, so the same id gives an equal file on every run. The hash
// is the id in hex, padded with zeros to 64 characters, and every tenth id is a video.
MediaFilePtr makeFile(qint64 id) {
    auto f = std::make_shared<MediaFileEntity>();
    f->id = id;
    f->fileHash = QStringLiteral("%1").arg(id, 64, 16, QLatin1Char('0'));
    f->fileType = id % 10 == 0 ? QStringLiteral("video") : QStringLiteral("image");
    f->width = 4000;
    f->height = 3000;
    f->thumbUrl = QStringLiteral("https://h.example/media/%1/thumb").arg(id);
    f->fileUrl = QStringLiteral("https://h.example/media/%1/file").arg(id);
    f->photoUrl = QStringLiteral("https://h.example/media/%1/photo").arg(id);
    return f;
}

// One page as the server answers it: the files of positions [first, first + count) in newest-first order.
GalleryTree makePage(qint64 first, int count) {
    GalleryTree page;
    const QDate newest(2026, 12, 31);
    for (qint64 pos = first; pos < first + count; ++pos) {
        // Integer division puts 73 positions on each day: 0 to 72 fall on 31 December, 73 to 145
        // on the 30th. The first page ends at position 199 and the second starts at 200, both on
        // the 29th, so that day is split 54 to 19 and merge has to join it.
        const QDate date = newest.addDays(-(pos / kFilesPerDay));
        // Dates only go back as pos grows, so comparing with the last node is enough to tell
        // whether a new one is due. The emptiness checks come first because last() needs an
        // element, also in a year or month just appended.
        if (page.isEmpty() || page.last().year != date.year())
            page.append(GalleryDataEntity{date.year(), 99999, {}});
        auto& months = page.last().months;
        if (months.isEmpty() || months.last().month != date.month())
            months.append(GalleryMonthEntity{date.month(), 9999, {}});
        auto& days = months.last().days;
        if (days.isEmpty() || days.last().day != date.day())
            days.append(GalleryDayEntity{date.day(), QString::number(date.dayOfWeek()), kFilesPerDay, {}});
        // Ids run from 1 without gaps; the removal in main draws its ids from that range.
        days.last().files.append(makeFile(pos + 1));
    }
    return page;
}

// Counts the entries in the day lists, so a file merged in twice would raise the total.
qint64 countFiles(const GalleryTree& tree) {
    qint64 n = 0;
    for (const auto& y : tree)
        for (const auto& m : y.months)
            for (const auto& d : m.days)
                n += d.files.size();
    return n;
}

double ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using Clock = std::chrono::steady_clock;

    // All pages are built before any timing, so only merging is measured. They stay alive to the
    // end and count towards the peak memory.
    std::vector<GalleryTree> pages;
    pages.reserve(kPages);
    for (int p = 0; p < kPages; ++p)
        pages.push_back(makePage(qint64(p) * kPerPage, kPerPage));

    GalleryTree tree;
    std::vector<double> perPage;
    perPage.reserve(kPages);
    for (const auto& page : pages) {
        const auto start = Clock::now();
        tree = GalleryTimelineOps::merge(tree, page);
        perPage.push_back(ms(Clock::now() - start));
    }
    const qint64 total = countFiles(tree);

    // A page merged again into the full tree (every id already known).
    std::vector<double> atFull;
    // Cycles through pages 0, 50, up to 450, twenty times each (i = 13 gives page 150). The result
    // is dropped, so every round starts from the same full tree.
    for (int i = 0; i < 200; ++i) {
        const auto start = Clock::now();
        const GalleryTree merged = GalleryTimelineOps::merge(tree, pages[i % 10 * 50]);
        atFull.push_back(ms(Clock::now() - start));
    }

    // The fixed seed removes the same ids on every run.
    std::mt19937_64 rng(42);
    QSet<qint64> remove;
    remove.reserve(10000);
    // The set ignores repeats, so this draws until 10,000 distinct ids are in; total must be at
    // least that or the loop never ends.
    while (remove.size() < 10000)
        remove.insert(qint64(rng() % total) + 1);
    const auto removeStart = Clock::now();
    const GalleryTree after = GalleryTimelineOps::removeFilesByIds(tree, remove);
    const double removeMs = ms(Clock::now() - removeStart);

    const double sum = std::accumulate(perPage.begin(), perPage.end(), 0.0);
    const double mean = sum / perPage.size();
    // Sorting gives the median at the middle index and the maximum at the back, but loses the page
    // order.
    std::sort(perPage.begin(), perPage.end());
    std::sort(atFull.begin(), atFull.end());
    // Linux reports ru_maxrss in KiB, hence the division by 1024 for MiB below.
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("files=%lld after_remove=%lld years=%lld\n", static_cast<long long>(total),
                static_cast<long long>(countFiles(after)), static_cast<long long>(tree.size()));
    std::printf("merge per page: mean %.4f ms, median %.4f ms, max %.4f ms; at 100k files median %.4f ms\n",
                mean, perPage[perPage.size() / 2], perPage.back(), atFull[atFull.size() / 2]);
    std::printf("remove 10000: %.3f ms, peak rss %ld KiB\n", removeMs, usage.ru_maxrss);
    std::printf("RESULT name=tree_merge_page value=%.4f unit=ms\n", mean);
    std::printf("RESULT name=tree_merge_page_at_full value=%.4f unit=ms\n", atFull[atFull.size() / 2]);
    std::printf("RESULT name=tree_remove_10000 value=%.3f unit=ms\n", removeMs);
    std::printf("RESULT name=tree_peak_rss value=%.1f unit=MiB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
