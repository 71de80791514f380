// The feed through which the viewer pages beyond the tapped day, over a gallery loaded from the
// stand-in in list mode and in the desktop's skeleton mode.
#include "async_test.h"
#include "gallery_standin_harness.h"

#include "presentation/global_gallery/gallery_viewer_feed_source.h"
#include "standin_media_store.h"

#include <QtTest>

namespace {
// Milliseconds, the most a wait may take before the test fails.
constexpr int kWait = 10000;

// Minutes count from 10:00 UTC, so minute 3 is 10:03. UTC and a mid-morning hour keep the day
// fixed whatever the machine's time zone.
qint64 shotAt(int y, int m, int d, int minute) {
    return QDateTime(QDate(y, m, d), QTime(10, 0).addSecs(minute * 60), Qt::UTC).toSecsSinceEpoch();
}

// Flattens the tree in its own order. A negative year or month means any. Zero cannot serve for
// that, because the undated files sit under year 0.
MediaFileList filesOf(const GalleryTree& tree, int year = -1, int month = -1) {
    MediaFileList out;
    for (const auto& y : tree)
        for (const auto& m : y.months)
            if ((year < 0 || y.year == year) && (month < 0 || m.month == month))
                for (const auto& d : m.days)
                    out.append(d.files);
    return out;
}

// Keeps the order of the files, which the restOfList check relies on.
QList<qint64> ids(const MediaFileList& files) {
    QList<qint64> out;
    for (const auto& f : files)
        out.append(f->id);
    return out;
}

// For comparisons where neither order nor repeats matter.
QSet<qint64> idSet(const QList<qint64>& list) {
    return QSet<qint64>(list.begin(), list.end());
}
} // namespace

