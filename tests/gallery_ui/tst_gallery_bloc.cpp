#include "async_test.h"
#include "gallery_standin_harness.h"

#include "core/services/appearance_config_service.h"
#include "domain/global_gallery/gallery_timeline_ops.h"
#include "fake_gallery_category_cache_store.h"
#include "fakes.h"
#include "presentation/global_gallery/gallery_timeline_model.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Upper limit in milliseconds for the polling waits. They end as soon as their condition holds, so
// a large value costs time only when a test fails.
constexpr int kWait = 10000;
// Fixed, not today's date, so that the tests can name months literally: 202406 is the newest month
// of the generated records.
const QDate kNewest(2024, 6, 30);

// Being a set, the result drops repeats. A size check therefore also proves that pages do not
// overlap: two pages of 100 sharing one file would give 199.
QSet<qint64> idsIn(const GalleryTree& tree) {
    QSet<qint64> ids;
    for (const auto& y : tree)
        for (const auto& m : y.months)
            for (const auto& d : m.days)
                for (const auto& f : d.files)
                    ids.insert(f->id);
    return ids;
}

// Empty both when the month is not in the tree and when it is there without files, so it serves as
// the check that a failed month left nothing behind.
QSet<qint64> monthIds(const GalleryTree& tree, int year, int month) {
    QSet<qint64> ids;
    for (const auto& y : tree)
        for (const auto& m : y.months)
            if (y.year == year && m.month == month)
                for (const auto& d : m.days)
                    for (const auto& f : d.files)
                        ids.insert(f->id);
    return ids;
}

MediaFileList filesIn(const GalleryTree& tree) {
    MediaFileList files;
    for (const auto& y : tree)
        for (const auto& m : y.months)
            for (const auto& d : m.days)
                files.append(d.files);
    return files;
}

// Hidden records are included, so this is the full set a space may show from, not the set a
// default filter shows.
QSet<qint64> spaceIds(StandinGalleryStore& store, qint64 family) {
    QSet<qint64> ids;
    for (const auto& r : store.space(family))
        ids.insert(r.id);
    return ids;
}

// Dated month requests to a path (the undated pages go to the same endpoint).
int monthRequests(StandinServer& server, const QString& path, const QString& from = {}) {
    // Counts requests as they reached the server, whatever the answer was: a month that fails once
    // and then loads counts as 2.
    int n = 0;
    for (const StandinRequest& r : server.requestsTo(path)) {
        const QJsonObject body = r.object();
        if (body.value(QStringLiteral("undated")).toBool() || !body.contains(QStringLiteral("date_from")))
            continue;
        // An empty start date counts every month; otherwise the text must match exactly, such as
        // 2024-03-01.
        if (!from.isEmpty() && body.value(QStringLiteral("date_from")).toString() != from)
            continue;
        ++n;
    }
    return n;
}

// Noon UTC keeps the calendar day the same in local time for offsets from -12:00 up to just under
// +12:00.
qint64 shotAt(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
}
} // namespace

class TestGalleryBloc : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so request counts and
    // arranged faults do not carry over. Space 0 is the personal one; family 7 must be joined for
    // the tests that switch to it.
    void init() {
        h = std::make_unique<GalleryStandinHarness>();
        h->store().generate(0, 2000, kNewest, 2, 1);
        h->joinFamily(7);
        h->store().generate(7, 600, kNewest, 2, 9);
    }
    // Runs after the test function has returned, so the bloc, a local there, is destroyed before
    // the server and the API it was built on.
    void cleanup() { h.reset(); }

    void startsDesktopWithSkeletonAndStatistics() {
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        const auto& s = bloc.state().loaded;
        // The timeline has no next list page to ask for, since its months load by key. In list
        // mode the same flag is still false after page one.
        QVERIFY(s.hasReachedMax);
        QCOMPARE(s.skeleton->years.first().year, 2024);
        QCOMPARE(s.skeleton->years.first().months.first().month, 6);
        // The statistics leave hidden files out, so the expected total is counted from the store
        // the same way. The bloc gives totals as text, hence the comparison of strings.
        qint64 visible = 0;
        for (const auto& r : h->store().space(0))
            visible += r.hidden ? 0 : 1;
        QCOMPARE(bloc.totalFiles(), QString::number(visible));
    }

    // A month of the personal space that answers after the switch to a family is dropped.
    void scopeSwitchDropsLateMonthOfThePreviousSpace() {
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.state().loaded.isUndatedLoading, kWait);

        // Set only after the undated pages are in, so that the delay falls on the months asked for
        // next.
        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.delayMs = 700});
        // Two months on purpose: 202406 is asked for again in the family, where a late answer
        // could mix in, while 202405 is not, so a late answer would show as a month loaded without
        // being asked for.
        bloc.requestVisibleMonths({QStringLiteral("202406"), QStringLiteral("202405")});
        // The switch must come after both requests have reached the server, or there might be no
        // late answer to drop.
        QTRY_VERIFY_WITH_TIMEOUT(monthRequests(*h->server, QStringLiteral("/gallery/list")) >= 2, kWait);

        bloc.workspaceChanged(7);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        bloc.requestVisibleMonths({QStringLiteral("202406")});
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(QStringLiteral("202406")), kWait);
        // Let the late personal answers arrive.
        QTest::qWait(1200);

        const QSet<qint64> shown = idsIn(bloc.state().loaded.items);
        QVERIFY(!shown.isEmpty());
        // Both checks rest on the store giving the two spaces different ids: nothing shown is
        // personal and everything shown belongs to the family.
        QVERIFY(shown.intersects(spaceIds(h->store(), 0)) == false);
        QVERIFY(spaceIds(h->store(), 7).contains(shown));
        QVERIFY(!bloc.isMonthLoaded(QStringLiteral("202405")));
        QCOMPARE(bloc.familyId(), std::optional<qint64>(7));
    }

    // A month asked for with "include hidden" that answers after the switch is turned off again.
    void hiddenFilesOfAnOlderFilterAreDropped() {
        // Makes sure June 2024 has hidden files. Without them the last check could pass simply
        // because there was nothing hidden to leak.
        for (int i = 0; i < 5; ++i) {
            StandinMediaRecord r;
            r.shotAtSecs = shotAt(2024, 6, 15);
            r.hidden = true;
            h->store().addMedia(0, r);
        }
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);

        GalleryFilterModel withHidden = bloc.state().loaded.activeFilter;
        withHidden.includeHidden = true;
        bloc.applyFilter(withHidden);
        // The skeleton from before the filter could meet the last two conditions by itself; the
        // generation asks for progress beyond the start as well.
        QTRY_VERIFY_WITH_TIMEOUT(bloc.generation() > 3 && !bloc.isSkeletonLoading() && bloc.hasSkeleton(),
                                 kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.state().loaded.isUndatedLoading, kWait);

        // Only one answer is slow, and it must be the month with hidden files. The later request
        // for the same month is answered without delay, so the older answer arrives last, which is
        // the order under test.
        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.delayMs = 700, .times = 1});
        bloc.requestVisibleMonths({QStringLiteral("202406")});
        QTRY_VERIFY_WITH_TIMEOUT(monthRequests(*h->server, QStringLiteral("/gallery/list")) >= 1, kWait);

        GalleryFilterModel withoutHidden = withHidden;
        withoutHidden.includeHidden = false;
        // Read before the filter is applied, as the wait below needs an exact distance: from 5 it
        // ends at 7, not at 6, where the filter has counted but the new skeleton has not.
        const quint64 before = bloc.generation();
        bloc.applyFilter(withoutHidden);
        // The filter, then the skeleton after the refreshed statistics.
        QTRY_VERIFY_WITH_TIMEOUT(bloc.generation() == before + 2 && !bloc.isSkeletonLoading() &&
                                     !bloc.state().loaded.isUndatedLoading,
                                 kWait);
        bloc.requestVisibleMonths({QStringLiteral("202406")});
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(QStringLiteral("202406")), kWait);
        // Longer than the 700 ms delay, so the older answer has had its chance to spoil the month.
        QTest::qWait(1000);

        const MediaFileList files = filesIn(bloc.state().loaded.items);
        QVERIFY(!files.isEmpty());
        for (const auto& f : files)
            QVERIFY2(!f->isHidden, qPrintable(QString::number(f->id)));
        QVERIFY(!bloc.state().loaded.activeFilter.includeHidden);
    }

    void statisticsFailureDoesNotStopTheGallery() {
        h->server->setFault(QStringLiteral("/gallery/statistics"), StandinFault{.status = 503});
        GlobalGalleryBloc bloc(h->deps());
        QSignalSpy failures(&bloc, &GlobalGalleryBloc::failureShown);
        // The failure is a passing state that polling could miss, so every announced state is
        // recorded in order, starting before the bloc does.
        QList<int> kinds;
        connect(&bloc, &GlobalGalleryBloc::stateChanged, this, [&] { kinds << bloc.kindNumber(); });
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        QVERIFY(bloc.isLoaded());
        QVERIFY(!bloc.isLoading());
        // Totals nobody gave show no figure (not "0").
        QVERIFY(bloc.totalFiles().isEmpty());
        QVERIFY(!bloc.hasTotals());
        // The failure was announced once, with its message for the notice, and a loaded state followed.
        QCOMPARE(kinds.count(int(GlobalGalleryStateKind::failure)), 1);
        // The state straight after the failure must be the loaded one, or the view would stay on
        // the failure. Using value() gives 0 instead of an assertion when no state followed.
        const qsizetype failedAt = kinds.indexOf(int(GlobalGalleryStateKind::failure));
        QCOMPARE(kinds.value(failedAt + 1), int(GlobalGalleryStateKind::loaded));
        QCOMPARE(failures.count(), 1);
        QVERIFY(!failures.first().first().toString().isEmpty());
        bloc.requestVisibleMonths({QStringLiteral("202406")});
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(QStringLiteral("202406")), kWait);
    }

    // ---- list mode ----

    void listModeLoadsTheFirstPageThenTheNext() {
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, false);
        // The pagination is missing until the first page has been read, so it tells a finished
        // first page from a list that is merely not loading.
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isLoaded() && !bloc.isLoading() && bloc.state().loaded.pagination, kWait);
        const auto& first = bloc.state().loaded;
        QCOMPARE(first.pagination->current, 1);
        QVERIFY(!first.hasReachedMax);
        // Taken as a set before the next page loads, so the comparison at the end does not depend
        // on how the state changes meanwhile.
        const QSet<qint64> page1 = idsIn(first.items);
        QCOMPARE(page1.size(), 100);
        await(bloc.loadNextPageAndWait());
        const auto& second = bloc.state().loaded;
        QCOMPARE(second.pagination->current, 2);
        QVERIFY(!second.isNextPageLoading);
        const QSet<qint64> both = idsIn(second.items);
        QCOMPARE(both.size(), 200);
        QVERIFY(both.contains(page1));
    }

    // A reload whose first page fails brings back the list from before it: items, type and paging.
    void failedListReloadRestoresTheListBefore() {
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, false);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isLoaded() && !bloc.isLoading() && bloc.state().loaded.pagination, kWait);
        // With two pages loaded, the restore has to bring back 200 files and page 2. A restore of
        // just the first page would go unnoticed if only one had been loaded.
        await(bloc.loadNextPageAndWait());
        const QSet<qint64> before = idsIn(bloc.state().loaded.items);
        QCOMPARE(before.size(), 200);
        QSignalSpy failures(&bloc, &GlobalGalleryBloc::failureShown);
        // One failed answer is enough here: unlike a month, the first list page is not asked for a
        // second time by itself.
        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.status = 503, .times = 1});
        bloc.reload(int(GalleryMediaType::video));
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.isLoading(), kWait);
        QCOMPARE(failures.count(), 1);
        QVERIFY(bloc.isLoaded());
        const auto& s = bloc.state().loaded;
        // The type must go back along with the items, or the video chip would stand selected over
        // a list of all types.
        QCOMPARE(int(s.mediaType), int(GalleryMediaType::all));
        QCOMPARE(idsIn(s.items), before);
        QCOMPARE(s.pagination->current, 2);
        QVERIFY(!s.hasReachedMax);
    }

    // A reload while a next page is under way: that page's answer is dropped and paging goes on.
    void reloadWhileANextPageLoadsKeepsPaging() {
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, false);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isLoaded() && !bloc.isLoading() && bloc.state().loaded.pagination, kWait);
        // The single delay is meant for the next page, which keeps it under way while the refresh
        // starts.
        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.delayMs = 600, .times = 1});
        bloc.loadNextPage();
        QVERIFY(bloc.state().loaded.isNextPageLoading);
        bloc.refresh();
        // Cleared by the refresh itself, at once. The dropped answer will not clear it later, and
        // a flag left standing could hold back further pages.
        QVERIFY(!bloc.state().loaded.isNextPageLoading);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.isLoading(), kWait);
        // Still page 1: the dropped page must not move the paging on, or the next request would
        // skip a page.
        QCOMPARE(bloc.state().loaded.pagination->current, 1);
        bloc.loadNextPage();
        QTRY_VERIFY_WITH_TIMEOUT(bloc.state().loaded.pagination->current == 2, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.state().loaded.isNextPageLoading, kWait);
        QCOMPARE(idsIn(bloc.state().loaded.items).size(), 200);
    }

    // A media-type chip tapped before the statistics answered: the totals still reach the header.
    void statisticsAnsweringAfterAChipTapAreShown_data() {
        QTest::addColumn<bool>("useSkeleton");
        QTest::newRow("list") << false;
        QTest::newRow("timeline") << true;
    }
    void statisticsAnsweringAfterAChipTapAreShown() {
        QFETCH(bool, useSkeleton);
        qint64 visible = 0;
        for (const auto& r : h->store().space(0))
            visible += r.hidden ? 0 : 1;
        // Set before the start, which asks for the statistics. The chip is then tapped without
        // returning to the event loop, so the totals are sure to answer after it.
        h->server->setFault(QStringLiteral("/gallery/statistics"), StandinFault{.delayMs = 300});
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, useSkeleton);
        bloc.reload(int(GalleryMediaType::video));
        QTRY_COMPARE_WITH_TIMEOUT(bloc.totalFiles(), QString::number(visible), kWait);
        // The totals count all types, yet taking them in must not put the chosen type back to all.
        QCOMPARE(bloc.mediaTypeNumber(), int(GalleryMediaType::video));
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.isLoading() && !bloc.isSkeletonLoading(), kWait);
    }

    // Categories are named in the application's language: a new language loads them again.
    void languageChangeReloadsTheCategories() {
        auto prefs = std::make_shared<MemoryPreferencesStore>();
        auto appearance = std::make_shared<AppearanceConfigServiceImpl>(prefs);
        QVERIFY(appearance->setLanguageCode(QStringLiteral("en")).ok());
        // One scope object goes to both the use case and the bloc, and the test reads it to see
        // which language was loaded last.
        auto scope = std::make_shared<GalleryCategoryScopeMemory>();
        auto repository =
            std::make_shared<GlobalGalleryRepositoryImpl>(h->api, std::make_shared<FakeGalleryCategoryCacheStore>());
        GlobalGalleryBlocDeps deps = h->deps();
        // The language is read through a function at the time of a load, not copied here, so the
        // second load sees "de".
        deps.categories = std::make_shared<LoadGalleryCategoriesUsecase>(
            repository, scope, [appearance] { return appearance->languageCode(); });
        deps.categoryScope = scope;
        deps.appearance = appearance;
        GlobalGalleryBloc bloc(deps);
        const auto categoryRequests = [this] { return h->server->requestsTo(QStringLiteral("/gallery/tags/used")).size(); };
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, false);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.state().loaded.categories.isEmpty(), kWait);
        QCOMPARE(categoryRequests(), 1);
        QCOMPARE(scope->lastRefreshedScope, std::optional<QString>(QStringLiteral("en:me:0")));
        QVERIFY(appearance->setLanguageCode(QStringLiteral("de")).ok());
        QTRY_COMPARE_WITH_TIMEOUT(categoryRequests(), 2, kWait);
        // Waited for separately, because the server logs the request before the bloc can have
        // handled its answer.
        QTRY_COMPARE_WITH_TIMEOUT(scope->lastRefreshedScope, std::optional<QString>(QStringLiteral("de:me:0")), kWait);
    }

    void failedMonthIsAskedForAgain() {
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.state().loaded.isUndatedLoading, kWait);

        // One failed answer: the month is asked once more by itself (after a pause, none here).
        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.status = 503, .times = 1});
        bloc.requestVisibleMonths({QStringLiteral("202405")});
        QVERIFY(bloc.isMonthLoading(QStringLiteral("202405")));
        // The month counts as loading through the failed answer, the pause and the second request,
        // so the end of loading already is the final outcome and needs no further wait.
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.isMonthLoading(QStringLiteral("202405")), kWait);
        QVERIFY(bloc.isMonthLoaded(QStringLiteral("202405")));
        QVERIFY(!bloc.isMonthFailed(QStringLiteral("202405")));
        QVERIFY(!monthIds(bloc.state().loaded.items, 2024, 5).isEmpty());
        // The failed request and its automatic repeat.
        QCOMPARE(monthRequests(*h->server, QStringLiteral("/gallery/list")), 2);

        // Two: it waits, failed, for its retry; scrolling back over it asks nothing.
        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.status = 503, .times = 2});
        bloc.requestVisibleMonths({QStringLiteral("202404")});
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthFailed(QStringLiteral("202404")), kWait);
        QVERIFY(!bloc.isMonthLoaded(QStringLiteral("202404")));
        QVERIFY(monthIds(bloc.state().loaded.items, 2024, 4).isEmpty());
        bloc.requestVisibleMonths({QStringLiteral("202404")});
        QVERIFY(!bloc.isMonthLoading(QStringLiteral("202404")));
        // Two requests from May and two failed ones from April make 4; asking again for the failed
        // month added none. The explicit retry below makes it 5.
        QCOMPARE(monthRequests(*h->server, QStringLiteral("/gallery/list")), 4);
        bloc.retryMonth(QStringLiteral("202404"));
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(QStringLiteral("202404")), kWait);
        QVERIFY(!monthIds(bloc.state().loaded.items, 2024, 4).isEmpty());
        QCOMPARE(monthRequests(*h->server, QStringLiteral("/gallery/list")), 5);
    }

    // A drag across many months: only a few loads at once, and months that left the view are dropped.
    void monthLoadsAreCappedAndOutOfViewMonthsDropped() {
        // Allows three month loads at once.
        GlobalGalleryBloc bloc(h->deps(3));
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.state().loaded.isUndatedLoading, kWait);

        QStringList all;
        for (const auto& y : bloc.state().loaded.skeleton->years)
            for (const auto& m : y.months)
                all.append(GlobalGalleryBloc::monthKeyText(y.year, m.month));
        QVERIFY(all.size() >= 20);
        int most = 0;
        // Sampled on every state change as well as after each request below, so a load started
        // when another ends is also counted.
        connect(&bloc, &GlobalGalleryBloc::stateChanged, this,
                [&] { most = qMax(most, bloc.runningMonthLoads()); });

        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.delayMs = 300});
        // The view passes over every month, a few at a time.
        for (qsizetype i = 0; i + 2 <= all.size(); i += 2) {
            bloc.requestVisibleMonths(all.mid(i, 2));
            most = qMax(most, bloc.runningMonthLoads());
            QVERIFY(bloc.runningMonthLoads() <= 3);
        }
        // Covers the last key when the number of months is odd: with 25 keys the loop stops after
        // index 23, and this takes 23 and 24.
        const QStringList last = all.mid(all.size() - 2);
        bloc.requestVisibleMonths(last);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(last.at(0)) && bloc.isMonthLoaded(last.at(1)), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.runningMonthLoads() == 0, kWait);
        QVERIFY(most <= 3);
        // The passes do not wait for answers, so the first three months take the three places and
        // the others leave the view unsent. Those 3 and the final 2 make at most 5.
        QVERIFY2(monthRequests(*h->server, QStringLiteral("/gallery/list")) <= 5,
                 qPrintable(QString::number(monthRequests(*h->server, QStringLiteral("/gallery/list")))));
    }

    // The video chip: the skeleton reloads for videos, the visible months are asked for at once and
    // the counts stay those of the statistics.
    void mediaTypeReloadsSkeletonAndVisibleMonths() {
        GlobalGalleryBloc bloc(h->deps());
        // Declared after the bloc, so it is destroyed first and does not outlive the bloc it
        // points to.
        GalleryTimelineModel model;
        model.setColumns(5);
        model.setBloc(&bloc);
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        model.setVisibleRange(0, 12);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(QStringLiteral("202406")), kWait);
        const QString allCount = bloc.totalFiles();

        // The skeleton counts only files with a shot date, the statistics count undated ones too,
        // so two expected numbers are needed. A shot time of 0 marks an undated record.
        qint64 datedVideos = 0, videos = 0;
        for (const auto& r : h->store().space(0)) {
            if (r.video && !r.hidden) {
                ++videos;
                datedVideos += r.shotAtSecs != 0 ? 1 : 0;
            }
        }
        bloc.reload(2);
        QCOMPARE(bloc.mediaTypeNumber(), 2);
        // Checked before any wait: the old month is gone at once, so the wait for 202406 below can
        // only be met by a new load.
        QVERIFY(!bloc.isMonthLoaded(QStringLiteral("202406")));
        QTRY_VERIFY_WITH_TIMEOUT(!bloc.isSkeletonLoading(), kWait);
        // No scroll: the model asks for the months in view of the new skeleton.
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(QStringLiteral("202406")), kWait);
        const auto& s = bloc.state().loaded;
        qint64 skeletonTotal = 0;
        for (const auto& y : s.skeleton->years)
            skeletonTotal += y.totalFiles;
        QCOMPARE(skeletonTotal, datedVideos);
        QCOMPARE(bloc.totalVideos(), QString::number(videos));
        QCOMPARE(bloc.totalFiles(), allCount);
        const MediaFileList files = filesIn(s.items);
        QVERIFY(!files.isEmpty());
        // Only dated files must be videos; those without a shot date are let through whatever
        // their type.
        for (const auto& f : files)
            QVERIFY(f->isVideo() || f->shotAt == std::nullopt);
    }

    void twoWaitersForOneMonthShareOneLoad() {
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        const QDateTime from = GalleryTimelineOps::localMidnight(2024, 3, 1);
        const QDateTime to = GalleryTimelineOps::localMidnight(2024, 3, 31);
        // Both calls are made before either is awaited, so the second finds the first one's load
        // still under way and joins it.
        auto first = bloc.loadRangeAndWait(from, QStringLiteral("202403"), to);
        auto second = bloc.loadRangeAndWait(from, QStringLiteral("202403"), to);
        await(std::move(first));
        await(std::move(second));
        QVERIFY(bloc.isMonthLoaded(QStringLiteral("202403")));
        QCOMPARE(monthRequests(*h->server, QStringLiteral("/gallery/list"), QStringLiteral("2024-03-01")), 1);
        // The month is loaded by now, so this wait ends without another request and the count
        // stays at 1.
        auto third = bloc.loadRangeAndWait(from, QStringLiteral("202403"), to);
        await(std::move(third));
        QCOMPARE(monthRequests(*h->server, QStringLiteral("/gallery/list"), QStringLiteral("2024-03-01")), 1);
    }

    // Closing ends a month's waiters at once, long before the slow answer arrives.
    void closingReleasesMonthWaiters() {
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading(), kWait);
        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.delayMs = 8000});
        auto waiting =
            bloc.loadRangeAndWait(GalleryTimelineOps::localMidnight(2024, 2, 1), QStringLiteral("202402"),
                                  GalleryTimelineOps::localMidnight(2024, 2, 29));
        QVERIFY(!waiting.isReady());
        bloc.close();
        // The 2 seconds are well below the 8 second delay, so only closing can have ended the
        // wait. An ended wait does not mean a loaded month; callers have to check that themselves.
        QTRY_VERIFY_WITH_TIMEOUT(waiting.isReady(), 2000);
        QVERIFY(bloc.isClosed());
        QVERIFY(!bloc.isMonthLoaded(QStringLiteral("202402")));
    }

    void spaceChangeToTheSameSpaceDoesNothing() {
        GlobalGalleryBloc bloc(h->deps());
        // Starts with videos rather than all types, so that a type kept across the switch can be
        // told from a reset one.
        bloc.start(GalleryMediaType::video, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton(), kWait);
        const quint64 generation = bloc.generation();
        // No family means the personal space, which is already open, so the generation must not
        // move.
        bloc.workspaceChanged(std::nullopt);
        QCOMPARE(bloc.generation(), generation);
        bloc.workspaceChanged(7);
        // A real switch keeps the type and the timeline mode but drops the old space's skeleton
        // before the call returns; nothing here waits for the server.
        QCOMPARE(bloc.mediaTypeNumber(), 2);
        QVERIFY(bloc.state().loaded.useSkeleton);
        QVERIFY(!bloc.hasSkeleton());
    }

private:
    std::unique_ptr<GalleryStandinHarness> h;
};

// Gives the event loop that the waits and the network need without a display, so nothing in these
// tests may rely on windows.
QTEST_GUILESS_MAIN(TestGalleryBloc)
#include "tst_gallery_bloc.moc"