class TestGalleryViewerFeed : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row, so media hidden or redated by one row and faults left on its
    // server do not reach the next. June's files fall ten to a day, from the 28th back to the
    // 17th: i = 119 gives day 28 - 11 = 17 at 10:09.
    void init() {
        h = std::make_unique<GalleryStandinHarness>();
        auto& s = h->store();
        const qint64 personal = s.personalSpace(h->accountId);
        // June 2024: 120 (two list pages with what follows), May: 2, April: 2, undated: 3.
        for (int i = 0; i < 120; ++i)
            june.append(addAt(personal, shotAt(2024, 6, 28 - i / 10, i % 10)));
        for (int i = 0; i < 2; ++i)
            may.append(addAt(personal, shotAt(2024, 5, 20, i)));
        for (int i = 0; i < 2; ++i)
            april.append(addAt(personal, shotAt(2024, 4, 10, i)));
        // A shot time of 0 is what makes a file undated.
        for (int i = 0; i < 3; ++i)
            undated.append(addAt(personal, 0));
    }
    // The blocs are locals of the test functions, so they are gone before the harness they draw
    // on.
    void cleanup() { h.reset(); }

    void feed_data() {
        QTest::addColumn<QString>("mode");    // list, skeleton
        QTest::addColumn<QString>("setup");   // what happens before the question
        QTest::addColumn<QString>("anchor");  // first, last, lastOfJune, lastOfApril, firstUndated
        QTest::addColumn<bool>("forward");
        // "empty" is an answer without files, "nothing" is no answer at all. The feed keeps the
        // two apart.
        QTest::addColumn<QString>("expected"); // empty, nothing, undated, april, restOfList

        QTest::newRow("list: back from the first file, more pages to come")
            << "list" << "" << "first" << false << "empty";
        QTest::newRow("list: on from the first page")
            << "list" << "" << "last" << true << "restOfList";
        QTest::newRow("list: undated after the complete dated list")
            << "list" << "allPages" << "last" << true << "undated";
        QTest::newRow("list: a date filter never reaches the undated end")
            << "list" << "dateFilter" << "last" << true << "nothing";
        QTest::newRow("skeleton: back from the first month") << "skeleton" << "" << "first" << false << "empty";
        QTest::newRow("skeleton: an emptied month is skipped")
            << "skeleton" << "emptyMay" << "lastOfJune" << true << "april";
        // April is the oldest dated month, so the only thing after it is the undated group.
        QTest::newRow("skeleton: last month into the undated")
            << "skeleton" << "" << "lastOfApril" << true << "undated";
        QTest::newRow("skeleton: last month without undated")
            << "skeleton" << "noUndated" << "lastOfApril" << true << "empty";
        QTest::newRow("skeleton: first undated back to the last month")
            << "skeleton" << "" << "firstUndated" << false << "april";
    }
    void feed() {
        QFETCH(QString, mode);
        QFETCH(QString, setup);
        QFETCH(QString, anchor);
        QFETCH(bool, forward);
        QFETCH(QString, expected);

        // Done before the bloc starts, so it never sees an undated file. The three move to the 1st
        // of June, which leaves April as the last month and the anchor in it unchanged.
        if (setup == u"noUndated")
            for (qint64 id : std::as_const(undated))
                h->store().find(id)->shotAtSecs = shotAt(2024, 6, 1, 0);
        GlobalGalleryBloc bloc(h->deps());
        std::optional<GalleryFilterModel> filter;
        if (setup == u"dateFilter") {
            GalleryFilterModel f = GalleryFilterModel::defaults();
            f.dateFilter = GalleryDateFilterType::custom;
            // The range covers every dated file of the set, so the undated ones are all it shuts
            // out.
            f.customDateRange = GalleryDateRange{QDate(2024, 1, 1), QDate(2024, 12, 31)};
            filter = f;
        }
        const bool skeleton = mode == u"skeleton";
        bloc.start(GalleryMediaType::all, std::nullopt, filter, skeleton);
        // The undated load must be over too, since it adds to the tree from which the anchor is
        // picked. In list mode the pagination must be there before more pages can be asked for.
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isLoaded() && !bloc.isLoading() && !bloc.state().loaded.isUndatedLoading &&
                                     (skeleton ? bloc.hasSkeleton() : bool(bloc.state().loaded.pagination)),
                                 kWait);
        // Both list setups, allPages and dateFilter, read on to the end. Rows without a setup stay
        // on the first page, so restOfList has something left to fetch.
        if (!skeleton && setup != u"") {
            while (!bloc.state().loaded.hasReachedMax)
                await(bloc.loadNextPageAndWait());
        }
        if (skeleton) {
            // No view is attached, so the test asks for the months itself. May is left out on
            // purpose: the feed has to fetch it on its own.
            bloc.requestVisibleMonths({QStringLiteral("202406"), QStringLiteral("202404")});
            QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(QStringLiteral("202406")) &&
                                         bloc.isMonthLoaded(QStringLiteral("202404")),
                                     kWait);
            // The skeleton was fetched earlier and still lists May. Its load then brings no files,
            // and the feed must go on to April instead of answering with an empty month.
            if (setup == u"emptyMay")
                for (qint64 id : std::as_const(may))
                    h->store().find(id)->hidden = true;
        }
        const GalleryTree& tree = bloc.state().loaded.items;
        MediaFilePtr at;
        // The timeline merges months as they arrive: its first month is June's whatever came first.
        if (anchor == u"first")
            at = skeleton ? filesOf(tree, 2024, 6).first() : filesOf(tree).first();
        else if (anchor == u"last")
            at = filesOf(tree).last();
        else if (anchor == u"lastOfJune")
            at = filesOf(tree, 2024, 6).last();
        else if (anchor == u"lastOfApril")
            at = filesOf(tree, 2024, 4).last();
        else if (anchor == u"firstUndated")
            at = filesOf(tree, 0).first();
        // Also catches a data row whose anchor name matches no branch above.
        QVERIFY(at);
        // Copied before the question, because the tree is the bloc's own and the answer may add
        // files to it.
        const QList<qint64> loadedBefore = ids(filesOf(tree));

        // The source is a temporary and is gone after this line, so the delegate must work without
        // it. The bloc has to outlive the delegate.
        const MediaViewerFeedDelegate feed = GalleryViewerFeedSource(&bloc).delegate();
        const std::optional<MediaFileList> answer = await(forward ? feed.loadAfter(at) : feed.loadBefore(at));

        if (expected == u"nothing") {
            QVERIFY(!answer);
            return;
        }
        QVERIFY(answer);
        const QList<qint64> got = ids(*answer);
        if (expected == u"empty")
            QVERIFY(got.isEmpty());
        else if (expected == u"undated")
            QCOMPARE(idSet(got), idSet(undated));
        else if (expected == u"april")
            QCOMPARE(idSet(got), idSet(april));
        else if (expected == u"restOfList") {
            // The next page's files, in the gallery's order, none of them loaded before.
            QVERIFY(!got.isEmpty());
            for (qint64 id : got)
                QVERIFY(!loadedBefore.contains(id));
            // Read again after the answer: the files it gave must be exactly those that now follow
            // the anchor in the tree.
            const QList<qint64> all = ids(filesOf(bloc.state().loaded.items));
            QCOMPARE(all.mid(all.indexOf(at->id) + 1), got);
        }
    }

    // A month that fails (asked twice: one bad answer is asked once more by itself) answers nothing;
    // the next question starts its load again.
    void failedMonthAnswersNothingAndIsAskedAgain() {
        GlobalGalleryBloc bloc(h->deps());
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        // The skeleton and the undated files are waited for as well, so neither load is still
        // under way when the fault is set.
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading() &&
                                     !bloc.state().loaded.isUndatedLoading,
                                 kWait);
        bloc.requestVisibleMonths({QStringLiteral("202406")});
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(QStringLiteral("202406")), kWait);
        const MediaFilePtr last = filesOf(bloc.state().loaded.items, 2024, 6).last();
        const MediaViewerFeedDelegate feed = GalleryViewerFeedSource(&bloc).delegate();

        // Two failures use up the first request and its automatic repeat. With one, the repeat
        // would succeed and the feed would answer.
        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.status = 503, .times = 2});
        QVERIFY(!await(feed.loadAfter(last)));
        // The failed month must not count as loaded, or the next question would find it empty and
        // not ask the server.
        QVERIFY(!bloc.isMonthLoaded(QStringLiteral("202405")));
        // The fault is spent by now, so the same question from the same file brings May.
        const std::optional<MediaFileList> again = await(feed.loadAfter(last));
        QVERIFY(again);
        QCOMPARE(idSet(ids(*again)), idSet(may));
    }

    // A viewer's month stays queued however the timeline scrolls meanwhile.
    void waitedMonthSurvivesScrolling() {
        // One load at a time, so that a second month has to queue.
        GlobalGalleryBloc bloc(h->deps(1));
        bloc.start(GalleryMediaType::all, std::nullopt, std::nullopt, true);
        QTRY_VERIFY_WITH_TIMEOUT(bloc.hasSkeleton() && !bloc.isSkeletonLoading() &&
                                     !bloc.state().loaded.isUndatedLoading,
                                 kWait);
        bloc.requestVisibleMonths({QStringLiteral("202406")});
        QTRY_VERIFY_WITH_TIMEOUT(bloc.isMonthLoaded(QStringLiteral("202406")), kWait);
        const MediaFilePtr last = filesOf(bloc.state().loaded.items, 2024, 6).last();
        // Holds one list answer back for 300 ms, long enough for the calls below to be made while
        // April occupies the slot.
        h->server->setFault(QStringLiteral("/gallery/list"), StandinFault{.delayMs = 300, .times = 1});
        bloc.requestVisibleMonths({QStringLiteral("202404")}); // takes the one slot
        // Not awaited yet, so the scroll on the next line comes before May has been answered.
        auto task = GalleryViewerFeedSource::loadAfter(&bloc, last);
        bloc.requestVisibleMonths({QStringLiteral("202406")}); // scrolled away from both
        const std::optional<MediaFileList> answer = await(std::move(task));
        QVERIFY(answer);
        // May arrives although the last visible set named only June: a month someone waits for is
        // not dropped with those scrolled out of view.
        QCOMPARE(idSet(ids(*answer)), idSet(may));
    }

private:
    // Returns the id the store gave the new file. Everything but the shot time keeps the record's
    // defaults.
    qint64 addAt(qint64 space, qint64 shot) {
        StandinMediaRecord r;
        r.shotAtSecs = shot;
        return h->store().addMedia(space, r);
    }
    std::unique_ptr<GalleryStandinHarness> h;
    // The ids by group, as the store handed them out: the tests compare the feed's answers with
    // them and use them to find records to change.
    QList<qint64> june, may, april, undated;
};

QTEST_MAIN(TestGalleryViewerFeed)
#include "tst_gallery_viewer_feed.moc"
